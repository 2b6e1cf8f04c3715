#include "ui/menu/talents_screen.hpp"

#include <algorithm>
#include <string>

#include "combat/perk_catalogue.hpp"
#include "game/config/player_config.hpp"
#include "game/gi.hpp"
#include "ui/menu/main_menu.hpp"
#include "ui/menu/menu_kit.hpp"
#include "ui/menu/menu_look.hpp"

namespace vorlash {

namespace ui = engine::ui;

int64_t TalentsScreen::total_talents() {
  int64_t total = 0;
  for (int i = 0; i <= RESERVED_FOR_PERM_UPDATE_4; ++i) total += GI::upgrades[static_cast<size_t>(i)];
  return total;
}

bool TalentsScreen::can_purchase_talent() {
  const auto& table = GI::config.perm_upgrade_cost;
  if (table.empty()) return false;
  const int64_t t = total_talents(), len = static_cast<int64_t>(table.size());
  const int64_t price = t < len ? table[static_cast<size_t>(t)] : table.back() + 50 * (t - len - 1);
  return GI::gold >= price;
}

void TalentsScreen::update_menu() {
  for (int i = 0; i < kTalents; ++i)
    levels[static_cast<size_t>(i)].set(std::to_string(GI::upgrades[static_cast<size_t>(talent_i_to_upgrade(i))]));
  const auto& table = GI::config.perm_upgrade_cost;
  if (!table.empty()) {
    const auto last = static_cast<int64_t>(table.size()) - 1;
    cost_btn_text.set(std::to_string(table[static_cast<size_t>(std::min(total_talents(), last))]));
  }
  update_all_texts();
}

TalentsScreen* build_talents_screen(engine::Transform* parent, MainMenu& menu) {
  ui::RectTransform* root = ui::create_ui_object("talents_screen", parent, ui::RectLayout::stretch());
  auto* screen = root->object().add_component<TalentsScreen>();
  engine::Transform* t = &root->transform();
  engine::Ref<MainMenu> owner(&menu);
  menu_kit::key_label(screen->texts, t, "title", {0, -360}, menu_look::kTitleType, menu_look::kTitle, "[btn_talents]",
                      1400);
  menu_kit::key_label(screen->texts, t, "subtitle", {0, -280}, menu_look::kBodyType, menu_look::kSoftText,
                      "[upgrades_sub_title]", 1500);
  for (int i = 0; i < TalentsScreen::kTalents; ++i) {
    const float x = (static_cast<float>(i % 4) - 1.5f) * 380, y = i < 4 ? -90.f : 200.f;
    ui::RectTransform* tile =
        ui::create_ui_object("talent_" + std::to_string(i), t, ui::RectLayout::at({0.5f, 0.5f}, {x, y}, {340, 260}));
    hud::panel(tile, menu_look::kCard, 26)->blocks_pointers = false;
    engine::Transform* tt = &tile->transform();
    const int32_t talent = TalentsScreen::talent_i_to_upgrade(i);
    menu_kit::picture(tt, "icon", std::string(upgrade_name(talent)), {0.5f, 0.5f}, {0, -45}, {120, 120});
    menu_kit::key_label(screen->texts, tt, "name", {0, 48}, menu_look::kSmallType, menu_look::kText,
                        Upgrade_System::name(talent), 330);
    screen->levels[static_cast<size_t>(i)] =
        menu_kit::value_label(tt, "level", {0, 96}, menu_look::kBodyType, menu_look::kGold, 330);
  }
  menu_kit::picture(t, "price_icon", "sc", {0.5f, 0.5f}, {-90, 400}, {70, 70});
  screen->cost_btn_text =
      menu_kit::value_label(t, "cost_btn_text", {40, 400}, menu_look::kHeadType, menu_look::kGold, 300);
  ui::Button* back = menu_kit::key_button(screen->texts, t, "back_button", {0, 1}, {200, -100}, {300, 110},
                                          menu_look::kQuietButton, "[btn_return]", 44);
  back->on_click.add([owner] {
    if (MainMenu* m = owner.get()) m->go_back();
  });
  ui::Button* start = menu_kit::key_button(screen->texts, t, "start_button", {1, 1}, {-260, -100}, {400, 130},
                                           menu_look::kPlayButton, "[btn_start]", 60);
  start->on_click.add([owner] {
    if (MainMenu* m = owner.get()) m->play_game();
  });
  root->object().set_active(false);
  return screen;
}

}  // namespace vorlash
