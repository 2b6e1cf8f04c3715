#pragma once
// The one persistent audio player: sounds and music by name through the engine's mixer.
#include <string>

#include "engine/scene/object.hpp"

namespace vorlash {

class AudioPlayer : public engine::Component {
 public:
  void awake() override;
  void on_destroy() override;

  void Play(const std::string& name);
  void PlayAtPosition(const std::string& name, engine::Vec3 worldPosition, engine::Transform* parent);
  void PlayMusic(const std::string& name);
  void SetMusicVolume(float value);
  void SetSFXVolume(float value);
  float GetMusicVolume() const;
  float GetSFXVolume() const;

 private:
  float music_volume_ = 0.8f;
  float sfx_volume_ = 1.0f;
};

}  // namespace vorlash
