#pragma once
// The screen a player without a life meets on pressing play: how many lives there are and when
// the next one comes back. Refilling for crystals or an advertisement comes with the shop.
#include "ui/hud/screen_kit.hpp"
#include "ui/menu/menu_screen.hpp"

namespace vorlash {

class RefillLivesScreen : public MenuScreen {
 public:
  hud::ShadowText lives;
  void show() override { show_immediately(); }
  void hide() override { object().set_active(false); }
  void update_menu() override;
};

class MainMenu;
RefillLivesScreen* build_refill_lives_screen(engine::Transform* parent, MainMenu& menu);

}  // namespace vorlash
