/*
 * Builds the lives screen and runs its two offers against the shared counters in GI. The builder
 * creates the widgets, stores references to them in the screen component, hooks up the clicks and
 * leaves the root inactive. From then on show() decides from the current lives whether the offers
 * can be pressed, and update_menu() writes the figures. A granted offer changes GI first, then
 * reports, saves and moves the menu to its main screen; it does not rewrite the labels itself,
 * which is left to the next update_menu().
 */
#include "ui/menu/refill_lives_screen.hpp"

#include <algorithm>
#include <string>

#include "engine/core/log.hpp"
#include "game/config/player_config.hpp"
#include "game/economy_reports.hpp"
#include "game/gi.hpp"
#include "game/save/save_system.hpp"
#include "services/ad_manager.hpp"
#include "services/analytics.hpp"
#include "ui/menu/main_menu.hpp"
#include "ui/menu/menu_kit.hpp"
#include "ui/menu/menu_look.hpp"

namespace vorlash {

namespace ui = engine::ui;

// The state is worked out once per showing, before the screen appears. The comparison is strict: 4
// of 5 lives enables the offers, while 5 of 5 or a prize-boosted 7 of 5 disables them.
void RefillLivesScreen::show() {
  const bool below_max = GI::lives < GI::config.max_recharging_lives;
  for (ui::Button* b : {ButtonFulfillLives.get(), ButtonWatchAd.get()})
    if (b) b->interactable = below_max;
  // These references point at the Image on each button's own object, so the tint replaces the
  // colour the button was built with.
  for (ui::Image* background : {ImageBackground_ButtonFulfillLives.get(), ImageBackground_ButtonWatchAd.get()})
    if (background) background->color = below_max ? SpriteGreenBackground : SpriteGrayBackground;
  show_immediately();
}

void RefillLivesScreen::update_menu() {
  // Reads like "3/5"; lives above the maximum are shown as they are, like "7/5".
  lives.set(std::to_string(GI::lives) + "/" + std::to_string(GI::config.max_recharging_lives));
  cost.set(std::to_string(CostLifeInCrystals));
  update_all_texts();
}

void RefillLivesScreen::OpenShop() {
  // May be null; a purchase still goes through then, and just the change of screen is skipped.
  MainMenu* menu = MainMenu::Sgt;
  // Exactly 50 crystals pay for a refill at 50 and leave 0; with 49 nothing is changed.
  if (GI::crystals < CostLifeInCrystals) {
    engine::Log::infof("Lives: {} crystals do not pay for a refill at {}; to the shop", GI::crystals,
                       CostLifeInCrystals);
    if (menu) menu->change_to_screen(static_cast<int>(MenuScreenIndex::shop));
    return;
  }
  // Lives above the maximum (granted by prizes) are kept.
  GI::lives = std::max(GI::lives, GI::config.max_recharging_lives);
  // The check above keeps the balance from going below zero. With 2 of 5 lives and 60 crystals the
  // result is 5 lives and 10 crystals.
  GI::crystals -= CostLifeInCrystals;
  report_lives();
  // Sent after the deduction, so it carries the balance that is left.
  Analytics::SetUserCardProperty(AnalyticUserProperty::current_hc_wallet, static_cast<int64_t>(GI::crystals));
  engine::Log::infof("Lives: refilled to {} for {} crystals", GI::lives, CostLifeInCrystals);
  // Saved once both counters have changed, so the refill and its price are stored together.
  save_save();
  if (menu) menu->change_to_screen(static_cast<int>(MenuScreenIndex::main));
}

void RefillLivesScreen::on_watch_ad_button_pressed() {
  // The life is granted inside the callback, not by the press. The callback captures nothing and
  // looks the menu up when it runs, so it does not depend on this screen still existing.
  AdManager::PlayRewardedVideo("Revive Screen", [] {
    GI::lives += 1;
    report_lives();
    engine::Log::infof("Lives: one more for a video, {} now", GI::lives);
    save_save();
    if (MainMenu* menu = MainMenu::Sgt) menu->change_to_screen(static_cast<int>(MenuScreenIndex::main));
  });
}

namespace {

// A big button with its caption over its price row (or a note), its background kept for the grey
// look at full lives.
ui::Button* offer_button(RefillLivesScreen& screen, engine::Transform* parent, const std::string& name, float x,
                         const char* key, const char* sprite, hud::ShadowText* price) {
  ui::Button* b = menu_kit::key_button(screen.texts, parent, name, {0.5f, 0.5f}, {x, 330}, {460, 150},
                                       menu_look::kPlayButton, key, 50);
  // Must run before the price row is created: it moves the children present so far, the caption,
  // up to -28, and would drag the row there too.
  for (engine::Transform* child : b->transform().children())
    if (auto* rt = child->object().get_component<ui::RectTransform>()) rt->set_anchored_position({0, -28});
  ui::RectTransform* row =
      ui::create_ui_object("price", &b->transform(), ui::RectLayout::at({0.5f, 0.5f}, {0, 38}, {400, 56}));
  // With a price the icon moves left to make room for the figure; without one it stands in the
  // centre.
  menu_kit::picture(&row->transform(), "icon", sprite, {0.5f, 0.5f}, {price ? -60.f : 0.f, 0}, {50, 50});
  // A non-null price both asks for the figure and receives the label, which update_menu() later
  // fills.
  if (price)
    *price = menu_kit::value_label(&row->transform(), "cost", {30, 0}, menu_look::kBodyType, menu_look::kCrystal, 200);
  return b;
}

}  // namespace

RefillLivesScreen* build_refill_lives_screen(engine::Transform* parent, MainMenu& menu) {
  ui::RectTransform* root = ui::create_ui_object("refill_lives_screen", parent, ui::RectLayout::stretch());
  auto* screen = root->object().add_component<RefillLivesScreen>();
  engine::Transform* t = &root->transform();
  engine::Ref<MainMenu> owner(&menu);
  engine::Ref<RefillLivesScreen> self(screen);
  menu_kit::key_label(screen->texts, t, "title", {0, -360}, menu_look::kTitleType, menu_look::kTitle, "[lives]", 1400);
  menu_kit::key_label(screen->texts, t, "subtitle", {0, -280}, menu_look::kBodyType, menu_look::kSoftText,
                      "[refill_lives_sub_title]", 1500);
  menu_kit::picture(t, "heart", "life", {0.5f, 0.5f}, {0, -60}, {260, 260});
  screen->lives = menu_kit::value_label(t, "lives", {0, 140}, menu_look::kHugeType * 0.8f, menu_look::kText, 600);

  ui::Button* refill = offer_button(*screen, t, "ButtonFulfillLives", -270, "[btn_refill_lives]", "hc", &screen->cost);
  refill->on_click.add([self] {
    if (RefillLivesScreen* s = self.get()) s->OpenShop();
  });
  // show() skips references that are not set, so these assignments are what lets it grey the
  // buttons.
  screen->ButtonFulfillLives = refill;
  screen->ImageBackground_ButtonFulfillLives = refill->object().get_component<ui::Image>();
  ui::Button* ad = offer_button(*screen, t, "ButtonWatchAd", 270, "[btn_watch_ad]", "life", nullptr);
  ad->on_click.add([self] {
    if (RefillLivesScreen* s = self.get()) s->on_watch_ad_button_pressed();
  });
  screen->ButtonWatchAd = ad;
  screen->ImageBackground_ButtonWatchAd = ad->object().get_component<ui::Image>();
  menu_kit::focus_when_shown(root->object(), refill);

  ui::Button* back = menu_kit::key_button(screen->texts, t, "back_button", {0, 1}, {200, -100}, {300, 110},
                                          menu_look::kQuietButton, "[btn_return]", 44);
  back->on_click.add([owner] {
    if (MainMenu* m = owner.get()) m->go_back();
  });
  root->object().set_active(false);
  return screen;
}

}  // namespace vorlash
