/*
 * Registers itself as the player that Audio forwards to and keeps the music and effects volumes,
 * while its play calls make no sound.
 */
#include "audio/audio_player.hpp"

#include "audio/audio.hpp"
#include "engine/scene/world.hpp"

namespace vorlash {

void AudioPlayer::awake() {
  Audio::audioPlayer = this;
  // Volumes set in Audio before this player woke replace the member defaults here.
  SetMusicVolume(Audio::MusicVolume);
  SetSFXVolume(Audio::SFXVolume);
  engine::dont_destroy_on_load(&object());
}

void AudioPlayer::on_destroy() {
  // If another player has registered since, its pointer must stay.
  if (Audio::audioPlayer == this) Audio::audioPlayer = nullptr;
}

// Sound output arrives with the mixer; until then the player keeps the volumes the save needs.
void AudioPlayer::Play(const std::string&) {}
void AudioPlayer::PlayAtPosition(const std::string&, engine::Vec3, engine::Transform*) {}
void AudioPlayer::PlayMusic(const std::string&) {}
// Clamped to 0..1: 1.5 is kept as 1.
void AudioPlayer::SetMusicVolume(float value) { music_volume_ = value < 0 ? 0 : (value > 1 ? 1 : value); }
void AudioPlayer::SetSFXVolume(float value) { sfx_volume_ = value < 0 ? 0 : (value > 1 ? 1 : value); }
float AudioPlayer::GetMusicVolume() const { return music_volume_; }
float AudioPlayer::GetSFXVolume() const { return sfx_volume_; }

}  // namespace vorlash
