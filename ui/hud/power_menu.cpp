#include "ui/hud/power_menu.hpp"

#include <algorithm>
#include <optional>
#include <string>

#include <fmt/format.h>

#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/event_trigger.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/safe_area.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/touch_controls.hpp"
#include "game/config/player_config.hpp"
#include "game/gi.hpp"
#include "game/hero.hpp"
#include "game/power_tutorials.hpp"
#include "player/player.hpp"
#include "player/power_keys.hpp"
#include "ui/hud/power_icons.hpp"
#include "ui/i18n/i18n.hpp"
#include "ui/i18n/key_names.hpp"
#include "ui/menu/menu_sprites.hpp"

namespace vorlash {

namespace ui = engine::ui;
using engine::Color;
using engine::Vec2;

namespace {

// Uses a purchase buys.
constexpr int32_t kUsesBought = 3;
constexpr float kAfterUseCooldown = 1;  // seconds of game time between two uses

void set_active(const engine::ObjectRef& ref, bool active) {
  if (engine::Object* o = ref.get()) o->set_active(active);
}

// Checked before a caller's number indexes the name, colour or button arrays; -1, which stands for
// no power chosen in the shop and the tutorial, fails here.
bool valid_power(int p) { return p >= 0 && p < POWER_COUNT; }

}  // namespace

// --- PowerButton ---

void PowerButton::set_usable(bool usable) {
  // Sets the look and the key button only. A touch does not pass through interactable, so
  // OnPowerUse tests the cool-down and the lock itself.
  usable_ = usable;
  if (button) button->interactable = usable;
  if (back) back->set_state_tint(usable ? engine::Color::white() : engine::Color{0.78f, 0.78f, 0.78f, 0.5f});
}

// Switches between two press paths: with the key button enabled, the touch trigger stands back and
// the button's click does the work; with it disabled, only the touch trigger acts.
void PowerButton::take_keys(bool value) {
  if (button) button->set_enabled(value);
}

void PowerButton::SetPower(Power p, float cooldown_seconds, int32_t uses) {
  power = p;
  cooldown = cooldown_seconds;
  usesLeft = uses;
  isCooldown = false;
  cooldown_left_ = 0;
  if (cooldownFill) cooldownFill->fill_amount = 0;
  set_usable(!locked_);
  SetUsesText(usesLeft);
  if (image && valid_power(p)) image->sprite = power_name(p);
}

// An unlocked button shows one badge: the number for 3 uses, the plus sign for 0. A negative value
// shows neither, and so does a locked button, whose text is still kept up to date.
void PowerButton::SetUsesText(int32_t value) {
  set_active(number, value > 0 && !locked_);
  set_active(plusSign, value == 0 && !locked_);
  usesText.set(std::to_string(value));
}

// Must set locked_ before calling SetUsesText, which reads it to choose the badge. Unlocking
// rebuilds the badge from usesLeft, and a cool-down still running keeps the button unusable.
void PowerButton::LockPower(bool lockState) {
  locked_ = lockState;
  set_active(lockSign, lockState);
  if (lockState) {
    set_active(plusSign, false);
    set_active(number, false);
  } else {
    SetUsesText(usesLeft);
  }
  if (image) image->object().set_active(!lockState);
  set_usable(!lockState && !isCooldown);
}

// Spends one use, or asks for a purchase when none is left. From 2 uses a press leaves 1 and
// starts the cool-down; the next leaves 0 without one; a third invokes buyCallback and changes
// nothing here.
void PowerButton::OnPowerUse() {
  if (isCooldown || locked_) return;
  if (usesLeft <= 0) {
    buyCallback.invoke(power);
    return;
  }
  usesLeft -= 1;
  SetUsesText(usesLeft);
  // The last use starts no cool-down, so the plus sign can be pressed at once to open the shop.
  if (usesLeft > 0) {
    isCooldown = true;
    cooldown_left_ = cooldown;
    set_usable(false);
  }
  // Comes last because a callback may refresh the bar: update_all_powers can only carry over a
  // cool-down that is already running.
  useCallback.invoke(power);
}

// Refuses a locked or empty button, so a refresh that brings the uses to 0 also ends the
// cool-down. The fill is not touched here; the next update draws it.
void PowerButton::resume_cooldown(float left) {
  if (left <= 0 || locked_ || usesLeft <= 0) return;
  isCooldown = true;
  cooldown_left_ = left;
  set_usable(false);
}

void PowerButton::update() {
  if (!isCooldown) return;
  // Scaled time: while the shop or a tutorial holds the time scale at 0, the cool-down stands
  // still too.
  cooldown_left_ -= engine::Time::delta_time();
  if (cooldown_left_ > 0) {
    // The dark fill shrinks with the time left: 0.25 s of a 1 s cool-down covers a quarter. The
    // test on cooldown prevents a division by zero.
    if (cooldownFill) cooldownFill->fill_amount = cooldown > 0 ? cooldown_left_ / cooldown : 0;
    return;
  }
  cooldown_left_ = 0;
  isCooldown = false;
  if (cooldownFill) cooldownFill->fill_amount = 0;
  set_usable(!locked_);
}

// --- PowerMenu ---

int32_t PowerMenu::power_price(int powerIndex) {
  // The price list comes from the configuration and may be shorter than the number of powers; an
  // index outside it costs 0, as a negative price does.
  const auto& costs = GI::config.power_cost;
  if (powerIndex < 0 || static_cast<size_t>(powerIndex) >= costs.size()) return 0;
  return std::max(0, costs[static_cast<size_t>(powerIndex)]);
}

void PowerMenu::update_all_powers() {
  for (int p = 0; p < POWER_COUNT; ++p) {
    PowerButton* b = powerButtons[static_cast<size_t>(p)];
    if (!b) continue;
    // The hero refreshes the bar when it spends a use; that must not end the cool-down it started.
    float cooling = b->isCooldown ? b->cooldown_left() : 0;
    // These three calls depend on their order. SetPower clears the cool-down, LockPower then
    // brings in the current lock, and resume_cooldown needs both the new uses and that lock to
    // decide. With 0.6 s left and 2 uses, the button ends up unusable with 0.6 s still to run.
    b->SetPower(static_cast<Power>(p), kAfterUseCooldown, GI::power_uses_left[static_cast<size_t>(p)]);
    b->LockPower(!GI::unlocked_powers[static_cast<size_t>(p)]);
    b->resume_cooldown(cooling);
  }
  // A refresh also counts as a request to show the bar; update decides whether it really appears.
  wanted_ = true;
}

// The result tells whether the bar took the key, not whether a power was used: a press on a locked
// or cooling button still returns true.
bool PowerMenu::press(int power) {
  if (!valid_power(power) || !is_visible()) return false;
  if (PowerButton* b = powerButtons[static_cast<size_t>(power)]) b->OnPowerUse();
  return true;
}

// Only records the wish. The bar's object changes in the next update, where the other conditions
// are tested as well.
void PowerMenu::show_powers(bool value) {
  if (value)
    update_all_powers();
  else
    wanted_ = false;
}

bool PowerMenu::is_visible() const {
  engine::Object* b = bar.get();
  return b && b->active_self();
}

bool PowerMenu::shop_open() const {
  engine::Object* s = powerShopObject.get();
  return s && s->active_self();
}

void PowerMenu::update() {
  // Play stands still under the tutorial, so the hero's controls do not see the power's own key;
  // it works the arrowed button here, as a tap or Enter on it does.
  if (tutorial_power_ >= 0 && power_key_went_down(tutorial_power_))
    if (PowerButton* b = powerButtons[static_cast<size_t>(tutorial_power_)]) b->OnPowerUse();
  // Shown only in a run, and only once some power is unlocked; and only over play (its tutorial
  // and its shop aside): the screens that stop play have their buttons where the bar stands.
  bool any_unlocked = std::any_of(GI::unlocked_powers.begin(), GI::unlocked_powers.end(), [](bool u) { return u; });
  bool over_play = !engine::Time::is_paused() || tutorial_power_ >= 0 || shop_open();
  bool visible = wanted_ && any_unlocked && Player::current() != nullptr && over_play;
  if (engine::Object* b = bar.get(); b && b->active_self() != visible) b->set_active(visible);
  if (!visible && shop_open()) close_power_shop();
  if (!visible && tutorial_power_ >= 0) end_tutorial(tutorial_power_);
}

void PowerMenu::open_power_shop(int powerIndex) {
  if (!valid_power(powerIndex)) return;
  shop_power_ = powerIndex;
  shopPowerText.set(power_name(powerIndex));  // the enum's name, as the game has always titled it
  crystalsText->set_text(std::to_string(GI::crystals));
  crystalsCostText.set(std::to_string(power_price(powerIndex)));
  shopPowerIcon->sprite = power_name(powerIndex);
  if (!shop_open()) {
    // Buying is not done in the middle of a fight: the room waits while the panel is open.
    scale_before_shop_ = engine::Time::time_scale();
    engine::Time::set_time_scale(0);
  }
  set_active(powerShopObject, true);
}

void PowerMenu::close_power_shop() {
  // Without this test a call on a closed panel would write an old saved scale over the current
  // one.
  if (!shop_open()) return;
  set_active(powerShopObject, false);
  engine::Time::set_time_scale(scale_before_shop_);
}

void PowerMenu::on_buy_button_click(int powerIndex) {
  close_power_shop();
  if (!valid_power(powerIndex)) return;
  if (GI::try_spend_crystals(power_price(powerIndex))) GI::increase_power_uses(powerIndex, kUsesBought);
}

std::string PowerMenu::tutorial_line(int power) {
  // The player is told to press what they play with: the power's key, its pad button, or a tap.
  switch (ui::TouchControls::last_input()) {
    case ui::InputKind::Keys: {
      const std::optional<engine::Key> key = Controls::bindings.first(power_keys(power).action);
      // A power the player left without a key is used by its pad button or a tap.
      if (key) return I18N::get_filled("[power_prompt_press]", key_caption(*key));
      break;
    }
    case ui::InputKind::Pad: return I18N::get_filled("[power_prompt_press]", power_keys(power).pad_label);
    case ui::InputKind::Touch: break;
  }
  return I18N::get_localized_string("[power_prompt_tap]");
}

void PowerMenu::show_tutorial(int buttonIndex) {
  if (!valid_power(buttonIndex)) return;
  engine::Time::set_time_scale(0);
  tutorial_power_ = buttonIndex;
  tutorialText.set(tutorial_line(buttonIndex));
  set_active(tutorialArrows[static_cast<size_t>(buttonIndex)], true);
  set_active(tutorialBlackScreen, true);
  // The lone focusable button, so Enter, Space or the pad's A use the power as a touch does.
  if (PowerButton* b = powerButtons[static_cast<size_t>(buttonIndex)]) b->take_keys(true);
  mark_power_tutorial_displayed(buttonIndex);
}

void PowerMenu::end_tutorial(int powerIndex) {
  // Each use of a power arrives here, tutorial or not. Uses outside the tutorial must not touch
  // the time scale, and the second test stops -1 from matching the idle value -1.
  if (powerIndex != tutorial_power_ || tutorial_power_ < 0) return;
  tutorial_power_ = -1;
  // Sets normal speed instead of a saved scale, unlike the shop.
  engine::Time::set_time_scale(1);
  set_active(tutorialArrows[static_cast<size_t>(powerIndex)], false);
  set_active(tutorialBlackScreen, false);
  if (PowerButton* b = powerButtons[static_cast<size_t>(powerIndex)]) b->take_keys(false);
}

namespace {

// Makes a round count badge: the corner radius is half the height, so a 52 by 52 badge gets 26. It
// lets pointers through, or a tap on the badge would miss the button beneath. The label is handed
// out only when the caller will change the text later.
engine::ObjectRef badge(engine::Transform* parent, const char* name, Vec2 anchor, Vec2 size, Color color,
                        const char* text, hud::ShadowText* label_out = nullptr) {
  ui::RectTransform* rt = ui::create_ui_object(name, parent, ui::RectLayout::at(anchor, {}, size));
  ui::Image* image = hud::panel(rt, color, size.y / 2);
  image->blocks_pointers = false;
  image->outline_color = Color::white();
  image->outline_thickness = 3;
  hud::ShadowText label =
      hud::shadow_label(&rt->transform(), "text", {0, 0}, size.y * 0.72f, Color::white(), text, size.x);
  if (label_out) *label_out = label;
  return &rt->object();
}

PowerButton* build_power_button(engine::Transform* bar, int p, Vec2 position) {
  ui::RectTransform* rt =
      ui::create_ui_object(std::string(power_name(p)), bar, ui::RectLayout::at({0.5f, 1}, position, {130, 130}));
  ui::Image* back = hud::panel(rt, Color::rgb(20, 26, 40, 220), 65);
  back->shape = ui::ImageShape::Ellipse;
  back->outline_color = power_color(p);
  back->outline_thickness = 6;
  auto* pb = rt->object().add_component<PowerButton>();
  pb->back = back;
  pb->button = rt->object().add_component<ui::Button>();
  pb->button->target_graphic = back;
  pb->button->set_enabled(false);
  auto* touch = rt->object().add_component<ui::EventTrigger>();
  ui::RectTransform* picture = ui::create_ui_object("image", &rt->transform(), ui::RectLayout::stretch(18));
  pb->image = picture->object().add_component<ui::Image>();
  pb->image->blocks_pointers = false;
  ui::RectTransform* fill = ui::create_ui_object("cooldown", &rt->transform(), ui::RectLayout::stretch(6));
  pb->cooldownFill = fill->object().add_component<ui::Image>();
  pb->cooldownFill->shape = ui::ImageShape::Ellipse;
  pb->cooldownFill->color = Color::rgb(0, 0, 0, 160);
  pb->cooldownFill->fill_method = ui::FillMethod::Radial;
  pb->cooldownFill->fill_amount = 0;
  pb->cooldownFill->blocks_pointers = false;
  pb->number = badge(&rt->transform(), "number", {0.85f, 0.85f}, {52, 52}, Color::rgb(40, 160, 70), "0", &pb->usesText);
  pb->plusSign = badge(&rt->transform(), "plusSign", {0.85f, 0.85f}, {52, 52}, Color::rgb(230, 170, 40), "+");
  ui::RectTransform* lock = ui::create_ui_object("lockSign", &rt->transform(), ui::RectLayout::stretch());
  ui::Image* lock_image = hud::panel(lock, Color::rgb(10, 10, 14, 200), 65);
  lock_image->shape = ui::ImageShape::Ellipse;
  lock_image->blocks_pointers = false;
  hud::shadow_label(&lock->transform(), "lock_text", {0, 0}, 25, Color::rgb(200, 200, 210),
                    I18N::get_localized_string("[locked]"), 130);
  pb->lockSign = &lock->object();
  engine::Ref<PowerButton> ref(pb);
  // One press, one use: while the key button is on, the touch goes through it.
  touch->add_entry(ui::TriggerEvent::PointerClick).callback.add([ref](const ui::PointerData&) {
    if (PowerButton* b = ref.get(); b && !b->button->enabled()) b->OnPowerUse();
  });
  pb->button->on_click.add([ref] {
    if (PowerButton* b = ref.get()) b->OnPowerUse();
  });
  return pb;
}

}  // namespace

PowerMenu* build_power_menu(engine::Transform* canvas) {
  ui::RectTransform* root = ui::create_ui_object("power_menu", canvas, ui::RectLayout::stretch());
  auto* menu = root->object().add_component<PowerMenu>();
  engine::Ref<PowerMenu> self(menu);

  // The dark overlay lies under the bar, so the arrowed button stays pressable above it.
  ui::RectTransform* dark = ui::create_ui_object("tutorialBlackScreen", &root->transform(), ui::RectLayout::stretch());
  hud::panel(dark, Color::rgb(0, 0, 0, 180));
  menu->tutorialText =
      hud::shadow_label(&dark->transform(), "tutorial_text", {0, -60}, 64, Color::rgb(250, 220, 120), "", 1500);
  menu->tutorialBlackScreen = &dark->object();
  dark->object().set_active(false);

  // The buttons sit in a row at the foot of the screen, in the safe area, over the ground below
  // the room's floor and between the touch controls of the two lower corners: off the field of
  // play and clear of its right edge, where enemies come in.
  ui::RectTransform* bar = ui::create_ui_object("power_bar", canvas, ui::RectLayout::stretch());
  bar->object().add_component<ui::SafeAreaSetter>()->UpdateSafeArea();
  menu->bar = &bar->object();
  for (int p = 0; p < POWER_COUNT; ++p) {
    Vec2 position{150 * static_cast<float>(p - 1), -100};
    PowerButton* pb = build_power_button(&bar->transform(), p, position);
    pb->RegisterUseEvent([](int power) {
      if (Hero* hero = GI::player.get()) hero->use_power(power);
    });
    pb->RegisterUseEvent([self](int power) {
      if (PowerMenu* m = self.get()) m->end_tutorial(power);
    });
    pb->RegisterBuyEvent([self](int power) {
      if (PowerMenu* m = self.get()) m->open_power_shop(power);
    });
    menu->powerButtons[static_cast<size_t>(p)] = pb;
    ui::RectTransform* arrow = ui::create_ui_object(
        "tutorial_arrow", &bar->transform(), ui::RectLayout::at({0.5f, 1}, {position.x, position.y - 140}, {120, 120}));
    hud::shadow_label(&arrow->transform(), "arrow", {0, 0}, 110, Color::rgb(255, 220, 80), "v", 120);
    menu->tutorialArrows[static_cast<size_t>(p)] = &arrow->object();
    arrow->object().set_active(false);
  }
  bar->object().set_active(false);

  // Over the bar: nothing of it answers while the panel is up.
  ui::RectTransform* shop = ui::create_ui_object("powerShopObject", canvas, ui::RectLayout::stretch());
  hud::panel(shop, Color::rgb(0, 0, 0, 150))->veil = true;  // dims the room without a layer of its own
  ui::RectTransform* box =
      ui::create_ui_object("panel", &shop->transform(), ui::RectLayout::at({0.5f, 0.5f}, {}, {900, 620}));
  ui::Image* box_image = hud::panel(box, Color::rgb(26, 34, 52, 245), 36);
  box_image->outline_color = Color::rgb(120, 150, 200);
  box_image->outline_thickness = 4;
  engine::Transform* b = &box->transform();
  menu->shopPowerText =
      hud::heading(hud::shadow_label(b, "shopPowerText", {0, -240}, 60, Color::rgb(250, 200, 90), "", 860));
  ui::RectTransform* icon =
      ui::create_ui_object("shopPowerIcon", b, ui::RectLayout::at({0.5f, 0.5f}, {0, -90}, {150, 150}));
  menu->shopPowerIcon = icon->object().add_component<ui::Image>();
  menu->shopPowerIcon->blocks_pointers = false;
  hud::shadow_label(b, "uses_text", {0, 30}, 44, Color::white(),
                    I18N::get_filled("[power_uses_bought]", std::to_string(kUsesBought)), 860);
  menu->crystalsText = ui::create_label(b, "crystalsText", {0, 100}, 40, Color::rgb(150, 220, 255), "", 860);
  hud::shadow_label(b, "owned_caption", {-150, 100}, 40, Color::rgb(150, 220, 255),
                    I18N::get_localized_string("[crystals_owned]"), 300);
  menu->shopBuyButton =
      hud::caption_button(b, "shopBuyButton", {0.5f, 0.5f}, {-150, 220}, {380, 130}, Color::rgb(70, 170, 90), "");
  hud::shadow_label(&menu->shopBuyButton->transform(), "buy_caption", {-90, 0}, 50, Color::white(),
                    I18N::get_localized_string("[btn_buy]"), 170);
  // The price in crystals, with their picture.
  ui::RectTransform* gem = ui::create_ui_object("crystal_icon", &menu->shopBuyButton->transform(),
                                                ui::RectLayout::at({0.5f, 0.5f}, {30, 0}, {50, 50}));
  auto* gem_image = gem->object().add_component<ui::Image>();
  gem_image->sprite = kCrystalSprite;
  gem_image->blocks_pointers = false;
  menu->crystalsCostText =
      hud::shadow_label(&menu->shopBuyButton->transform(), "crystalsCostText", {110, 0}, 56, Color::white(), "", 120);
  menu->shopBuyButton->on_click.add([self] {
    if (PowerMenu* m = self.get()) m->on_buy_button_click(m->shop_power());
  });
  menu->shopCloseButton = hud::caption_button(b, "shopCloseButton", {0.5f, 0.5f}, {230, 220}, {300, 130},
                                              Color::rgb(120, 120, 130), I18N::get_localized_string("[btn_close]"));
  menu->shopCloseButton->on_click.add([self] {
    if (PowerMenu* m = self.get()) m->close_power_shop();
  });
  menu->powerShopObject = &shop->object();
  shop->object().set_active(false);
  return menu;
}

}  // namespace vorlash
