/*
 * Builds the in-run interface under a hero rig: the HUD, the boss bar, the level-up banner, and a
 * level-up and a merchant screen that share one builder. Small helpers make nodes, panels, labels
 * and buttons; the make functions set them on a canvas, store the parts in the fields of the
 * screen's component and wire the clicks to its methods. build_run_ui then links the screens to
 * one another, records them in g_run_ui and attaches them to the screen bindings. The registered
 * player template does this for each rig it builds.
 */
#include "ui/hud/run_ui.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/assets/asset_store.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "game/gi.hpp"
#include "game/hero.hpp"
#include "player/player.hpp"
#include "player/player_template.hpp"
#include "ui/hud/boss_bar.hpp"
#include "ui/hud/hud.hpp"
#include "ui/hud/level_up_banner.hpp"
#include "ui/hud/level_up_screen.hpp"
#include "ui/hud/reel_window.hpp"
#include "ui/hud/run_screen_bindings.hpp"
#include "ui/i18n/i18n.hpp"
#include "ui/menu/menu_sprites.hpp"

namespace vorlash {

namespace ui = engine::ui;
using engine::Color;
using engine::Vec2;

namespace {

// Holds weak handles and owns nothing. Each build_run_ui overwrites it, so it knows one rig's
// screens at a time.
RunUi g_run_ui;

const Color kShadow = Color::rgb(0, 0, 0, 200);

ui::RectTransform* node(const char* name, engine::Transform* parent, const ui::RectLayout& layout) {
  return ui::create_ui_object(name, parent, layout);
}

// Returns the image rather than its transform; callers go through its object() to hang children on
// it or to add a Button or Slider beside it.
ui::Image* panel(engine::Transform* parent, const char* name, const ui::RectLayout& layout, Color color,
                 float radius = 0) {
  ui::RectTransform* rt = node(name, parent, layout);
  auto* img = rt->object().add_component<ui::Image>();
  img->color = color;
  img->corner_radius = radius;
  return img;
}

// A label with its shadow three units down and right, both in `layout`.
ShadowedText label(engine::Transform* parent, const char* name, const ui::RectLayout& layout, float size, Color color,
                   engine::TextAlign h = engine::TextAlign::Center) {
  // The shadow is made on the first pass, so it is the earlier sibling and the text lies over it.
  ShadowedText out;
  for (int i = 0; i < 2; ++i) {
    ui::RectLayout l = layout;
    // Moves a copy of the layout, so the second pass still places the text at the caller's
    // position.
    if (i == 0) l.anchored_position += Vec2{4, 4};
    ui::RectTransform* rt = node(i == 0 ? "shadow" : name, parent, l);
    auto* t = rt->object().add_component<ui::Text>();
    t->font_size = size;
    t->bold = true;
    t->color = i == 0 ? kShadow : color;
    t->h_align = h;
    // This is capacity, not a limit: a longer text still fits, at the cost of an allocation.
    t->text.reserve(64);
    (i == 0 ? out.shadow : out.text) = t;
  }
  return out;
}

ui::Button* button(engine::Transform* parent, const char* name, const ui::RectLayout& layout, Color color,
                   std::string_view text, float font = 40) {
  // The caption's inset of 18 keeps it well clear of the outline, which is 5 thick.
  ui::Image* img = panel(parent, name, layout, color, 26);
  img->outline_color = Color::rgb(255, 255, 255, 200);
  img->outline_thickness = 5;
  auto* b = img->object().add_component<ui::Button>();
  label(&img->transform(), "label", ui::RectLayout::stretch(18), font, Color::white()).set(text);
  return b;
}

// The dark plates under the HUD's top clusters.
const Color kBacking = Color::rgb(8, 12, 26, 165);
const Color kNumberEdge = Color::rgb(12, 16, 28);

ui::Image* backing(engine::Transform* parent, const char* name, const ui::RectLayout& layout) {
  ui::Image* plate = panel(parent, name, layout, kBacking, 10);
  // The plate is only decoration, so it must not take a press meant for something else.
  plate->blocks_pointers = false;
  return plate;
}

// Every in-run canvas follows the player's interface size, as far as `keep_room` still fits.
ui::Canvas* canvas(engine::Transform* parent, const char* name, int order, engine::Vec2 keep_room) {
  engine::Object* o = engine::create_object(name, parent);
  auto* c = o->add_component<ui::Canvas>();
  // A higher order lies on top: the HUD has 10, the merchant 40 and the level-up screen 50, all
  // under the 500 of RunScreens.
  c->sort_order = order;
  c->follows_interface_scale = true;
  c->keep_room = keep_room;
  return c;
}

// The HUD's top clusters (the health bar on the left, the zone in the middle, the gold and pause on
// the right) stay apart in this much room; the screens need the whole canvas.
constexpr engine::Vec2 kHudRoom{1740, 980};

// --- HUD ---

HUD* make_hud(engine::Transform* rig) {
  ui::Canvas* c = canvas(rig, "hud", 10, kHudRoom);
  engine::Transform* root = &c->transform();
  auto* hud = c->object().add_component<HUD>();

  // The texts of the top row stand on dark plates, so they read over a bright sky or a busy room
  // alike; the bars have dark backs of their own.
  backing(root, "level_backing", ui::RectLayout::at({0, 0}, {24, 98}, {220, 60}, {0, 0}));
  // Reaches from y 18 to 134, behind both centred lines: the zone at 44 and the room at 96.
  backing(root, "zone_backing", ui::RectLayout::at({0.5f, 0}, {0, 76}, {430, 116}));
  // Reaches from 445 to 139 units left of the right edge. That takes in the coin (430 to 370) and
  // the number (362 to 142) and stops short of the pause button, which begins at 130.
  backing(root, "gold_backing", ui::RectLayout::at({1, 0}, {-292, 64}, {306, 84}));

  // Top left: health, then the run level and its bar. The health number has a dark edge all round:
  // it stands over the bright fill, the pale band of recent damage and the dark rest in turn.
  ui::RectTransform* hp = node("health_bar", root, ui::RectLayout::at({0, 0}, {40, 36}, {620, 50}, {0, 0}));
  hud->health_bar = hp->object().add_component<HealthBar>();
  hud->health_text = label(&hp->transform(), "health_value", ui::RectLayout::stretch(), 36, Color::white());
  hud->health_text.text->outline_color = kNumberEdge;
  hud->health_text.text->outline_width = 3;
  hud->run_level = label(root, "run_level", ui::RectLayout::at({0, 0}, {40, 100}, {220, 56}, {0, 0}), 42,
                         Color::rgb(190, 240, 255), engine::TextAlign::Start);
  // Starts at x 250 and is 410 wide, so it ends at 660, level with the right end of the health bar
  // above it (40 + 620).
  ui::Image* track =
      panel(root, "xp_bar", ui::RectLayout::at({0, 0}, {250, 114}, {410, 28}, {0, 0}), Color::rgb(30, 30, 50, 220), 14);
  track->outline_color = Color::rgb(255, 255, 255, 180);
  track->outline_thickness = 4;
  auto* slider = track->object().add_component<ui::Slider>();
  // The bar only shows progress; the player must not be able to drag it.
  slider->interactable = false;
  // The inset of 4 matches the track's outline, so a full bar stops where the outline begins. The
  // slider sizes this child through fill_rect.
  ui::Image* fill = panel(&track->transform(), "fill", ui::RectLayout::stretch(4), Color::rgb(90, 200, 255), 10);
  slider->fill_rect = fill->object().get_component<ui::RectTransform>();
  slider->set_value_without_notify(0);
  hud->xp_bar = slider;

  // Top centre: where the run is.
  hud->zone_label = label(root, "zone_label", ui::RectLayout::at({0.5f, 0}, {0, 44}, {600, 56}), 40, Color::white());
  hud->room_label =
      label(root, "room_label", ui::RectLayout::at({0.5f, 0}, {0, 96}, {600, 44}), 34, Color::rgb(220, 230, 255));

  // Top right: gold, then the pause button in the corner.
  ui::Image* coin = panel(root, "gold_icon", ui::RectLayout::at({1, 0}, {-400, 64}, {60, 60}), Color::white());
  coin->sprite = kGoldSprite;
  hud->gold = label(root, "gold", ui::RectLayout::at({1, 0}, {-362, 64}, {220, 60}, {0, 0.5f}), 46,
                    Color::rgb(255, 220, 90), engine::TextAlign::Start);
  hud->pause_button = button(root, "pause_button", ui::RectLayout::at({1, 0}, {-80, 70}, {100, 100}),
                             Color::rgb(40, 50, 80, 200), "", 48);
  // The pause sign: two bars, drawn (letters would be a word to translate).
  for (float x : {-14.f, 14.f})
    panel(&hud->pause_button->transform(), "pause_bar", ui::RectLayout::at({0.5f, 0.5f}, {x, 0}, {14, 44}),
          Color::white(), 4)
        ->blocks_pointers = false;
  // Asks for the opposite of the HUD's state at the moment of the click. The plain pointer is
  // enough because the button hangs under the canvas that carries the HUD component.
  hud->pause_button->on_click.add([hud] { hud->PauseGame(!hud->is_paused()); });
  hud->pause_button->takes_key_focus = false;  // Escape and Start pause; Space jumps

  // The chosen perk's popup, below the top bar.
  ui::Image* popup = panel(root, "PopupSelectedPerk", ui::RectLayout::at({0.5f, 0}, {0, 250}, {1000, 190}),
                           Color::rgb(20, 24, 40, 230), 30);
  popup->outline_color = Color::rgb(255, 230, 140);
  popup->outline_thickness = 5;
  // The popup is 1000 units wide and lies over the play area, so presses go through it.
  popup->blocks_pointers = false;
  // The HUD keeps the whole object, so the panel, icon and both labels are shown or hidden with
  // one call.
  hud->PopupSelectedPerk = &popup->object();
  ui::Image* icon = panel(&popup->transform(), "SelectedPerkImage", ui::RectLayout::at({0, 0.5f}, {100, 0}, {150, 150}),
                          Color::white());
  icon->sprite.reserve(64);
  hud->SelectedPerkImage = icon;
  hud->SelectedPerkTitle =
      label(&popup->transform(), "SelectedPerkTitle", ui::RectLayout::at({0, 0}, {200, 24}, {770, 60}, {0, 0}), 48,
            Color::rgb(255, 230, 140), engine::TextAlign::Start);
  hud->SelectedPerkDescription =
      label(&popup->transform(), "SelectedPerkDescription", ui::RectLayout::at({0, 0}, {200, 90}, {770, 80}, {0, 0}),
            28, Color::white(), engine::TextAlign::Start);
  // Switched off last, once all its parts are in place; it stays hidden until something activates
  // the object.
  popup->object().set_active(false);

  return hud;
}

// --- Level-up screen ---

void make_slot(LevelUpScreen* s, int i, engine::Transform* parent) {
  // Cards 0, 1 and 2 start one spacing left of the centre, on it, and one spacing right of it.
  const float x = static_cast<float>(i - 1) * LevelUpScreen::kCardSpacing;  // the screen lays them out as it opens
  LevelUpScreen::Slot& slot = s->slots[static_cast<size_t>(i)];
  // The card: its opaque inside and the rarity border round it, one image, so the border hides the
  // inside's square corners. A press, or the roulette's dimming, tints the border alone.
  ui::Image* frame = panel(parent, "option", ui::RectLayout::at({0.5f, 0.5f}, {x, LevelUpScreen::kCardsY}, {440, 540}),
                           Color::rgb(24, 26, 40), 36);
  frame->outline_color = Color::rgb(165, 170, 180);
  frame->outline_thickness = 12;
  frame->tint_outline_only = true;
  slot.root = &frame->object();
  slot.border = frame;
  slot.button = frame->object().add_component<ui::Button>();
  // Press and click tell the screen which card they concern; leaving a card passes no index.
  slot.button->on_press.add([s, i] { s->clicked_perk_button(i); });
  slot.button->on_exit.add([s] { s->exited_button(); });
  slot.button->on_click.add([s, i] { s->choose_perk_release(i); });
  ReelWindow window = build_reel_window(&frame->transform(), ui::RectLayout::at({0.5f, 0}, {0, 180}, {330, 290}));
  for (int k = 0; k < 2; ++k) {
    // Both pictures start on the same spot inside the reel, the second over the first.
    ui::Image* img = panel(window.reel, k == 0 ? "image" : "image_2",
                           ui::RectLayout::at({0.5f, 0.5f}, {0, 0}, {250, 250}), Color::white());
    img->sprite.reserve(64);
    // A press on the picture has to count as a press on the card beneath it.
    img->blocks_pointers = false;
    (k == 0 ? slot.image : slot.image_2) = img;
  }
  // Inside the card's border with room to spare: a long name wraps or shrinks to this.
  ShadowedText name = label(&frame->transform(), "option_text", ui::RectLayout::at({0.5f, 1}, {0, -120}, {380, 120}),
                            46, Color::white());
  // Text and shadow are separate fields here, so whoever changes one must write the other as well.
  slot.text = name.text;
  slot.text_shadow = name.shadow;
}

// Both screens share the veil, the three cards, the title, the hint and the crystal count. Below
// that only one set of buttons is made, and the fields of the other set are left untouched, so
// code that uses them has to look at `merchant` first.
LevelUpScreen* make_level_up_screen(engine::Transform* rig, bool merchant) {
  ui::Canvas* c = canvas(rig, merchant ? "merchant_menu" : "level_up_menu", merchant ? 40 : 50, ui::kReferenceCanvas);
  auto* s = c->object().add_component<LevelUpScreen>();
  s->merchant = merchant;
  ui::Image* back = panel(&c->transform(), "screen", ui::RectLayout::stretch(), Color::rgb(8, 10, 24, 215));
  back->veil = true;
  // Everything visible hangs under this object, while the component sits on the canvas above it.
  // The screen can therefore be hidden without switching its own component off.
  s->screen = &back->object();
  engine::Transform* root = &back->transform();
  // The cards have to exist before the merchant branch, which hangs its placeholder on the middle
  // one.
  for (int i = 0; i < 3; ++i) make_slot(s, i, root);

  // Over the cards, what the offer is.
  ShadowedText title =
      label(root, "title", ui::RectLayout::at({0.5f, 0.5f}, {0, -458}, {1300, 110}), 86, Color::rgb(235, 245, 255));
  title.text->display = title.shadow->display = true;
  s->title = title.text;
  s->title_shadow = title.shadow;
  ShadowedText subtitle =
      label(root, "subtitle", ui::RectLayout::at({0.5f, 0.5f}, {0, -382}, {1100, 50}), 36, Color::rgb(160, 200, 240));
  s->subtitle = subtitle.text;
  subtitle.shadow->object().set_active(false);  // small and light on the dark veil: no shadow needed

  ShadowedText hint =
      label(root, "hint", ui::RectLayout::at({0.5f, 0.5f}, {0, 280}, {1700, 110}), 40, Color::rgb(240, 240, 200));
  s->hint = hint.text;
  s->hint_shadow = hint.shadow;

  // The gem ends 270 units from the right edge and the number starts at 260, growing to the right,
  // so a longer count does not run into the gem.
  ui::Image* gem = panel(root, "crystal_icon", ui::RectLayout::at({1, 0}, {-300, 180}, {60, 60}), Color::white());
  gem->sprite = kCrystalSprite;
  ShadowedText crystals = label(root, "crystal", ui::RectLayout::at({1, 0}, {-260, 180}, {220, 60}, {0, 0.5f}), 46,
                                Color::rgb(150, 230, 255), engine::TextAlign::Start);
  s->crystal = crystals.text;
  s->crystal_shadow = crystals.shadow;

  if (!merchant) {
    s->Reroll_Button = button(root, "Reroll_Button",
                              ui::RectLayout::at({0.5f, 0.5f}, {-LevelUpScreen::kRerollSpread, 420}, {400, 120}),
                              Color::rgb(50, 110, 200), "", 40);
    // The caption left, the gem and the price right; a long price shrinks into its room.
    label(&s->Reroll_Button->transform(), "title", ui::RectLayout::at({0.5f, 0.5f}, {-70, 0}, {220, 60}), 40,
          Color::white())
        .set(I18N::get_localized_string("[btn_reroll]"));
    // Across the button, measured from its centre, the caption takes -180 to 40, the gem 40 to 84
    // and the price 86 to 186, inside the half width of 200. Widening one part means moving the
    // others.
    ui::Image* price_gem = panel(&s->Reroll_Button->transform(), "gem",
                                 ui::RectLayout::at({0.5f, 0.5f}, {62, 0}, {44, 44}), Color::white());
    price_gem->sprite = kCrystalSprite;
    price_gem->blocks_pointers = false;
    s->reroll_gem = price_gem;
    // The starting colours of the gem and the price are read back from the parts themselves, so
    // the screen's record of them agrees with what was built.
    s->gem_color = price_gem->color;
    ShadowedText price = label(&s->Reroll_Button->transform(), "reroll_text",
                               ui::RectLayout::at({0.5f, 0.5f}, {86, 0}, {100, 60}, {0, 0.5f}), 40,
                               Color::rgb(150, 230, 255), engine::TextAlign::Start);
    s->reroll_text = price.text;
    s->reroll_text_shadow = price.shadow;
    s->price_color = price.text->color;
    ShadowedText notice =
        label(root, "notice", ui::RectLayout::at({0.5f, 0.5f}, {0, 316}, {900, 60}), 40, Color::rgb(255, 150, 120));
    s->notice = notice.text;
    s->notice_shadow = notice.shadow;
    // Hides both copies; a notice is shown again by activating text and shadow together.
    notice.set_active(false);
    s->Reroll_Button->on_click.add([s] { s->reroll(); });
    s->Ad_Reroll_Button = button(root, "Ad_Reroll_Button",
                                 ui::RectLayout::at({0.5f, 0.5f}, {LevelUpScreen::kRerollSpread, 420}, {400, 120}),
                                 Color::rgb(60, 170, 90), I18N::get_localized_string("[btn_free_reroll]"), 40);
    s->Ad_Reroll_Button->on_click.add([s] { s->ad_reroll(); });
    s->BtnEndAnimation = button(root, "BtnEndAnimation", ui::RectLayout::at({0.5f, 0.5f}, {0, 420}, {300, 110}),
                                Color::rgb(90, 90, 110), I18N::get_localized_string("[btn_skip]"), 40);
    s->BtnEndAnimation->on_click.add([s] { s->OnEndAnimation(); });
  } else {
    // A clear layer over the whole screen, later than the cards and so above them; it must let
    // pointers through or the cards could not be pressed. The buttons below hang on `root`, so
    // switching this layer off does not hide them.
    ui::Image* m = panel(root, "merchantScreen", ui::RectLayout::stretch(), Color::clear());
    m->blocks_pointers = false;
    s->merchantScreen = &m->object();
    // Centred on the same point as the card's reel window and added after it, so the question mark
    // lies over the pictures. As a child of the card it moves and hides with it.
    ui::RectTransform* placeholder = node("perkMerchantPlaceholder", &s->slots[1].root->transform(),
                                          ui::RectLayout::at({0.5f, 0}, {0, 180}, {300, 260}));
    label(&placeholder->transform(), "question", ui::RectLayout::stretch(), 200, Color::rgb(255, 220, 120)).set("?");
    s->perkMerchantPlaceholder = &placeholder->object();
    s->adButton = button(root, "adButton", ui::RectLayout::at({0.5f, 0.5f}, {200, 420}, {380, 120}),
                         Color::rgb(60, 170, 90), I18N::get_localized_string("[btn_watch_ad]"), 42);
    s->adButton->on_click.add([s] { s->on_watch_add_button_pressed(); });
    s->skipButton = button(root, "skipButton", ui::RectLayout::at({0.5f, 0.5f}, {-200, 420}, {300, 120}),
                           Color::rgb(90, 90, 110), I18N::get_localized_string("[btn_skip]"), 42);
    s->skipButton->on_click.add([s] { s->hide(); });
    // Centred, this reaches from -190 to 190, across both the skip button (-350 to -50) and the ad
    // button (10 to 390). It can only stand in their place, not beside them.
    s->continueButton = button(root, "continueButton", ui::RectLayout::at({0.5f, 0.5f}, {0, 420}, {380, 120}),
                               Color::rgb(50, 110, 200), I18N::get_localized_string("[btn_continue]"), 42);
    s->continueButton->on_click.add([s] { s->merchant_continue(); });
  }
  // The screen is built active and starts hidden; the canvas and the component above it stay
  // active.
  back->object().set_active(false);
  return s;
}

}  // namespace

// Makes a screen on its own: no HUD or banner is linked, and neither g_run_ui nor the bindings
// hear of it. build_run_ui does that for the screens of a rig.
LevelUpScreen* build_level_up_screen(engine::Transform* parent, bool merchant) {
  return make_level_up_screen(parent, merchant);
}

// Likewise a HUD alone, with its level-up and merchant screens not linked.
HUD* build_hud(engine::Transform* parent) { return make_hud(parent); }

// Call this once for each rig: it adds new canvases every time and replaces the handles of the rig
// before. The sort orders, not the order of building, decide which canvas lies on top.
RunUi build_run_ui(engine::Transform* rig) {
  HUD* made_hud = make_hud(rig);
  build_boss_bar(rig);
  LevelUpScreen* merchant = make_level_up_screen(rig, true);
  LevelUpScreen* level_up = make_level_up_screen(rig, false);
  // The links run both ways: the HUD knows both screens and each screen knows the HUD. Only the
  // level-up screen is given the banner.
  made_hud->level_up_screen = level_up;
  made_hud->merchant_screen = merchant;
  level_up->banner = build_level_up_banner(rig);
  level_up->hud = made_hud;
  merchant->hud = made_hud;
  RunUi out{.hud = made_hud, .level_up_menu = level_up, .merchant_menu = merchant};
  g_run_ui = out;

  // The bindings get handles of their own, so a later forget_run_ui leaves these as they are.
  run_screen_bindings().offers.attach(out);
  run_screen_bindings().hud.attach(out);
  return out;
}

namespace {

// The touch buttons the hero's rig draws, captioned from the text table (the rig's layer has none).
void localise_touch_buttons(engine::Transform& t) {
  // The first of each pair must equal the rig's object name exactly; a button whose name is not
  // listed keeps the caption it was built with.
  static constexpr std::pair<std::string_view, const char*> kCaptions[] = {{"jump_button", "[btn_jump]"},
                                                                           {"dash_button", "[btn_dash]"},
                                                                           {"levitate_button", "[btn_fly]"},
                                                                           {"stomp_button", "[btn_stomp]"}};
  // Captions are looked for only among a button's direct children, and every Text there is set, so
  // a shadow copy would change too. A key missing from the table appears as the key itself.
  for (const auto& [name, key] : kCaptions)
    if (t.object().name == name)
      for (engine::Transform* child : t.children())
        if (auto* caption = child->object().get_component<ui::Text>())
          caption->set_text(I18N::get_localized_string(key));
  // Goes down the whole tree, so the buttons are found at any depth.
  for (engine::Transform* child : t.children()) localise_touch_buttons(*child);
}

}  // namespace

// Only stores the builder; nothing is built until a player is made from the template. The text
// table should be read by then, since the captions are looked up while the rig is being built.
void register_player_with_run_ui() {
  engine::AssetStore::instance().register_template("player", [](engine::Vec3 position, engine::Transform* parent) {
    engine::Object* rig = build_player_rig(position, parent);
    // Runs before the interface is added, so the walk covers the rig's own objects and not the HUD
    // and screens.
    localise_touch_buttons(rig->transform());
    build_run_ui(&rig->transform());
    return rig;
  });
}

// Returns the shared record itself: a caller that keeps the reference sees the next rig's screens,
// while a copy keeps the old handles.
RunUi& run_ui() { return g_run_ui; }

// Empties the record only; it destroys no screen.
void forget_run_ui() { g_run_ui = {}; }

}  // namespace vorlash
