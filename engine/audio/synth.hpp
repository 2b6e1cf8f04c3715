#pragma once
// Procedural sound: clips are built at start-up from small recipes instead of sound files.
// A clip is a sum of oscillator layers; music is the same thing with the layers laid out by a
// note sequence (see synth_recipe.hpp for the JSON form). Rendering is deterministic: noise has
// its own seed and never draws from the game's random source.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.hpp"

namespace engine {

enum class Wave : uint8_t { Sine, Square, Triangle, Saw, Noise };

// Seconds for attack, decay and release; sustain is a level 0..1 held until the gate ends.
struct Envelope {
  float attack = 0.005f;
  float decay = 0.05f;
  float sustain = 0.7f;
  float release = 0.05f;
};

// One oscillator sounding from `start` for `duration` seconds (the gate) plus its release.
struct OscLayer {
  Wave wave = Wave::Sine;
  float freq = 440;       // Hz at the start; for noise, the sample-and-hold rate (0: white)
  float freq_end = 0;     // Hz reached at the end of the gate; 0 keeps `freq`
  bool exp_sweep = true;  // exponential sweeps sound even across octaves; linear is the other choice
  float duty = 0.5f;      // square wave high fraction
  float start = 0;
  float duration = 0.2f;
  float gain = 1;
  Envelope env;
  float vibrato_rate = 0;   // Hz
  float vibrato_depth = 0;  // semitones
  float lowpass = 0;        // cutoff in Hz of a two-pole smoothing filter; 0 is off
  uint32_t seed = 1;        // noise
};

struct ClipRecipe {
  std::vector<OscLayer> layers;
  float length = 0;        // seconds; 0 takes the end of the last layer's release
  bool wrap_tail = false;  // loops: sound past the end wraps to the start so the seam is inaudible
  float peak = 0.8f;       // normalised to this peak; 0 keeps the raw level
};

class Synth {
 public:
  static constexpr float kMaxClipSeconds = 60;

  // Renders a recipe (length capped at kMaxClipSeconds). Never null; may be silent.
  static AudioClipPtr render(const ClipRecipe& recipe, std::string name);
  // The clip render() would make, with its length but without its samples (see AudioClip).
  static AudioClipPtr silent(const ClipRecipe& recipe, std::string name);
  // One clip from a JSON clip recipe; null with an error logged when the text is malformed.
  static AudioClipPtr clip_from_json(std::string_view json_text, std::string name, bool loop = false);
};

}  // namespace engine
