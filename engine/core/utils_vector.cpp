/*
 * Stateless arithmetic for the vector helpers; the stepping functions return the target itself
 * once it is within reach, so repeated steps end exactly on it.
 */
#include <cmath>

#include "engine/core/utils.hpp"

namespace engine {

Vec3 Utils::rotate_vector(Vec3 v, float degrees) { return engine::rotate_z(v, degrees); }

float Utils::lerp(float a, float b, float t) { return a + (b - a) * t; }

Vec3 Utils::lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }

float Utils::map_into_range(float value, float min, float max, float target_min, float target_max) {
  float span = max - min;
  if (span == 0) return target_min;
  return (value - min) / span * (target_max - target_min) + target_min;
}

float Utils::move_towards(float current, float target, float max_delta) {
  if (std::fabs(target - current) <= max_delta) return target;
  return current + (target > current ? max_delta : -max_delta);
}

Vec3 Utils::move_towards(Vec3 current, Vec3 target, float max_delta) {
  Vec3 d = target - current;
  float len = std::sqrt(dot(d, d));
  // The zero test guards the division below. From the origin to (3, 4, 0) with max_delta 1, len is
  // 5 and the step is (0.6, 0.8, 0).
  if (len <= max_delta || len == 0) return target;
  return current + d * (max_delta / len);
}

}  // namespace engine
