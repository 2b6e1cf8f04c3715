/*
 * Turns a name into a mixer voice: the table entry gives the clips, group, volume and loop flag,
 * and a VoiceParams carries them to the mixer. Positional sounds and music also hold a slot in
 * poolAudioSources, which update() frees by game time. awake() registers the player with Audio, so
 * calls through that facade have no effect before it. The per-entry vectors are indexed by an
 * entry's place in the table and must be replaced together with it.
 */
#include "fx/audio_player.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/platform/engine.hpp"
#include "engine/scene/world.hpp"
#include "engine/view/camera.hpp"
#include "fx/audio.hpp"

namespace vorlash {
namespace {

constexpr float kSilentDb = -80;

double now() { return engine::Time::time(); }

}  // namespace

void AudioPlayer::awake() {
  Audio::audioPlayer = this;
  engine::Engine* e = engine::Engine::current();
  // A mixer set beforehand is kept. The choice comes before the volume calls below, which write
  // into it.
  if (!Mixer && e) Mixer = &e->mixer();
  // Nobody hears a run without an output device: its clips keep their lengths, unsynthesised.
  set_table(engine::SoundTable::load_default(!e || e->has_audio_output()));
  poolAudioSources.reserve(32);
  SetMusicVolume(Audio::MusicVolume);
  SetSFXVolume(Audio::SFXVolume);
  engine::dont_destroy_on_load(&object());
}

void AudioPlayer::on_destroy() {
  // The check leaves the pointer alone when another player has registered since.
  if (Audio::audioPlayer == this) Audio::audioPlayer = nullptr;
}

void AudioPlayer::set_table(engine::SoundTable table) {
  table_ = std::move(table);
  // A time this far back lets the first call pass the repeat interval, even at game time 0.
  last_time_played_.assign(table_.entries().size(), -1e9);
  times_played_.assign(table_.entries().size(), 0);
}

void AudioPlayer::update() {
  // Sources whose clip has played are free again; positions are heard from the camera.
  const double t = now();
  for (PoolAudioSource& s : poolAudioSources)
    if (s.InUse && t >= s.release_at) {
      s.InUse = false;
      if (Mixer) Mixer->stop(s.audioSource);
    }
  if (Mixer)
    if (engine::Camera* cam = engine::Camera::main()) {
      engine::Vec3 p = cam->transform().position();
      Mixer->set_listener({p.x, p.y - 10, 0});  // the rig looks at y - 10
    }
}

const engine::SoundEntry* AudioPlayer::entry(const std::string& name) const {
  const engine::SoundEntry* e = table_.find(name);
  if (!e) engine::Log::errorf("No clip found with name: {}", name);
  return e;
}

const engine::AudioClipPtr& AudioPlayer::pick(const engine::SoundEntry& e) {
  if (e.clips.size() == 1) return e.clips.front();
  // The low bits of a step like this repeat after short cycles, so the index is taken from above
  // the lowest eight.
  pick_state_ = pick_state_ * 1664525u + 1013904223u;
  return e.clips[(pick_state_ >> 8) % e.clips.size()];
}

engine::VoiceParams AudioPlayer::params(const engine::SoundEntry& e, engine::Vec3 at) const {
  engine::VoiceParams p;
  p.group = e.group;
  p.volume = e.volume;
  p.loop = e.loop;
  p.spatial = !e.is_2d;
  p.position = at;
  p.min_distance = kMinDistance;
  return p;
}

PoolAudioSource& AudioPlayer::free_source() {
  for (PoolAudioSource& s : poolAudioSources)
    if (!s.InUse) return s;
  // Growing the vector can move its elements, so a reference to a slot must not be kept across
  // another call.
  return poolAudioSources.emplace_back();  // the pool never shrinks
}

void AudioPlayer::Play(const std::string& name) {
  const engine::SoundEntry* e = entry(name);
  if (!e || !Mixer) return;
  engine::VoiceParams p = params(*e, {});
  // Overrides the entry's own setting: a sound played without a position is heard flat. The voice
  // id is not kept, so no slot tracks it.
  p.spatial = false;
  Mixer->play(pick(*e), p);
  ++plays_;
  // The entry lies inside the table's vector, so the pointer difference is its index.
  ++times_played_[static_cast<size_t>(e - table_.entries().data())];
}

int32_t AudioPlayer::times_played(const std::string& name) const {
  const engine::SoundEntry* e = entry(name);
  return e ? times_played_[static_cast<size_t>(e - table_.entries().data())] : 0;
}

void AudioPlayer::PlayAtPosition(const std::string& name, engine::Vec3 worldPosition, engine::Transform* /*parent*/) {
  const engine::SoundEntry* e = entry(name);
  if (!e) return;
  double& last = last_time_played_[static_cast<size_t>(e - table_.entries().data())];
  const double t = now();
  if (t - last < e->min_time_between_call) return;
  // Noted before the mixer check, so the repeat interval also holds without a mixer.
  last = t;
  if (!Mixer) return;
  const engine::AudioClipPtr& clip = pick(*e);
  PoolAudioSource& s = free_source();
  s.audioSource = Mixer->play(clip, params(*e, worldPosition));
  s.InUse = true;
  // A 1.5 s clip started at t = 10 is released at 11.5; a loop gets a time that play does not
  // reach.
  s.ResetPoolObject(e->loop ? 1e300 : t + (clip ? clip->length_seconds() : 0));
  ++plays_;
  ++times_played_[static_cast<size_t>(e - table_.entries().data())];
}

void AudioPlayer::PlayMusic(const std::string& name) {
  const engine::SoundEntry* e = entry(name);
  if (!e || !Mixer) return;
  if (poolAudioSources.empty()) poolAudioSources.emplace_back();
  PoolAudioSource& s = poolAudioSources.front();
  // Ends the voice in slot 0 first, since its id is about to be overwritten and could not be
  // stopped afterwards.
  Mixer->stop(s.audioSource);
  const engine::AudioClipPtr& clip = pick(*e);
  s.audioSource = Mixer->play(clip, params(*e, {}));
  s.InUse = true;
  s.ResetPoolObject(e->loop ? 1e300 : now() + (clip ? clip->length_seconds() : 0));
  music_ = name;
  ++plays_;
}

void AudioPlayer::SetMixerVolume(std::string_view exposedName, float volumePercentage) {
  float db = 0;
  if (!Mixer || !Mixer->get_parameter(exposedName, db)) {
    engine::Log::errorf("Audio mixer parameter {} was not found", exposedName);
    return;
  }
  // For example 0.75 gives -80 * 0.25 = -20 dB, and GetMixerVolume turns -20 back into 60 / 80 =
  // 0.75.
  Mixer->set_parameter(exposedName, kSilentDb * (1 - std::clamp(volumePercentage, 0.f, 1.f)));
}

float AudioPlayer::GetMixerVolume(std::string_view exposedName) const {
  float db = 0;
  if (!Mixer || !Mixer->get_parameter(exposedName, db)) return 0;
  return std::clamp((db - kSilentDb) / -kSilentDb, 0.f, 1.f);
}

void AudioPlayer::SetMusicVolume(float value) {
  // Kept even when a mixer exists, but the getter reads it only without one.
  music_volume_ = std::clamp(value, 0.f, 1.f);
  if (Mixer) SetMixerVolume("music_vol", value);
}
void AudioPlayer::SetSFXVolume(float value) {
  sfx_volume_ = std::clamp(value, 0.f, 1.f);
  if (Mixer) SetMixerVolume("sfx_vol", value);
}
float AudioPlayer::GetMusicVolume() const { return Mixer ? GetMixerVolume("music_vol") : music_volume_; }
float AudioPlayer::GetSFXVolume() const { return Mixer ? GetMixerVolume("sfx_vol") : sfx_volume_; }

}  // namespace vorlash
