#pragma once
// Decibel <-> linear gain. At or below kSilenceDb a gain is exactly 0, so a volume slider at its
// bottom really mutes instead of leaving a faint -80 dB whisper.
#include <cmath>

namespace engine {

constexpr float kSilenceDb = -80.f;
constexpr float kMaxDb = 20.f;

inline float db_to_gain(float db) {
  if (!(db > kSilenceDb)) return 0.f;  // also catches NaN
  return std::pow(10.f, db / 20.f);
}

inline float gain_to_db(float gain) {
  if (!(gain > 1e-4f)) return kSilenceDb;
  return 20.f * std::log10(gain);
}

}  // namespace engine
