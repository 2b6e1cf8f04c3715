#pragma once
// The settings screen, from the main menu and from the pause screen: the sound and music switches
// with their volumes, fullscreen, the interface size, how much the screen shakes and flashes,
// high-contrast shots, pickups and hazards, the keys of every action, the terms and privacy links
// and the game's version. Every change takes effect and is written at once: the volumes to the
// save, the rest to the settings file.
//
// A key is rebound by pressing its button and then the new key: Escape (or the pad's B, or a
// press elsewhere) keeps the old one, Backspace empties the slot.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/scene/object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/slider.hpp"
#include "game/controls.hpp"
#include "ui/hud/screen_kit.hpp"
#include "ui/menu/menu_screen.hpp"

namespace vorlash {

class SettingsScreen : public MenuScreen {
 public:
  // The application's version, as the program names it ("1.4.2", "2.0 (17)").
  static inline const std::string kTermsOfServiceLink = "https://quenmoor.example/vorlash/terms";
  static inline const std::string kPrivacyPolicyLink = "https://quenmoor.example/vorlash/privacy";
  // "1.4" for "1.4.2": the part before any "(", without its last dotted part.
  static std::string version_label(const std::string& version);

  hud::ShadowText version;
  engine::ObjectRef SFXButtonOff, MusicButtonOff;
  engine::Ref<engine::ui::Slider> sfx_slider, music_slider;
  engine::Ref<engine::ui::Button> sfx_button, music_button;
  engine::Ref<engine::ui::Button> fullscreen_button, shake_button, flashes_button, contrast_button;
  engine::Ref<engine::ui::Button> play_data_button, reminders_button;
  engine::Ref<engine::ui::Button> smaller_button, larger_button, reset_keys_button, back_button;
  hud::ShadowText ui_scale_value;
  std::array<std::array<engine::Ref<engine::ui::Button>, kKeysPerAction>, kActionCount> key_buttons{};
  // What the back button and Escape do here (the menu goes back a screen, the pause screen shows
  // itself again).
  std::function<void()> on_back;
  // Escape and the pad's B call on_back (where no menu controller goes back for it).
  bool handles_escape = false;

  void update_menu() override;
  void show() override { show_immediately(); }
  void hide() override;
  void set_SFXVolume(float value);
  void set_MusicVolume(float value);
  void on_enable() override;
  void update() override;

  // The switches: off, or back to the last volume above 0.
  void toggle_sfx();
  void toggle_music();
  void toggle_fullscreen();
  void cycle_shake();
  void cycle_flashes();
  void toggle_contrast();
  // The services' switches: written with the rest and thrown at once.
  void toggle_play_data();
  void toggle_reminders();
  void step_ui_scale(int steps);
  void reset_keys();
  // Waits for the next key to bind to `slot` of `action`.
  void capture_key(Action action, size_t slot);
  void cancel_capture();
  // Waiting for a key now or in this tick (the key that ended the wait is no one else's).
  bool is_capturing_key() const;
  // Closed during this tick (the Escape that closed it is no one else's).
  bool hidden_this_tick() const;
  std::optional<std::pair<Action, size_t>> capturing() const { return capture_; }

 private:
  void refresh_captions();
  void write_settings();
  std::optional<std::pair<Action, size_t>> capture_;
  uint64_t capture_frame_ = 0;  // the tick the wait began or ended
  uint64_t hidden_frame_ = UINT64_MAX;
  float sfx_on_ = 1, music_on_ = 0.8f;
};

// Builds the screen under `parent` (hidden). `on_quit` adds a button that quits the game;
// `own_backdrop` lays an opaque panel behind it (over a paused room).
SettingsScreen* build_settings_screen(engine::Transform* parent, std::function<void()> on_back,
                                      std::function<void()> on_quit, bool own_backdrop = false);

}  // namespace vorlash
