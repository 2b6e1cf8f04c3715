#pragma once
// The static facade through which the game plays sound and music by name.
#include <cstdint>
#include <string>

#include "engine/core/math.hpp"

namespace engine {
class Transform;
}

namespace vorlash {

class AudioPlayer;

struct Audio {
  static inline AudioPlayer* audioPlayer = nullptr;
  // Fractions 0..1 applied when the player is created; the save loader overwrites them.
  static inline float MusicVolume = 0.8f;
  static inline float SFXVolume = 1.0f;

  static void Play(const std::string& clipName);
  static void PlayAtPosition(const std::string& clipName, engine::Vec3 position, engine::Transform* parent = nullptr);
  static void PlayMusic(const std::string& musicName);
  // The loop of a world (0 is the tutorial): "world_N_theme" when the table has one, else the
  // rooms' shared "gameplay_theme". Content adds a world's music without code.
  static std::string WorldTheme(int32_t world);
};

}  // namespace vorlash
