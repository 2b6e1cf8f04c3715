#pragma once
// The talents screen: a tile for each of the eight talents with its level, and one button that
// buys the next talent for gold. The player does not choose: the game draws which talent rises,
// favouring the least developed, and reveals it with a roulette that hops over the first seven
// tiles, ever slower, then blinks the chosen one. The gold and the level change and the game is
// saved before the roulette starts, so skipping it or leaving mid-way changes nothing; while it
// runs every other button is locked and one tap on the skip control ends the roulette, a second
// the blinking.
//
// An owned tile tells what its talent does while it is held, and while it has the key focus.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/routine/routine.hpp"
#include "engine/ui/button.hpp"
#include "game/config/player_config.hpp"
#include "ui/hud/screen_kit.hpp"
#include "ui/menu/menu_screen.hpp"

namespace vorlash {

class TalentsScreen : public MenuScreen {
 public:
  static constexpr int kTalents = kTalentSlots;
  // The roulette hops over these first tiles only.
  static constexpr int kRouletteTiles = 7;
  static constexpr float kAnimationSeconds = 4;
  static constexpr float kIndicationSeconds = 2;

  struct Tile {
    engine::Ref<engine::ui::Button> button;
    engine::ObjectRef not_owned_look, owned_look;
    engine::ObjectRef highlight;  // the roulette's mark
    hud::ShadowText level;
  };
  enum class AnimationPhase { Idle, Roulette, Indication };

  std::array<Tile, kTalents> talents{};
  // One per tile, blinked on the chosen tile once the roulette stops.
  std::array<engine::ObjectRef, kTalents> VisualIndicators{};
  int SelectedTalent = -1;
  hud::ShadowText cost_btn_text, PerkDescriptionText;
  engine::Ref<engine::ui::Button> UpgradeButton, SettingsButton, StartButton, BackButton;
  // The buttons elsewhere that open the shop (the top bar's purse); locked with the rest.
  std::vector<engine::Ref<engine::ui::Button>> shop_buttons;
  engine::ObjectRef upgrade_btn_icon, blocking_all;
  engine::Ref<engine::ui::Button> animation_skip;
  bool endAnimationPart1 = false, endAnimationPart2 = false;

  // Whether the gold buys the next talent (the main screen's hint arrow): the price charged.
  static bool can_purchase_talent();
  static int32_t talent_i_to_upgrade(int index) { return index; }

  // The upgrade button: buys the next talent, or opens the shop when the gold falls short.
  void try_to_purchase_talent();
  engine::Routine TalentUpgradeAnimation();
  // The skip control: the first tap ends the roulette, the second the blinking.
  void EndAnimation();

  AnimationPhase animation_phase() const { return phase_; }
  bool animating() const { return phase_ != AnimationPhase::Idle; }
  // The tile the roulette marks now, -1 when none.
  int highlighted_tile() const { return highlighted_; }
  // A talent not yet owned keeps its text to itself, so the labels stay empty for it; -1 clears.
  void describe(int tile);

  void update_menu() override;
  void show() override { show_immediately(); }
  void hide() override { object().set_active(false); }
  void update() override;
  void on_disable() override;

 private:
  void lock_buttons(bool locked);
  void mark(int tile, bool on);
  void finish_animation();
  AnimationPhase phase_ = AnimationPhase::Idle;
  int highlighted_ = -1;
  const engine::ui::Button* described_focus_ = nullptr;
};

class MainMenu;
TalentsScreen* build_talents_screen(engine::Transform* parent, MainMenu& menu);

}  // namespace vorlash
