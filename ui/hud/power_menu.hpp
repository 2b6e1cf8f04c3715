#pragma once
// The power bar: one button per consumable power with its uses, a short cool-down after a use,
// a purchase panel for three more uses, locks by world, and the first-time tutorial overlay.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/scene/object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/callbacks.hpp"
#include "engine/ui/image.hpp"
#include "game/power.hpp"
#include "ui/hud/screen_kit.hpp"

namespace vorlash {

// Touched like the room's action buttons: not a key-focus button in play, where Space, Enter and
// the pad's A jump. Only while its tutorial holds the game does its `button` take the keys too.
class PowerButton : public engine::Component {
 public:
  engine::ui::Button* button = nullptr;  // enabled only during its tutorial
  engine::ui::Image* back = nullptr;
  engine::ui::Image* image = nullptr;
  engine::ui::Image* cooldownFill = nullptr;  // the part of the cool-down still to run
  hud::ShadowText usesText;
  engine::ObjectRef number;
  engine::ObjectRef plusSign;
  engine::ObjectRef lockSign;
  Power power = POWER_NONE;
  int32_t usesLeft = 0;
  bool isCooldown = false;
  float cooldown = 10;  // seconds of game time
  engine::ui::Callbacks<int> useCallback;
  engine::ui::Callbacks<int> buyCallback;

  void SetPower(Power p, float cooldown_seconds, int32_t uses);
  void LockPower(bool lockState);
  void SetUsesText(int32_t value);
  void OnPowerUse();
  void RegisterUseEvent(std::function<void(int)> callback) { useCallback.add(std::move(callback)); }
  void RegisterBuyEvent(std::function<void(int)> callback) { buyCallback.add(std::move(callback)); }
  // Puts a cool-down cut short by a refresh back (`left` seconds still to run).
  void resume_cooldown(float left);
  bool locked() const { return locked_; }
  bool usable() const { return usable_; }
  // The key focus may press it (its tutorial is up).
  void take_keys(bool value);
  float cooldown_left() const { return cooldown_left_; }

  void update() override;

 private:
  void set_usable(bool usable);
  bool locked_ = false;
  bool usable_ = true;
  float cooldown_left_ = 0;
};

class PowerMenu : public engine::Component {
 public:
  engine::ObjectRef bar;  // the buttons' parent, shown while the bar is
  std::array<PowerButton*, POWER_COUNT> powerButtons{};

  // A key or pad button for `power`: the bar's button is pressed when the bar is shown.
  bool press(int power);
  engine::ObjectRef tutorialBlackScreen;
  hud::ShadowText tutorialText;
  std::array<engine::ObjectRef, POWER_COUNT> tutorialArrows{};
  engine::ObjectRef powerShopObject;
  engine::ui::Button* shopBuyButton = nullptr;
  engine::ui::Button* shopCloseButton = nullptr;
  engine::ui::Image* shopPowerIcon = nullptr;
  hud::ShadowText shopPowerText;
  engine::ui::Text* crystalsText = nullptr;
  hud::ShadowText crystalsCostText;

  void update_all_powers();
  void open_power_shop(int powerIndex);
  void close_power_shop();
  void on_buy_button_click(int powerIndex);
  void show_tutorial(int buttonIndex);
  void show_powers(bool value);
  // The tutorial of `powerIndex` ends when its button is used.
  void end_tutorial(int powerIndex);
  // What the tutorial says, for the kind of input the player plays with.
  static std::string tutorial_line(int power);

  bool is_visible() const;
  bool shop_open() const;
  int tutorial_power() const { return tutorial_power_; }
  int shop_power() const { return shop_power_; }
  // Crystals one purchase of three uses costs (prices below 0 read as 0).
  static int32_t power_price(int powerIndex);

  void update() override;

 private:
  bool wanted_ = false;  // show_powers(true) was the last word
  int tutorial_power_ = -1;
  float scale_before_shop_ = 1;
  int shop_power_ = -1;  // what the panel's buy button buys
};

PowerMenu* build_power_menu(engine::Transform* canvas);

}  // namespace vorlash
