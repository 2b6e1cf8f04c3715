/*
 * Turns the player's settings into JSON and back, and pushes them into the parts of the game that
 * use them. Loading starts from the defaults, reads the file if there is one and then applies the
 * result; saving applies first and writes afterwards. Both work on the one record that current()
 * returns, while the two JSON functions touch neither that record nor the file.
 */
#include "game/desktop_settings.hpp"

#include <cmath>
#include <fstream>
#include <sstream>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/ui/canvas.hpp"
#include "fx/comfort.hpp"
#include "game/save/save_system.hpp"

namespace vorlash {
namespace {

using nlohmann::json;

// Indexed by the value of Intensity both when reading and when writing, so the order must stay
// Off, Half, Full.
constexpr const char* kIntensityNames[] = {"off", "half", "full"};
// Past this size a settings file is not ours; it is not read.
constexpr std::streamsize kMaxFileBytes = 64L * 1024;

std::optional<Intensity> intensity_from(const json& j) {
  // Asked first because taking a string from a JSON value of another type throws.
  if (!j.is_string()) return std::nullopt;
  for (int i = 0; i < 3; ++i)
    if (j.get<std::string>() == kIntensityNames[i]) return static_cast<Intensity>(i);
  return std::nullopt;
}

void note(std::string& problems, const std::string& what) {
  if (!problems.empty()) problems += "; ";
  problems += what;
}

// A faulty entry is noted and skipped, so that action keeps the keys it has in `out` while the
// other entries are still read. Entries come in the order of their names: if "drop" and "jump"
// both list W, drop takes it first, then jump takes it away and drop's slot is left empty.
void read_keys(const json& keys, KeyBindings& out, std::string& problems) {
  if (!keys.is_object()) return note(problems, "keys is not an object");
  for (const auto& [name, list] : keys.items()) {
    std::optional<Action> action = action_from_name(name);
    if (!action || !list.is_array()) {
      note(problems, fmt::format("keys: {} is not an action with a list of keys", name));
      continue;
    }
    KeyBindings::Slots slots{};
    size_t slot = 0;
    bool ok = true;
    for (const json& k : list) {
      std::optional<engine::Key> key = k.is_string() ? engine::key_from_name(k.get<std::string>()) : std::nullopt;
      // A null is a deliberate empty slot and keeps its place: ["A", null, "Left"] fills slots 0
      // and 2. A fourth entry, even a null one, refuses the whole list.
      if (slot >= kKeysPerAction || (!k.is_null() && (!key || is_reserved_key(*key)))) {
        ok = false;
        break;
      }
      slots[slot++] = key;
    }
    if (!ok) {
      note(problems, fmt::format("keys: {} holds a key the game does not bind", name));
      continue;
    }
    // Bound one by one, so a file naming one key twice still leaves every key one action.
    for (size_t i = 0; i < kKeysPerAction; ++i) out.clear(*action, i);
    // The slots were emptied beforehand, so bind has no old key to hand over: another action that
    // held the key loses it and gets nothing in return. A list naming W twice keeps it in the
    // later slot only.
    for (size_t i = 0; i < kKeysPerAction; ++i)
      if (slots[i]) out.bind(*action, i, *slots[i]);
  }
}

}  // namespace

float intensity_scale(Intensity intensity) {
  switch (intensity) {
    case Intensity::Off: return 0;
    case Intensity::Half: return 0.5f;
    default: return 1;
  }
}

DesktopSettings& DesktopSettings::current() {
  static DesktopSettings settings;
  return settings;
}

// An empty path means there is no file to use; load and save both test for it.
std::string DesktopSettings::path() { return saving_enabled() ? save_directory() + "/settings.json" : std::string(); }

std::string DesktopSettings::to_json(const DesktopSettings& s) {
  json keys = json::object();
  for (size_t a = 0; a < kActionCount; ++a) {
    json list = json::array();
    // Empty slots are written as null so that the keys after them return to the same slots when
    // read.
    for (const auto& k : s.keys.keys[a]) list.push_back(k ? json(std::string(engine::key_name(*k))) : json(nullptr));
    keys[std::string(action_name(static_cast<Action>(a)))] = list;
  }
  json j = {{"keys", keys},
            {"shake", kIntensityNames[static_cast<int>(s.shake)]},
            {"flashes", kIntensityNames[static_cast<int>(s.flashes)]},
            {"high_contrast", s.high_contrast},
            {"ui_scale", s.ui_scale},
            {"analytics_upload", s.analytics_upload},
            {"reminders", s.reminders}};
  return j.dump(2) + "\n";
}

DesktopSettings DesktopSettings::from_json(const std::string& text, std::string& problems) {
  DesktopSettings s;
  // With exceptions turned off, broken text gives a discarded value, which is not an object, so it
  // leaves by the same exit as valid JSON of another kind.
  json j = json::parse(text, nullptr, false);
  if (!j.is_object()) {
    note(problems, "not a JSON object");
    return s;
  }
  if (j.contains("keys")) read_keys(j["keys"], s.keys, problems);
  // The pairs point into `s`, so a good value lands straight in its field. A name the file lacks
  // is no problem and silently keeps its default.
  for (auto [name, field] : {std::pair{"shake", &s.shake}, std::pair{"flashes", &s.flashes}}) {
    if (!j.contains(name)) continue;
    if (std::optional<Intensity> v = intensity_from(j[name]))
      *field = *v;
    else
      note(problems, fmt::format("{} is not off, half or full", name));
  }
  for (auto [name, field] :
       {std::pair{"high_contrast", &s.high_contrast}, std::pair{"analytics_upload", &s.analytics_upload},
        std::pair{"reminders", &s.reminders}}) {
    if (!j.contains(name)) continue;
    if (j[name].is_boolean())
      *field = j[name].get<bool>();
    else
      note(problems, fmt::format("{} is not true or false", name));
  }
  if (j.contains("ui_scale")) {
    const json& v = j["ui_scale"];
    // Anything but a number becomes NAN and fails the test below. A number outside the range is
    // refused, not clamped: 1.5 is taken, while 2 leaves the scale at 1.
    float scale = v.is_number() ? v.get<float>() : NAN;
    if (std::isfinite(scale) && scale >= kMinUiScale && scale <= kMaxUiScale)
      s.ui_scale = scale;
    else
      note(problems, fmt::format("ui_scale is not a number from {} to {}", kMinUiScale, kMaxUiScale));
  }
  return s;
}

void DesktopSettings::load() {
  DesktopSettings& s = current();
  // Starting afresh keeps values of an earlier load from surviving where the file does not name
  // them.
  s = DesktopSettings{};
  const std::string file = path();
  if (!file.empty()) {
    std::ifstream in(file, std::ios::binary);
    if (in) {
      std::string text(static_cast<size_t>(kMaxFileBytes) + 1, '\0');
      // One byte more than the limit is asked for, so that a file of exactly 65536 bytes is read,
      // while a longer one yields 65537 and is refused. A short file ends the read early, and
      // gcount then tells its true length.
      in.read(text.data(), kMaxFileBytes + 1);
      text.resize(static_cast<size_t>(in.gcount()));
      std::string problems;
      if (static_cast<std::streamsize>(text.size()) > kMaxFileBytes)
        problems = "larger than a settings file can be";
      else
        s = from_json(text, problems);
      if (!problems.empty()) engine::Log::errorf("SETTINGS: [{}] {}; the rest is kept", file, problems);
    }
  }
  // Runs without a file too, so that the defaults take effect.
  apply();
}

// Applying comes first, so a change takes effect in this session even when the write fails or
// saving is off. With saving off there is no path, and it returns false without logging.
bool DesktopSettings::save() {
  apply();
  const std::string file = path();
  if (file.empty()) return false;
  std::string text = to_json(current());
  std::string error;
  if (!write_file_atomically(file, std::vector<uint8_t>(text.begin(), text.end()), error)) {
    engine::Log::errorf("SETTINGS: [{}] Could not write: {}", file, error);
    return false;
  }
  return true;
}

// The values are copied out, so editing current() changes nothing in play until this or save()
// runs.
void DesktopSettings::apply() {
  const DesktopSettings& s = current();
  Controls::bindings = s.keys;
  Comfort::shake = intensity_scale(s.shake);
  Comfort::flashes = intensity_scale(s.flashes);
  Comfort::high_contrast = s.high_contrast;
  engine::ui::Canvas::set_interface_scale(s.ui_scale);
}

}  // namespace vorlash
