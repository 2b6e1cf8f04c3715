#pragma once
// The talents screen: the eight permanent talents with their levels and the price of the next one.
// Buying a talent (the draw of which one rises and its roulette) comes with the talent shop; for
// now the screen shows where the player stands.
#include <array>
#include <cstdint>

#include "ui/hud/screen_kit.hpp"
#include "ui/menu/menu_screen.hpp"

namespace vorlash {

class TalentsScreen : public MenuScreen {
 public:
  static constexpr int kTalents = 8;

  std::array<hud::ShadowText, kTalents> levels{};
  hud::ShadowText cost_btn_text;

  // Whether the gold buys the next talent (the main screen's hint arrow).
  static bool can_purchase_talent();
  // Talent levels bought so far, the reserved slots included.
  static int64_t total_talents();
  static int32_t talent_i_to_upgrade(int index) { return index; }

  void update_menu() override;
  void show() override { show_immediately(); }
  void hide() override { object().set_active(false); }
};

class MainMenu;
TalentsScreen* build_talents_screen(engine::Transform* parent, MainMenu& menu);

}  // namespace vorlash
