/*
 * Builds the new-level panel and refreshes it whenever it is shown. The builder leaves it hidden
 * and lists its keyed labels in the screen's texts; show then relocalises those, activates the
 * panel and writes the level number, which is a plain value and not a key.
 */
#include "ui/menu/new_level_screen.hpp"

#include <string>

#include "game/gi.hpp"
#include "ui/menu/menu_kit.hpp"
#include "ui/menu/menu_look.hpp"
#include "ui/menu/reward_menu.hpp"

namespace vorlash {

namespace ui = engine::ui;

void NewLevelScreen::show() {
  show_immediately();
  UpdateTexts();
}

// The level is held counting from 0, so a stored 4 is shown as 5.
void NewLevelScreen::UpdateTexts() { LevelText.set(std::to_string(GI::TemporaryLevel + 1)); }

NewLevelScreen* build_new_level_screen(engine::Transform* parent) {
  engine::ObjectRef veil;
  ui::RectTransform* box = menu_kit::modal(parent, "NewLevel", {1100, 780}, veil);
  auto* screen = veil->add_component<NewLevelScreen>();
  engine::Transform* b = &box->transform();
  menu_kit::key_label(screen->texts, b, "title", {0, -300}, menu_look::kTitleType, menu_look::kTitle,
                      "[new_level_reached]", 1040);
  // Built before the two labels placed on it, so that it lies beneath them.
  ui::RectTransform* badge = ui::create_ui_object("badge", b, ui::RectLayout::at({0.5f, 0.5f}, {0, -130}, {200, 200}));
  ui::Image* ring = hud::panel(badge, menu_look::kXpFill, 100);
  ring->shape = ui::ImageShape::Ellipse;
  ring->blocks_pointers = false;
  menu_kit::key_label(screen->texts, b, "lvl", {0, -175}, menu_look::kSmallType, menu_look::kText, "[lvl]", 200);
  screen->LevelText =
      menu_kit::value_label(b, "LevelText", {0, -115}, menu_look::kHugeType * 0.75f, menu_look::kText, 200);
  menu_kit::key_label(screen->texts, b, "rewards", {0, 20}, menu_look::kHeadType, menu_look::kSoftText, "[rewards]",
                      1040);
  screen->rewards = build_reward_menu(b, {0, 160}, 4);
  ui::Button* close = menu_kit::key_button(screen->texts, b, "continue_button", {0.5f, 0.5f}, {0, 310}, {440, 120},
                                           menu_look::kPlayButton, "[btn_continue]", 52);
  // The handler looks the screen up on each press and does nothing if it is gone.
  engine::Ref<NewLevelScreen> self(screen);
  close->on_click.add([self] {
    if (NewLevelScreen* s = self.get()) s->hide();
  });
  menu_kit::focus_when_shown(*veil.get(), close);
  screen->continue_button = close;
  veil->set_active(false);
  return screen;
}

}  // namespace vorlash
