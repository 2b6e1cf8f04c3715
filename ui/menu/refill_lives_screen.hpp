#pragma once
// The lives screen: how many lives there are, a full refill for crystals and one life for a
// rewarded video. Both buttons work only below the recharging maximum (grey at or above it). Too
// few crystals for the refill open the shop instead. Whatever is granted is saved at once.
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "ui/hud/screen_kit.hpp"
#include "ui/menu/menu_screen.hpp"

namespace vorlash {

class RefillLivesScreen : public MenuScreen {
 public:
  int CostLifeInCrystals = 50;
  engine::Ref<engine::ui::Button> ButtonFulfillLives, ButtonWatchAd;
  engine::Ref<engine::ui::Image> ImageBackground_ButtonFulfillLives, ImageBackground_ButtonWatchAd;
  engine::Color SpriteGrayBackground{0.36f, 0.37f, 0.42f, 1};
  engine::Color SpriteGreenBackground{0.27f, 0.70f, 0.33f, 1};
  hud::ShadowText lives, cost;

  void show() override;
  void hide() override { object().set_active(false); }
  void update_menu() override;
  // The refill button: every life back for the crystals, or the shop when they fall short.
  void OpenShop();
  void on_watch_ad_button_pressed();
};

class MainMenu;
RefillLivesScreen* build_refill_lives_screen(engine::Transform* parent, MainMenu& menu);

}  // namespace vorlash
