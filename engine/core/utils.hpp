#pragma once
// Small helpers of the game code: a JSON text shortener and vector helpers.
#include <string>
#include <string_view>

#include "engine/core/math.hpp"

namespace engine {

struct Utils {
  // Cuts (does not round) every decimal fraction in a JSON text to at most two digits, and to one
  // when the second is 0: 0.333 -> 0.33, 0.105 -> 0.1, 0.05 -> 0.05, 0.003 -> 0.0. Works on the
  // text: every "." counts as a decimal point. Pieces shorter than two characters after a point
  // are handled (nothing is read past them). An exponent after the cut digits is kept, so
  // 1.5e-05 stays a small number instead of turning into 1.5.
  static std::string smaller_json_floating_point(std::string_view raw);

  // Vector helpers (utils_vector.cpp).
  // Rotates v about z by `degrees`, counter-clockwise.
  static Vec3 rotate_vector(Vec3 v, float degrees);
  static float lerp(float a, float b, float t);
  static Vec3 lerp(Vec3 a, Vec3 b, float t);
  // Linear and unclamped: min maps to target_min, max to target_max. A zero-width source range
  // gives target_min instead of a division by zero.
  static float map_into_range(float value, float min, float max, float target_min, float target_max);
  // Moves current toward target by at most max_delta, never past it.
  static float move_towards(float current, float target, float max_delta);
  static Vec3 move_towards(Vec3 current, Vec3 target, float max_delta);
};

}  // namespace engine
