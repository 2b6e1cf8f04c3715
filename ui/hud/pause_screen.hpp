#pragma once
// The pause screen over the room: where the run stands (world and room), the perks collected so
// far on boxes coloured by rarity with their hint while an icon is touched or has the key focus,
// the two sound switches, resuming, and giving up the run (a life lost, nothing banked) once the
// player has said so twice: GIVE UP asks first ("Quit to Menu?"), with the focus on going on.
//
// The component sits on the always-active root of the in-run screens; show and hide switch the
// screen object under it, so its update still runs (keys, focus loss) while the screen is hidden.
#include <cstdint>
#include <vector>

#include "engine/scene/object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/time_stop.hpp"
#include "game/upgrade.hpp"
#include "ui/hud/screen_kit.hpp"

namespace vorlash {

class PauseScreen : public engine::Component {
 public:
  // Box colours by rarity.
  static constexpr engine::Color Box_gray = engine::Color{0.55f, 0.57f, 0.60f, 1};
  static constexpr engine::Color Box_blue = engine::Color{0.22f, 0.50f, 0.95f, 1};
  static constexpr engine::Color Box_purple = engine::Color{0.62f, 0.30f, 0.90f, 1};
  static constexpr engine::Color Box_yellow = engine::Color{0.98f, 0.78f, 0.20f, 1};
  static engine::Color box_color(Rarity rarity);

  struct PerkIcon {
    Upgrade upgrade = MORE_DAMAGE;
    engine::ui::Image* Icon = nullptr;
    engine::ObjectRef PerkInstance;
    int32_t perk_Count = 0;
    engine::ui::Text* Level_text = nullptr;
    engine::ui::Text* Level_text_shadow = nullptr;
    engine::ui::Button* button = nullptr;  // takes the key focus

    void SetCount(int32_t qt);
    void IncreaseCount() { SetCount(perk_Count + 1); }
    void RemoveIcon();
  };

  engine::ObjectRef screen;  // shown while paused
  hud::ShadowText World_text;
  hud::ShadowText Room_text;
  engine::ui::Text* PerkDescription_text = nullptr;
  engine::ui::Button* returnButton = nullptr;
  engine::ui::Button* resumeButton = nullptr;
  engine::ui::Button* settingsButton = nullptr;
  engine::ui::Button* sfxButton = nullptr;
  engine::ui::Button* musicButton = nullptr;
  // The question before giving up.
  engine::ObjectRef confirmPanel;
  hud::ShadowText confirmText;
  engine::ui::Button* quitToMenuButton = nullptr;
  engine::ui::Button* resumeGameButton = nullptr;
  engine::ObjectRef SFXButtonOff;
  engine::ObjectRef MusicButtonOff;
  engine::Transform* PerkLayoutGroup = nullptr;
  std::vector<PerkIcon> PerkIcons_list;

  bool is_shown() const;
  // Hidden during this tick (a key that resumed must not pause again in the same tick).
  bool hidden_this_tick() const;
  void show();
  void hide();
  void AddPerk(int32_t newupgrade, int32_t Qt);
  void on_return_to_menu_button_pressed();
  // GIVE UP: asks before the run is given up.
  void ask_to_give_up();
  void close_confirmation();
  bool confirming() const;
  void set_SFXVolume(float value);
  void set_MusicVolume(float value);
  // The volumes a switch turned back on restores (the last ones above 0).
  float sfx_on() const { return sfx_on_; }
  float music_on() const { return music_on_; }

  void update() override;
  void on_application_focus(bool focused) override;
  void on_application_pause(bool paused) override;

 private:
  void lay_out_icons();
  void show_hint(int32_t upgrade);
  void pause_on_leaving();
  TimeStop stop_;
  uint64_t shown_frame_ = 0;
  uint64_t hidden_frame_ = UINT64_MAX;
  bool gave_up_ = false;        // this showing's give-up already ran
  uint64_t confirm_frame_ = 0;  // the question came up in this tick
  int32_t hinted_by_focus_ = -1;
  // What a switch turned back on restores.
  float sfx_on_ = 1;
  float music_on_ = 0.8f;
};

// The HUD's pause: stops time and shows the pause screen, or hides it and lets time run again
// unless the level-up screen still holds the game.
void pause_game(bool pause);

// Builds the screen under `canvas` (hidden).
PauseScreen* build_pause_screen(engine::Transform* canvas);

}  // namespace vorlash
