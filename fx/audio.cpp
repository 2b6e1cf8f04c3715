/*
 * Passes sounds and music by name to the registered AudioPlayer; with no player, or an empty name,
 * a play call does nothing.
 */
#include "fx/audio.hpp"

#include "fx/audio_player.hpp"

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
// Looks in the table directly, so a world without its own theme falls back without the error
// AudioPlayer logs for unknown names.
std::string Audio::WorldTheme(int32_t world) {
  std::string name = "world_" + std::to_string(world) + "_theme";
  if (audioPlayer && audioPlayer->table().find(name)) return name;
  return "gameplay_theme";
}

}  // namespace vorlash
