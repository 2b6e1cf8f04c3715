#pragma once
// The game's one random source, seeded once (--seed) so a run can be replayed exactly.
// Ranges follow the game's conventions: integer ranges exclude the top, float ranges include it.
#include <cstdint>

namespace engine {

class Random {
 public:
  static void seed(uint64_t seed);
  static uint64_t current_seed();
  // Uniform integer in [min, max); returns min when max <= min.
  static int range(int min, int max);
  // Uniform float in [min, max], both ends included.
  static float range(float min, float max);
  // Uniform float in [0, 1], both ends included.
  static float value();
  // Raw 64 random bits (GUIDs and the like).
  static uint64_t bits();
};

}  // namespace engine
