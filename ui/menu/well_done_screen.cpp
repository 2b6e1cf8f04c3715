/*
 * Fills, opens and closes the panel shown after a run, and builds its widgets in code. The build
 * leaves the panel inactive, show brings it up and writes the amounts, and hide switches it off
 * and may launch the stars. The builder's tutorial flag decides which amount labels exist, while
 * show picks what to write from the current world index, so the panel shown has to match the world
 * just played. Filling and closing both read the same persistent run data.
 */
#include "ui/menu/well_done_screen.hpp"

#include <string>

#include "game/config/player_config.hpp"
#include "game/gi.hpp"
#include "game/save/persistent_run_data.hpp"
#include "ui/i18n/i18n.hpp"
#include "ui/menu/exp_animator.hpp"
#include "ui/menu/menu_kit.hpp"
#include "ui/menu/menu_look.hpp"
#include "ui/menu/menu_sprites.hpp"

namespace vorlash {

namespace ui = engine::ui;
using engine::Vec2;

void WellDoneScreen::show() {
  ++shown_count;
  // The amounts are written again at each show, so the numbers of an earlier run do not stay on
  // the panel.
  show_immediately();
  if (GI::current_world_index != 0)
    UpdateTexts();
  else
    UpdateTutorialTexts();
}

void WellDoneScreen::UpdateTexts() {
  if (GI::current_world_index == 0)
    WolrdText.set(I18N::get_localized_string("[tutorial]"));
  else
    WolrdText.set(I18N::get_localized_string("[selected_world]") + " - " +
                  I18N::get_localized_string("[selected_zone]"));
  const PersistentRunData& run = GI::persistentRunData;
  RoomsClearedCountText.set(std::to_string(run.rooms_completed));
  SoftCurrencyAmountText.set(std::to_string(run.sc));
  ExpAmountText.set(std::to_string(run.accumulated_xp));
}

void WellDoneScreen::UpdateTutorialTexts() {
  // Read from the config at show time rather than at build time, so a config that changed in
  // between is still reflected.
  CrystalsAmountText.set(std::to_string(GI::config.starting_hc));
  SoftCurrencyAmountText.set(std::to_string(GI::config.starting_sc));
}

void WellDoneScreen::hide() {
  if (!object().active_self()) return;  // a click and a key in one tick close it once
  object().set_active(false);
  ++closed_count;
  // Zero or negative experience ends the close here, with the panel already hidden and counted but
  // no glow and no stars.
  if (GI::persistentRunData.accumulated_xp <= 0) return;
  if (engine::Object* glow = ExpUpgradeBackground.get()) glow->set_active(true);
  // The stars hang under the anchor, not under this panel, which is already switched off. Without
  // an anchor the glow still comes on, but no star is made.
  engine::Object* anchor = ExpAnchor.get();
  if (!anchor) return;
  for (int i = 0; i < kStars; ++i) spawn_exp_star(&anchor->transform(), kStarStart);
}

namespace {

// An icon with its amount beside it, centred on `x`.
hud::ShadowText loot(engine::Transform* parent, const std::string& name, const std::string& sprite, float x, float y,
                     engine::Color color) {
  // The icon and the amount are placed to either side of `x`: for x = 220 the icon goes to 110 and
  // the amount to 305.
  menu_kit::picture(parent, name + "_icon", sprite, {0.5f, 0.5f}, {x - 110, y}, {90, 90});
  hud::ShadowText amount = menu_kit::value_label(parent, name, {x + 85, y}, menu_look::kHeadType, color, 260);
  // The shadow is a text of its own, so it needs the same alignment as the number or the two would
  // drift apart.
  amount.text->h_align = amount.shadow->h_align = engine::TextAlign::Start;
  return amount;
}

}  // namespace

WellDoneScreen* build_well_done_screen(engine::Transform* parent, bool tutorial) {
  engine::ObjectRef veil;
  ui::RectTransform* box = menu_kit::modal(parent, tutorial ? "wellDone_tutorial" : "wellDone", {1140, 790}, veil);
  // The component goes on the veil, not on the box, because hide switches off the object it sits
  // on.
  auto* screen = veil->add_component<WellDoneScreen>();
  screen->tutorial = tutorial;
  engine::Transform* b = &box->transform();
  menu_kit::key_label(screen->texts, b, "title", {0, -310}, menu_look::kTitleType, menu_look::kTitle,
                      tutorial ? "[tutorial_completed]" : "[well_done]", 1080);
  screen->WolrdText = menu_kit::value_label(b, "WolrdText", {0, -225}, menu_look::kHeadType, menu_look::kText, 1080);
  // The tutorial panel gets no room count or comparison, and those fields keep their default value
  // there.
  if (!tutorial) {
    menu_kit::key_label(screen->texts, b, "rooms_cleared", {-80, -135}, menu_look::kBodyType, menu_look::kSoftText,
                        "[rooms_cleared]", 700);
    screen->RoomsClearedCountText =
        menu_kit::value_label(b, "RoomsClearedCountText", {360, -135}, menu_look::kHeadType, menu_look::kText, 200);
    screen->BetterThanText = menu_kit::key_label(screen->texts, b, "BetterThanText", {0, -60}, menu_look::kBodyType,
                                                 menu_look::kXp, "[better_than]", 1080);
  }
  menu_kit::key_label(screen->texts, b, "loot", {0, 30}, menu_look::kBodyType, menu_look::kSoftText,
                      "[loot_from_this_run]", 1080);
  if (tutorial) {
    screen->CrystalsAmountText = loot(b, "CrystalsAmountText", kCrystalSprite, -220, 135, menu_look::kCrystal);
    screen->SoftCurrencyAmountText = loot(b, "SoftCurrencyAmountText", kGoldSprite, 220, 135, menu_look::kGold);
  } else {
    screen->SoftCurrencyAmountText = loot(b, "SoftCurrencyAmountText", kGoldSprite, -220, 135, menu_look::kGold);
    screen->ExpAmountText = loot(b, "ExpAmountText", "xp", 220, 135, menu_look::kXp);
  }
  ui::Button* close = menu_kit::key_button(screen->texts, b, "continue_button", {0.5f, 0.5f}, {0, 290}, {440, 120},
                                           menu_look::kPlayButton, "[btn_continue]", 52);
  // The handler keeps a Ref and looks the screen up at each click, so a click that comes after the
  // screen is gone does nothing.
  engine::Ref<WellDoneScreen> self(screen);
  close->on_click.add([self] {
    if (WellDoneScreen* s = self.get()) s->hide();
  });
  menu_kit::focus_when_shown(*veil.get(), close);
  screen->continue_button = close;
  veil->set_active(false);
  return screen;
}

}  // namespace vorlash
