#pragma once
// The one persistent audio player: sounds and music by name through the engine's mixer. The
// sound table is synthesised once when the player is made. Positional sounds take a pooled
// source (a mixer voice) that frees itself when its clip has played; music always takes slot 0.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/mixer.hpp"
#include "engine/audio/sound_table.hpp"
#include "engine/scene/object.hpp"

namespace vorlash {

struct PoolAudioSource {
  engine::VoiceId audioSource;
  bool InUse = false;
  double release_at = 0;  // game time; a looping sound never releases itself

  void ResetPoolObject(double time) { release_at = time; }
};

class AudioPlayer : public engine::Component {
 public:
  static constexpr float kMinDistance = 4;

  // The mixer it plays through; by default the running engine's. Tests may set their own.
  engine::Mixer* Mixer = nullptr;
  std::vector<PoolAudioSource> poolAudioSources;

  void awake() override;
  void update() override;
  void on_destroy() override;

  void Play(const std::string& name);
  void PlayAtPosition(const std::string& name, engine::Vec3 worldPosition, engine::Transform* parent);
  void PlayMusic(const std::string& name);
  void SetMusicVolume(float value);
  void SetSFXVolume(float value);
  float GetMusicVolume() const;
  float GetSFXVolume() const;
  // `volumePercentage` 0..1 maps linearly onto -80..0 dB.
  void SetMixerVolume(std::string_view exposedName, float volumePercentage);
  float GetMixerVolume(std::string_view exposedName) const;

  // Replaces the table (tests use small ones); the default comes from the embedded content.
  void set_table(engine::SoundTable table);
  const engine::SoundTable& table() const { return table_; }
  // Sounds started, for the run report and tests.
  int32_t plays() const { return plays_; }
  // The name of the music started last; empty before any.
  const std::string& music() const { return music_; }
  // How often the named sound has started (0 for a name the table lacks).
  int32_t times_played(const std::string& name) const;

 private:
  const engine::SoundEntry* entry(const std::string& name) const;
  const engine::AudioClipPtr& pick(const engine::SoundEntry& e);
  PoolAudioSource& free_source();
  engine::VoiceParams params(const engine::SoundEntry& e, engine::Vec3 at) const;

  engine::SoundTable table_;
  std::vector<double> last_time_played_;  // per table entry, for the repeat interval
  std::vector<int32_t> times_played_;     // per table entry
  float music_volume_ = 0.8f;             // what is set when there is no mixer
  float sfx_volume_ = 1.0f;
  uint32_t pick_state_ = 0x9e3779b9u;  // its own picks: sound must not move the game's random source
  int32_t plays_ = 0;
  std::string music_;
};

}  // namespace vorlash
