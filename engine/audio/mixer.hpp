#pragma once
// The software mixer: a fixed pool of voices summed into a stereo float stream, with output
// groups whose gains come from named decibel parameters (what the settings sliders move).
//
// Threads: mix() runs on the audio thread, everything else on the main thread. One mutex guards
// the whole state; the main thread holds it only for a few field writes, mix() for one buffer.
// mix() and advance() never allocate and never free a clip (finished voices keep their clip
// reference until the main thread reuses or stops the slot).
//
// Units: volumes are linear factors, parameters are decibels (kSilenceDb and below is silence),
// positions and distances are world units, time is frames at AudioClip::kSampleRate.
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/mixer_group.hpp"
#include "engine/core/math.hpp"

namespace engine {

// A handle on a voice. The generation changes every time the slot is reused, so a handle kept
// after its sound ended (or was stolen) is recognised as stale instead of steering a new sound.
struct VoiceId {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0: no voice
  bool valid() const { return generation != 0; }
  bool operator==(const VoiceId&) const = default;
};

struct VoiceParams {
  MixerGroup group = MixerGroup::Sfx;
  float volume = 1;  // linear, clamped to [0, 4]
  bool loop = false;
  float pan = 0;  // -1 left .. 1 right; used when not spatial
  bool spatial = false;
  Vec3 position{};         // world position, used when spatial
  float min_distance = 4;  // no attenuation up to this distance from the listener
};

struct MixerSettings {
  int voice_count = 32;
  float pan_width = 15;  // x offset from the listener that pans a spatial voice fully aside
  float rolloff = 0.5f;  // gain = min / (min + rolloff * (distance - min)) beyond min_distance
};

class Mixer {
 public:
  // Exposes "master_vol", "music_vol" and "sfx_vol" at 0 dB on their groups.
  explicit Mixer(MixerSettings settings = {});
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  // A new named parameter on `group`. A group's gain is the sum of its parameters in dB, and
  // any one of them at kSilenceDb mutes the group. False when the name is taken or empty.
  bool expose_parameter(std::string_view name, MixerGroup group, float initial_db = 0);
  // Sets a parameter, clamped to [kSilenceDb, kMaxDb]. False (nothing changes) for an unknown
  // name or a NaN value.
  bool set_parameter(std::string_view name, float db);
  // False (db untouched) for an unknown name.
  bool get_parameter(std::string_view name, float& db) const;
  // The linear gain of a group, its parameters summed (before master for Music and Sfx).
  float group_gain(MixerGroup group) const;

  // Starts a clip. When every voice is busy the oldest one-shot is stolen; when all are loops,
  // or the clip is null or empty, nothing plays and the id is invalid.
  VoiceId play(AudioClipPtr clip, const VoiceParams& params);
  // False when the id is stale or the voice already ended.
  bool stop(VoiceId id);
  void stop_all();
  bool is_playing(VoiceId id) const;
  // Moves a spatial voice; false for a stale id or a non-finite position.
  bool set_position(VoiceId id, Vec3 position);
  bool set_volume(VoiceId id, float volume);
  // Seconds played so far (wrapping for loops), or -1 for a stale id.
  double voice_time(VoiceId id) const;

  void set_listener(Vec3 position);
  Vec3 listener() const;

  int voice_count() const { return static_cast<int>(voices_.size()); }
  int playing_count() const;

  // Writes `frames` interleaved stereo frames (left, right) to out. Real-time safe.
  void mix(float* stereo_out, size_t frames);
  // Moves every voice on by `frames` without producing sound (a run with no device).
  void advance(size_t frames);

 private:
  enum class VoiceState : uint8_t { Free, Playing, Finished };
  struct Voice {
    AudioClipPtr keep;  // owned reference; only the main thread replaces or drops it
    const AudioClip* clip = nullptr;
    size_t cursor = 0;
    VoiceParams params;
    uint32_t generation = 1;
    VoiceState state = VoiceState::Free;
    bool fresh = true;  // first buffer starts at its target gain instead of ramping from 0
    float gain_left = 0, gain_right = 0;
    uint64_t started = 0;
  };
  struct Parameter {
    std::string name;
    MixerGroup group;
    float db;
  };

  Voice* live_voice(VoiceId id);
  const Voice* live_voice(VoiceId id) const;
  int pick_slot() const;
  void update_group_gains();
  void target_gains(const Voice& v, float& left, float& right) const;
  void mix_voice(Voice& v, float* out, size_t frames);

  MixerSettings settings_;
  mutable std::mutex mutex_;
  std::vector<Voice> voices_;
  std::vector<Parameter> parameters_;
  float group_gains_[kMixerGroupCount] = {1, 1, 1};
  Vec3 listener_{};
  uint64_t play_counter_ = 0;
};

}  // namespace engine
