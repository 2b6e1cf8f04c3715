/*
 * Passes requests for sounds and music by name to the registered AudioPlayer, and drops them when
 * there is none or the name is empty.
 */
#include "audio/audio.hpp"

#include "audio/audio_player.hpp"

namespace vorlash {

void Audio::Play(const std::string& clipName) {
  if (audioPlayer && !clipName.empty()) audioPlayer->Play(clipName);
}
void Audio::PlayAtPosition(const std::string& clipName, engine::Vec3 position, engine::Transform* parent) {
  if (audioPlayer && !clipName.empty()) audioPlayer->PlayAtPosition(clipName, position, parent);
}
void Audio::PlayMusic(const std::string& musicName) {
  if (audioPlayer && !musicName.empty()) audioPlayer->PlayMusic(musicName);
}

}  // namespace vorlash
