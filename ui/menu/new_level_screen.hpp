#pragma once
// The panel shown while the main screen's experience bar passes a level: the new level and the
// prizes it brought. The bar waits while it is open.
#include "engine/ui/button.hpp"
#include "ui/hud/screen_kit.hpp"
#include "ui/menu/menu_screen.hpp"

namespace vorlash {

class RewardMenu;

class NewLevelScreen : public MenuScreen {
 public:
  hud::ShadowText LevelText, LivesAmountText, CrystalsAmountText, SoftCurrencyText, ExpText;
  engine::Ref<RewardMenu> rewards;
  engine::Ref<engine::ui::Button> continue_button;

  void show() override;
  void hide() override { object().set_active(false); }
  void UpdateTexts();
};

class MainMenu;
// Builds the panel under `parent` (hidden); its continue button closes it.
NewLevelScreen* build_new_level_screen(engine::Transform* parent);

}  // namespace vorlash
