// The menu scene (build index 0): one canvas with the backdrop, the six screens, the top bar over
// them and the panels over everything, wired to the controller.
#include <string>

#include "combat/perk_catalogue.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/safe_area.hpp"
#include "ui/i18n/i18n.hpp"
#include "ui/menu/campaign_screen.hpp"
#include "ui/menu/main_menu.hpp"
#include "ui/menu/main_screen.hpp"
#include "ui/menu/menu_kit.hpp"
#include "ui/menu/menu_look.hpp"
#include "ui/menu/menu_sprites.hpp"
#include "ui/menu/new_level_screen.hpp"
#include "ui/menu/refill_lives_screen.hpp"
#include "ui/menu/settings_screen.hpp"
#include "ui/menu/talents_screen.hpp"
#include "ui/menu/title_scene.hpp"
#include "ui/menu/well_done_screen.hpp"

namespace vorlash {
namespace {

namespace ui = engine::ui;
using engine::Color;
using engine::Vec2;

// An icon and its number, left-aligned from the icon, in the top bar.
hud::ShadowText counter(engine::Transform* bar, const std::string& name, const std::string& sprite, Vec2 anchor,
                        float x, float width) {
  menu_kit::picture(bar, name + "_icon", sprite, anchor, {x, 0}, {64, 64});
  // The pivot is the box's left middle, so the box starts 50 right of x and extends rightwards:
  // the lives at x 60 with width 180 fill 110 to 290 from the bar's left edge.
  ui::RectTransform* rt =
      ui::create_ui_object(name + "_box", bar, ui::RectLayout::at(anchor, {x + 50, 0}, {width, 70}, {0, 0.5f}));
  hud::ShadowText label =
      menu_kit::value_label(&rt->transform(), name, {0, 0}, menu_look::kHeadType, menu_look::kText, width);
  // The label and its shadow are refitted to fill the box and aligned to its start, so a longer
  // number grows away from the icon and not over it.
  for (ui::Text* t : {label.text, label.shadow}) {
    t->h_align = engine::TextAlign::Start;
    if (auto* r = t->object().get_component<ui::RectTransform>()) r->apply(ui::RectLayout::stretch());
  }
  // The stretch above put the shadow exactly behind the text; this brings back its offset of 3.
  label.shadow->object().get_component<ui::RectTransform>()->set_anchored_position({3, 3});
  return label;
}

// Returns the settings button (the gear).
ui::Button* build_top_bar(engine::Transform* parent, MainMenu& menu) {
  // The anchors span the parent's whole width at its top, so the width of 0 adds nothing to that
  // span and only the height of 110 is fixed.
  ui::RectTransform* bar =
      ui::create_ui_object("top_bar", parent, ui::RectLayout{{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 110}});
  // The bar itself lets pointers through, so only the buttons on it catch a press; whatever lies
  // under the rest of the strip can still be pressed.
  hud::panel(bar, menu_look::kBar)->blocks_pointers = false;
  engine::Transform* b = &bar->transform();
  menu.lives = counter(b, "lives", "life", {0, 0.5f}, 60, 180);
  menu.lives_timer = menu_kit::value_label(b, "lives_timer", {0, 0}, menu_look::kBodyType, menu_look::kSoftText, 200);
  // Moves the timer from the centre to the bar's left side, beside the lives. The shadow is placed
  // separately, 3 further each way (333 against 330), so the two layouts must be changed together.
  menu.lives_timer.text->object().get_component<ui::RectTransform>()->apply(
      ui::RectLayout::at({0, 0.5f}, {330, 0}, {200, 60}));
  menu.lives_timer.shadow->object().get_component<ui::RectTransform>()->apply(
      ui::RectLayout::at({0, 0.5f}, {333, 3}, {200, 60}));
  menu.crystals = counter(b, "crystals", kCrystalSprite, {1, 0.5f}, -700, 220);
  menu.gold = counter(b, "gold", kGoldSprite, {1, 0.5f}, -400, 220);
  // The handlers keep a Ref and look it up on each press, so a press after the menu is gone does
  // nothing.
  engine::Ref<MainMenu> owner(&menu);
  // The counters open what they count: the lives their screen, the purse the shop.
  struct Opens {
    // The offset x is the area's left edge, measured from the anchor. The lives area runs from 30
    // to 530 and so takes in the timer too; from the right edge, crystals run from -730 to -440
    // and gold from -430 to -140, which leaves 10 between them.
    const char* name;
    Vec2 anchor;
    float x, width;
    MenuScreenIndex screen;
  };
  for (const Opens& o : {Opens{"lives_button", {0, 0.5f}, 30, 500, MenuScreenIndex::refill_lives},
                         Opens{"crystals_button", {1, 0.5f}, -730, 290, MenuScreenIndex::shop},
                         Opens{"gold_button", {1, 0.5f}, -430, 290, MenuScreenIndex::shop}}) {
    ui::RectTransform* area =
        ui::create_ui_object(o.name, b, ui::RectLayout::at(o.anchor, {o.x, 0}, {o.width, 96}, {0, 0.5f}));
    // Fully transparent: it gives the button a graphic and an area to press while the counter
    // beneath stays visible.
    ui::Image* image = hud::panel(area, Color{1, 1, 1, 0}, 20);
    auto* button = area->object().add_component<ui::Button>();
    button->target_graphic = image;
    // The screen is captured by value because o refers to an element of a temporary list that is
    // gone after the loop.
    button->on_click.add([owner, screen = o.screen] {
      if (MainMenu* m = owner.get()) m->change_to_screen(static_cast<int>(screen));
    });
    // Only the crystal and gold areas are collected. build_menu_scene hands the list to the
    // talents screen afterwards.
    if (o.screen == MenuScreenIndex::shop) menu.top_bar_shop_buttons.emplace_back(button);
  }
  // The caption is empty because the gear picture on top takes its place.
  ui::Button* settings =
      hud::caption_button(b, "settings_button", {1, 0.5f}, {-70, 0}, {90, 90}, menu_look::kQuietButton, "", 30);
  menu_kit::picture(&settings->transform(), "gear", "gear", {0.5f, 0.5f}, {}, {64, 64});
  settings->on_click.add([owner] {
    if (MainMenu* m = owner.get()) m->change_to_screen(static_cast<int>(MenuScreenIndex::settings));
  });
  return settings;
}

// The first-start panel: the terms, the two documents and the agreement.
engine::ObjectRef build_terms_panel(engine::Transform* parent, MainMenu& menu) {
  engine::ObjectRef veil;
  // The modal call fills in veil, the object that is shown and hidden as a whole, and returns the
  // box that holds the contents. Nothing may use veil before this call.
  ui::RectTransform* box = menu_kit::modal(parent, "terms_of_service", {1300, 880}, veil);
  // Each key_label and key_button below is given this list, so that the updater on the veil knows
  // which labels hold localisation keys.
  auto* texts = veil->add_component<LocalizedTextsUpdater>();
  engine::Transform* b = &box->transform();
  menu_kit::key_label(texts->texts, b, "title", {0, -360}, menu_look::kTitleType, menu_look::kTitle,
                      "[terms_of_service]", 1240);
  hud::ShadowText declaration = menu_kit::key_label(texts->texts, b, "declaration", {0, -120}, menu_look::kBodyType,
                                                    menu_look::kText, "[terms_of_service_declaration]", 1200);
  // The declaration is the panel's long text, so its label and shadow are both made 340 high;
  // resizing just one would let them wrap or align differently.
  for (ui::Text* t : {declaration.text, declaration.shadow})
    t->object().get_component<ui::RectTransform>()->size_delta = {1200, 340};
  menu_kit::key_label(texts->texts, b, "read", {0, 110}, menu_look::kSmallType, menu_look::kSoftText,
                      "[read_our_pp_and_ts]", 1240);
  engine::Ref<MainMenu> owner(&menu);
  ui::Button* terms =
      menu_kit::key_button(texts->texts, b, "terms_link", {0.5f, 0.5f}, {-300, 210}, {520, 86}, menu_look::kQuietButton,
                           "[btn_terms_of_service_opening]", menu_look::kSmallType);
  terms->on_click.add([] { MainMenu::go_to_link(SettingsScreen::kTermsOfServiceLink); });
  ui::Button* privacy =
      menu_kit::key_button(texts->texts, b, "privacy_link", {0.5f, 0.5f}, {300, 210}, {520, 86},
                           menu_look::kQuietButton, "[btn_privacy_policy_opening]", menu_look::kSmallType);
  privacy->on_click.add([] { MainMenu::go_to_link(SettingsScreen::kPrivacyPolicyLink); });
  ui::Button* agree = menu_kit::key_button(texts->texts, b, "agree_button", {0.5f, 0.5f}, {0, 340}, {480, 120},
                                           menu_look::kPlayButton, "[btn_agree]", 56);
  // Agreeing does not close the panel here, unlike the continue buttons of the other panels: what
  // follows is left to the menu's own handler.
  agree->on_click.add([owner] {
    if (MainMenu* m = owner.get()) m->on_terms_of_service_button_pressed();
  });
  menu_kit::focus_when_shown(*veil.get(), agree);
  // The panel is deactivated only once it is fully built; it stays hidden until something
  // activates the returned veil.
  veil->set_active(false);
  return veil;
}

// The perks that the zones after world `world` start to offer.
engine::ObjectRef build_unlocked_perks_panel(engine::Transform* parent, int world) {
  engine::ObjectRef veil;
  ui::RectTransform* box = menu_kit::modal(parent, "UnlockPerksAfterWorld" + std::to_string(world), {1300, 760}, veil);
  auto* texts = veil->add_component<LocalizedTextsUpdater>();
  engine::Transform* b = &box->transform();
  menu_kit::key_label(texts->texts, b, "title", {0, -300}, menu_look::kTitleType, menu_look::kTitle, "[unlocked_perks]",
                      1240);
  // Keeps the perks whose first zone is the one right after this world, counting five zones to a
  // world: world 1 picks from_zone 6, world 2 picks 11 and world 3 picks 16. Perks that open later
  // within the next world are not listed.
  std::vector<int32_t> perks;
  for (const PerkRow& row : Upgrade_System::rows())
    if (row.from_zone == world * 5 + 1) perks.push_back(row.id);
  const float spacing = 300;
  // At most four perks fit in the row and further ones are not drawn. With no perks the loop is
  // skipped, so the size minus one below is never taken from zero.
  for (size_t i = 0; i < perks.size() && i < 4; ++i) {
    // Centres the row on the box whatever its length: four perks stand at -450, -150, 150 and 450,
    // three at -300, 0 and 300, and a single one at 0.
    const float x = (static_cast<float>(i) - static_cast<float>(std::min<size_t>(perks.size(), 4) - 1) / 2) * spacing;
    menu_kit::picture(b, "perk_" + std::to_string(i), std::string(upgrade_name(perks[i])), {0.5f, 0.5f}, {x, -60},
                      {170, 170});
    // The name is 290 wide against a spacing of 300, so neighbouring names keep 10 between them.
    menu_kit::key_label(texts->texts, b, "perk_name_" + std::to_string(i), {x, 70}, menu_look::kSmallType,
                        menu_look::kText, Upgrade_System::name(perks[i]), 290);
  }
  // The handler needs its own reference to the veil, since the local one ends with this function.
  engine::ObjectRef self = veil;
  ui::Button* close = menu_kit::key_button(texts->texts, b, "continue_button", {0.5f, 0.5f}, {0, 260}, {440, 120},
                                           menu_look::kPlayButton, "[btn_continue]", 52);
  close->on_click.add([self] {
    if (engine::Object* o = self.get()) o->set_active(false);
  });
  menu_kit::focus_when_shown(*veil.get(), close);
  veil->set_active(false);
  return veil;
}

// After a run-end advertisement: how to be rid of them.
engine::ObjectRef build_ad_advise_panel(engine::Transform* parent, MainMenu& menu) {
  engine::ObjectRef veil;
  ui::RectTransform* box = menu_kit::modal(parent, "ad_advise", {1200, 560}, veil);
  auto* texts = veil->add_component<LocalizedTextsUpdater>();
  engine::Transform* b = &box->transform();
  hud::ShadowText text = menu_kit::key_label(texts->texts, b, "text", {0, -110}, menu_look::kBodyType, menu_look::kText,
                                             "[ad_advise]", 1100);
  for (ui::Text* t : {text.text, text.shadow}) t->object().get_component<ui::RectTransform>()->size_delta = {1100, 200};
  engine::ObjectRef self = veil;
  engine::Ref<MainMenu> owner(&menu);
  ui::Button* shop = menu_kit::key_button(texts->texts, b, "shop_button", {0.5f, 0.5f}, {-250, 150}, {420, 110},
                                          menu_look::kWarmButton, "[btn_shop]", 48);
  // The panel closes before the screen changes; otherwise it would stay open over the shop.
  shop->on_click.add([self, owner] {
    if (engine::Object* o = self.get()) o->set_active(false);
    if (MainMenu* m = owner.get()) m->change_to_screen(static_cast<int>(MenuScreenIndex::shop));
  });
  ui::Button* close = menu_kit::key_button(texts->texts, b, "continue_button", {0.5f, 0.5f}, {250, 150}, {420, 110},
                                           menu_look::kPlayButton, "[btn_continue]", 48);
  close->on_click.add([self] {
    if (engine::Object* o = self.get()) o->set_active(false);
  });
  // The focus starts on continue and not on the shop button, so confirming at once just closes the
  // notice.
  menu_kit::focus_when_shown(*veil.get(), close);
  veil->set_active(false);
  return veil;
}

}  // namespace

// The order of building sets the layers: backdrop and title, the screens, the top bar, then the
// panels. It also follows what each step needs, since later steps use objects that earlier
// builders return or fill in.
void build_menu_scene() {
  engine::Object* root = engine::create_object("MainMenu");
  auto* canvas = root->add_component<ui::Canvas>();
  canvas->follows_interface_scale = true;
  // The backdrop and the title hang on the root and not on the safe area below, so they are not
  // confined to it.
  menu_look::build_backdrop(&root->transform());
  TitleScene* title = build_title_scene(&root->transform());
  // The menu component must exist before the screens, because their builders take it by reference.
  auto* menu = root->add_component<MainMenu>();

  ui::RectTransform* safe = ui::create_ui_object("safe_area", &root->transform(), ui::RectLayout::stretch());
  safe->object().add_component<ui::SafeAreaSetter>();
  menu->safe_area = safe;
  engine::Transform* s = &safe->transform();
  // Handed to build_main_screen to be filled in, then given to both well-done panels further down,
  // so the main screen has to be built before them.
  engine::ObjectRef exp_anchor;
  MainScreen* main = build_main_screen(s, *menu, exp_anchor);
  menu->main_screen = main;
  title->shown_with = &main->object();
  menu->campaign_screen = build_campaign_screen(s, *menu);
  menu->talents_screen = build_talents_screen(s, *menu);
  // The shop gets just two nested full-size containers here, and the menu keeps hold of both.
  ui::RectTransform* holder = ui::create_ui_object("ShopHolder", s, ui::RectLayout::stretch());
  menu->ShopHolder = &holder->object();
  menu->Shop = &ui::create_ui_object("Shop", &holder->transform(), ui::RectLayout::stretch())->object();
  engine::Ref<MainMenu> owner(menu);
  // The settings screen receives two actions in place of the menu itself, one to go back and one
  // to quit.
  menu->settings_screen = build_settings_screen(
      s,
      [owner] {
        if (MainMenu* m = owner.get()) m->go_back();
      },
      [owner] {
        if (MainMenu* m = owner.get()) m->quit();
      });
  menu->refill_lives_screen = build_refill_lives_screen(s, *menu);
  ui::Button* gear = build_top_bar(s, *menu);
  // Both assignments need build_top_bar to have run: it returns the gear and fills
  // top_bar_shop_buttons.
  menu->talents_screen->SettingsButton = gear;
  menu->talents_screen->shop_buttons = menu->top_bar_shop_buttons;

  menu->UnlockPerksAfterWorld1 = build_unlocked_perks_panel(s, 1);
  menu->UnlockPerksAfterWorld2 = build_unlocked_perks_panel(s, 2);
  menu->UnlockPerksAfterWorld3 = build_unlocked_perks_panel(s, 3);
  // Builds the well-done panel twice, plain and for the tutorial. Each is recorded in two places,
  // as a component in the menu and as an object in the main screen, and both share the main
  // screen's experience anchor and background.
  for (bool tutorial : {false, true}) {
    WellDoneScreen* panel = build_well_done_screen(s, tutorial);
    panel->ExpAnchor = exp_anchor;
    panel->ExpUpgradeBackground = main->ExpBackground;
    (tutorial ? menu->wellDone_tutorial : menu->wellDone) = panel;
    (tutorial ? main->WellDone_tutorial : main->WellDone) = &panel->object();
  }
  menu->ad_advise = build_ad_advise_panel(s, *menu);
  menu->terms_of_service = build_terms_panel(s, *menu);
  // The panels over the middle of the main screen cover its world; it is not drawn beneath them.
  const engine::ObjectRef panels[] = {menu->UnlockPerksAfterWorld1,
                                      menu->UnlockPerksAfterWorld2,
                                      menu->UnlockPerksAfterWorld3,
                                      menu->ad_advise,
                                      menu->terms_of_service,
                                      &menu->wellDone->object(),
                                      &menu->wellDone_tutorial->object(),
                                      &menu->NewLevel->object()};
  // References that resolve to nothing are skipped. The last three entries are dereferenced to
  // build the list, however, so wellDone, wellDone_tutorial and NewLevel must be set by then. A
  // new panel that covers the middle of the main screen belongs in this list.
  for (const engine::ObjectRef& panel : panels)
    if (engine::Object* p = panel.get()) {
      // Each panel gets its own component, and all of them cover the same two blocks of the main
      // screen.
      auto* hide = p->add_component<HideWhileShown>();
      hide->covered = {main->world_block, main->actions_block};
      // Added while the panel was hidden: nothing is hidden until it shows.
    }
}

}  // namespace vorlash
