// The only file that talks to SDL's audio.
#include "engine/audio/audio_device.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "engine/core/log.hpp"

namespace engine {
namespace {

// SDL calls this on its audio thread. A frame is two floats, 8 bytes, so a buffer of 1024 frames
// arrives as 8192 bytes.
void SDLCALL fill_stream(void* userdata, Uint8* stream, int bytes) {
  auto* mixer = static_cast<Mixer*>(userdata);
  size_t frames = static_cast<size_t>(bytes) / (2 * sizeof(float));
  mixer->mix(reinterpret_cast<float*>(stream), frames);
}

}  // namespace

bool AudioDevice::open(bool headless) {
  close();
  if (headless) {
    run_null("headless run");
    return false;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    run_null(SDL_GetError());
    return false;
  }
  subsystem_started_ = true;
  const char* driver = SDL_GetCurrentAudioDriver();
  // The dummy driver plays into the void on a wall-clock thread; null mode does that deterministically.
  if (!driver || std::string_view(driver) == "dummy") {
    close();
    run_null("dummy audio driver");
    return false;
  }
  SDL_AudioSpec want{};
  want.freq = AudioClip::kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;  // ~23 ms: low enough for shots to feel immediate
  want.callback = fill_stream;
  want.userdata = &mixer_;
  SDL_AudioSpec have{};
  // With no allowed changes (the last 0), SDL converts for the hardware itself, so the callback
  // keeps getting the float stereo layout that fill_stream() casts to.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    // Copied before close(), whose SDL calls could replace the error text.
    std::string reason = SDL_GetError();
    close();
    run_null(reason.c_str());
    return false;
  }
  Log::infof("AUDIO: device open ({}, {} Hz, {} frames per buffer)", driver, have.freq, have.samples);
  // SDL opens a device paused; the callback starts running from here.
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void AudioDevice::close() {
  if (device_ != 0) {
    // The device goes before its subsystem. Once this returns the callback no longer runs, so the
    // mixer is not used from the audio thread any more.
    SDL_CloseAudioDevice(device_);
    device_ = 0;
  }
  if (subsystem_started_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystem_started_ = false;
  }
}

void AudioDevice::run_null(const char* reason) {
  if (null_logged_) return;
  null_logged_ = true;
  Log::infof("AUDIO: no output device ({}); running silent", reason);
}

void AudioDevice::advance(double seconds) {
  // The negated comparison also turns away NaN.
  if (device_ != 0 || !(seconds > 0)) return;
  // The cap keeps the later conversion to size_t in range, even for infinity. At 1/144 s a step is
  // 306.25 frames: 306 are played and 0.25 is carried, so every fourth step plays 307.
  pending_frames_ += std::min(seconds, 3600.0) * AudioClip::kSampleRate;
  double whole = std::floor(pending_frames_);
  pending_frames_ -= whole;
  if (whole > 0) mixer_.advance(static_cast<size_t>(whole));
}

}  // namespace engine
