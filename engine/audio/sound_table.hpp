#pragma once
// The game's sounds by name: synthesised clips plus how the game plays them (volume, loop,
// 2D or positioned, repeat interval, output group). Built once at start-up from a JSON text:
//   { "sounds": { "<name>": { "group": "sfx|music", "volume": 1, "loop": false, "2d": true,
//                             "min_time_between_call": 0, "clip": {...} or "clips": [{...}] } } }
// with clips in the recipe form of synth_recipe.hpp. A malformed sound is logged and left out;
// the rest of the table still loads.
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/mixer_group.hpp"

namespace engine {

struct SoundEntry {
  std::string name;
  std::vector<AudioClipPtr> clips;  // interchangeable takes; never empty in a loaded table
  float volume = 1;
  bool loop = false;
  bool is_2d = true;                // plays without spatial placement
  float min_time_between_call = 0;  // seconds of game time between positional plays
  MixerGroup group = MixerGroup::Sfx;
};

class SoundTable {
 public:
  static constexpr const char* kDefaultPath = "content/audio/sounds.json";

  // `source` names the text in log lines. Without `with_samples` the clips keep their lengths
  // but are not synthesised: for a mixer that is never heard.
  static SoundTable from_json(std::string_view text, std::string_view source = "sounds", bool with_samples = true);
  // The game's table, embedded from content/audio/sounds.json.
  static SoundTable load_default(bool with_samples = true);

  const SoundEntry* find(std::string_view name) const;
  const std::vector<SoundEntry>& entries() const { return entries_; }
  // Wall-clock seconds the synthesis took (start-up cost, for the log and benchmarks).
  double build_seconds() const { return build_seconds_; }

 private:
  std::vector<SoundEntry> entries_;
  double build_seconds_ = 0;
};

}  // namespace engine
