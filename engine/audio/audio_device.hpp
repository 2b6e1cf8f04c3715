#pragma once
// The sound output: an SDL2 device whose callback pulls from the Mixer (float32 stereo at
// AudioClip::kSampleRate). Without a device (headless, no sound card, the "dummy" driver) it
// runs null: nothing is heard and advance() moves the voices on with game time, so sounds
// still end by themselves and the mixer's pool frees up the same way.
#include <cstdint>

#include "engine/audio/mixer.hpp"

namespace engine {

class AudioDevice {
 public:
  explicit AudioDevice(Mixer& mixer) : mixer_(mixer) {}
  ~AudioDevice() { close(); }
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  // Opens the default output, or runs null when that fails (logged once). A headless run never
  // touches SDL's audio at all. True when a real device plays.
  bool open(bool headless = false);
  void close();
  bool has_device() const { return device_ != 0; }

  // Null mode only: moves the voices on by `seconds` (fractions of a frame carry over).
  // With a device the callback keeps time and this does nothing.
  void advance(double seconds);

 private:
  void run_null(const char* reason);

  Mixer& mixer_;
  uint32_t device_ = 0;
  bool subsystem_started_ = false;
  bool null_logged_ = false;
  double pending_frames_ = 0;
};

}  // namespace engine
