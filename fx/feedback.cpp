/*
 * Turns blows into held ticks and a fading camera swing. shake() stores only a strength and a
 * start time, and shake_offset() works out the swing from them on each call, so no per-frame
 * update is needed.
 */
#include "fx/feedback.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/time.hpp"

namespace vorlash {
namespace {

float left_of(float strength, double started) {
  float age = static_cast<float>(engine::Time::unscaled_time() - started);
  if (strength <= 0 || age >= Feedback::kShakeSeconds || age < 0) return 0;
  // The fade is quadratic: half way through, k = 0.5 leaves a quarter of the strength.
  float k = 1 - age / Feedback::kShakeSeconds;
  return strength * k * k;
}

}  // namespace

void Feedback::hit_stop(int ticks) {
  float s = std::clamp(std::isfinite(scale) ? scale : 1.f, 0.f, 1.f);
  engine::Time::hold_ticks(static_cast<int>(std::lround(static_cast<float>(ticks) * s)));
}

void Feedback::shake(float strength) {
  float s = std::clamp(std::isfinite(scale) ? scale : 1.f, 0.f, 1.f);
  float wanted = std::isfinite(strength) ? std::clamp(strength, 0.f, 2.f) * s : 0.f;
  // Compared with what is left now, so a weaker blow can take over once a strong shake has faded.
  if (wanted <= left_of(strength_, started_)) return;
  strength_ = wanted;
  started_ = engine::Time::unscaled_time();
}

engine::Vec2 Feedback::shake_offset() {
  float a = left_of(strength_, started_);
  if (a <= 0) return {};
  // Two unrelated fast swings, so the view trembles rather than slides; the game's random source
  // stays untouched.
  auto t = static_cast<float>(engine::Time::unscaled_time() - started_);
  return {a * std::sin(t * 71.f), a * 0.6f * std::sin(t * 53.f + 1.3f)};
}

void Feedback::reset() {
  strength_ = 0;
  scale = 1;
}

}  // namespace vorlash
