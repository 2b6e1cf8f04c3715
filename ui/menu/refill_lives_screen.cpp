#include "ui/menu/refill_lives_screen.hpp"

#include <string>

#include "game/config/player_config.hpp"
#include "game/gi.hpp"
#include "ui/menu/main_menu.hpp"
#include "ui/menu/menu_kit.hpp"
#include "ui/menu/menu_look.hpp"

namespace vorlash {

namespace ui = engine::ui;

void RefillLivesScreen::update_menu() {
  lives.set(std::to_string(GI::lives) + "/" + std::to_string(GI::config.max_recharging_lives));
  update_all_texts();
}

RefillLivesScreen* build_refill_lives_screen(engine::Transform* parent, MainMenu& menu) {
  ui::RectTransform* root = ui::create_ui_object("refill_lives_screen", parent, ui::RectLayout::stretch());
  auto* screen = root->object().add_component<RefillLivesScreen>();
  engine::Transform* t = &root->transform();
  engine::Ref<MainMenu> owner(&menu);
  menu_kit::key_label(screen->texts, t, "title", {0, -340}, menu_look::kTitleType, menu_look::kTitle, "[lives]", 1400);
  menu_kit::key_label(screen->texts, t, "subtitle", {0, -250}, menu_look::kBodyType, menu_look::kSoftText,
                      "[refill_lives_sub_title]", 1500);
  menu_kit::picture(t, "heart", "life", {0.5f, 0.5f}, {0, -20}, {260, 260});
  screen->lives = menu_kit::value_label(t, "lives", {0, 190}, menu_look::kHugeType * 0.8f, menu_look::kText, 600);
  ui::Button* back = menu_kit::key_button(screen->texts, t, "back_button", {0, 1}, {200, -100}, {300, 110},
                                          menu_look::kQuietButton, "[btn_return]", 44);
  back->on_click.add([owner] {
    if (MainMenu* m = owner.get()) m->go_back();
  });
  root->object().set_active(false);
  return screen;
}

}  // namespace vorlash
