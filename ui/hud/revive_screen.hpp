#pragma once
// The revive screen, opened when the hero dies: a five-second countdown on unscaled time, a
// revive for crystals at a price that rises with every revive of the run, sometimes a revive for
// a rewarded advertisement, and declining (a life lost, the run lost).
//
// Each opening is one offer with its own token: a late answer of the advertisement that belongs
// to an offer already ended is ignored, and the countdown waits while an advertisement runs.
// A revive the purse cannot pay is dimmed and the key focus starts on a choice that can be taken;
// pressing it anyway opens the shop, or says there are not enough crystals. Escape and the pad's
// B decline.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/scene/object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "ui/hud/screen_kit.hpp"

namespace vorlash {

class ReviveScreen : public engine::Component {
 public:
  static constexpr float kDuration = 5;
  // The buttons wait this long (unscaled) after opening: a jump pressed as the hero dies must not
  // buy a revive through the key focus.
  static constexpr float kArmDelay = 0.5f;
  static constexpr float kNoticeSeconds = 1.6f;
  static constexpr float kButtonSpread = 230;  // the two revives' distance from the middle
  static constexpr std::string_view kNotEnoughCrystals = "not enough crystals";

  engine::ObjectRef screen;
  float ScreenDuration = kDuration;  // seconds left
  bool ThisScreenOnFocus = true;     // the countdown runs only while set
  bool alreadyOfferedAdRevive = false;

  engine::ui::Text* CrystalsWithPlayerText = nullptr;
  engine::ui::Text* CrystalsToReviveText = nullptr;
  engine::ui::Text* CrystalsToReviveTextShadow = nullptr;
  engine::ui::Text* CounterValueText = nullptr;
  engine::ui::Text* CounterValueText_Shadow = nullptr;
  engine::ui::Image* RadialFillBackground = nullptr;
  engine::ui::Image* DiamondImage = nullptr;
  engine::ui::Button* ReviveButton = nullptr;
  engine::ui::Button* AdReviveButton = nullptr;
  engine::ui::Button* QuitButton = nullptr;
  hud::ShadowText notice;  // "not enough crystals"
  engine::Color price_color{};

  bool is_open() const;
  bool revive_affordable() const;
  bool notice_shown() const;
  bool ad_running() const { return ad_running_; }
  uint32_t offer() const { return offer_; }

  void SetReviveMenu(bool showAdButton);
  int CrystalCostToRevive() const;
  void update_crystal_amount();
  void OnReviveButtonClick();
  void OnAdReviveButtonClick();
  void OnReviveScreenQuitButtonPressed();
  void OpenShop();
  // The in-run shop closed over this screen: five full seconds again.
  void on_shop_closed();
  void RevivePlayer(float lifePercentage);
  void RevivePlayerAfterWatchingAnAd(float lifePercentage);
  void EndRunBecauseThePlayerDiedAndDidNotRevive();

  void update() override;
  void on_application_focus(bool focused) override;

 private:
  void close();
  void show_counter();
  void arm_buttons(bool armed);
  void show_notice(std::string_view text);
  float opened_for_ = 0;
  uint64_t shop_closed_frame_ = UINT64_MAX;  // the Escape that closed the shop declines nothing
  bool app_focused_ = true;
  bool ad_running_ = false;
  uint32_t offer_ = 0;        // token of the current offer; 0 before the first
  std::string ad_offer_run_;  // the run (its id) whose advertisement offer was considered
  int shown_counter_ = -1;
  float notice_left_ = 0;
};

ReviveScreen* build_revive_screen(engine::Transform* canvas);

}  // namespace vorlash
