#pragma once
// The in-run screens (pause, revive, power bar) on one canvas that lives for the whole process
// above the HUD; the room and the hero reach them through the screen bindings. The screens show
// themselves only while a hero is in play.
#include "engine/scene/object.hpp"
#include "engine/ui/button.hpp"

namespace vorlash {

class PauseScreen;
class ReviveScreen;
class PowerMenu;
class SettingsScreen;

struct RunScreens {
  static constexpr int kSortOrder = 500;  // over the HUD, under the loading screen

  static PauseScreen* pause_screen() { return pause_.get(); }
  static ReviveScreen* revive_screen() { return revive_.get(); }
  static PowerMenu* power_menu() { return powers_.get(); }
  // The settings, opened from the pause screen.
  static SettingsScreen* settings_screen() { return settings_.get(); }
  static bool settings_open();
  static bool revive_screen_open();
  static bool pause_open();
  // The button that has the key and gamepad focus, or null.
  static engine::ui::Button* key_focus();

  // No pause has been asked for in a run since the screens were made: the next one is the pause
  // of a resumed run, which may find a death noted before the game was left.
  static inline bool first_pause = true;

  static inline engine::Ref<PauseScreen> pause_;
  static inline engine::Ref<ReviveScreen> revive_;
  static inline engine::Ref<PowerMenu> powers_;
  static inline engine::Ref<SettingsScreen> settings_;
};

// Builds the screens' canvas (kept across scene loads). Once per process.
engine::Object* create_run_screens();

}  // namespace vorlash
