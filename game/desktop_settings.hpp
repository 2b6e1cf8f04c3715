#pragma once
// The settings a desktop player expects beyond the game's two volumes (which live in the save):
// key bindings, how much the screen shakes and flashes, high-contrast shots, pickups and hazards,
// the interface's size, and the two service switches (sending play data, reminders), which the
// services read from the same file at their start. They are kept in settings.json in the data directory and written at
// once on every change. A file that cannot be read leaves the defaults, and one value that is
// wrong leaves that value's default; both are logged. Fullscreen is the window's own state, kept
// with its size and place (window.json).
#include <string>

#include "game/controls.hpp"

namespace vorlash {

enum class Intensity : int { Off = 0, Half = 1, Full = 2 };

struct DesktopSettings {
  static constexpr float kMinUiScale = 0.75f;
  static constexpr float kMaxUiScale = 1.5f;

  KeyBindings keys = KeyBindings::defaults();
  Intensity shake = Intensity::Full;
  Intensity flashes = Intensity::Full;
  bool high_contrast = false;
  float ui_scale = 1;
  bool analytics_upload = true;
  bool reminders = true;

  bool operator==(const DesktopSettings&) const = default;

  // The settings in force.
  static DesktopSettings& current();
  // Reads settings.json from the data directory into current() and applies it.
  static void load();
  // Applies current() and writes it; false (logged) when the file could not be written.
  static bool save();
  // Makes the game follow current(): bindings, effect strengths, interface size.
  static void apply();
  static std::string path();

  static std::string to_json(const DesktopSettings& settings);
  // Every value that reads; what does not is named in `problems` and keeps its default.
  static DesktopSettings from_json(const std::string& text, std::string& problems);
};

float intensity_scale(Intensity intensity);

}  // namespace vorlash
