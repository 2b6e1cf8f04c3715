/*
 * Draws every number from one shared generator, so each call moves the sequence on for all later
 * callers, and a replay needs the same seed and the same order of calls.
 */
#include "engine/core/random.hpp"

namespace engine {
namespace {

// xoshiro256** seeded through splitmix64: small, fast and the same on every platform.
struct Xoshiro {
  uint64_t s[4];
  uint64_t seed_value = 0;
  static uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
  void seed(uint64_t v) {
    seed_value = v;
    // Expands one word into four different ones; a state of all zeros would produce only zeros.
    for (auto& word : s) {
      v += 0x9e3779b97f4a7c15ULL;
      uint64_t z = v;
      z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
      z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
      word = z ^ (z >> 31);
    }
  }
  uint64_t next() {
    uint64_t result = rotl(s[1] * 5, 7) * 9, t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = rotl(s[3], 45);
    return result;
  }
};

Xoshiro& gen() {
  // Seeded with 1 on first use, so draws made before Random::seed are repeatable too.
  static Xoshiro g = [] {
    Xoshiro x;
    x.seed(1);
    return x;
  }();
  return g;
}

}  // namespace

void Random::seed(uint64_t seed) { gen().seed(seed); }
uint64_t Random::current_seed() { return gen().seed_value; }
uint64_t Random::bits() { return gen().next(); }

int Random::range(int min, int max) {
  if (max <= min) return min;
  // Widened to 64 bits because max - min can exceed an int. For range(-2, 3) the span is 5 and the
  // results run from -2 to 2.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
  return static_cast<int>(min + static_cast<int64_t>(gen().next() % span));
}

float Random::value() {
  // 24 bits over [0, 2^24] inclusive, so 1.0 is reachable.
  return static_cast<float>(gen().next() % ((1u << 24) + 1)) / static_cast<float>(1u << 24);
}

float Random::range(float min, float max) { return min + (max - min) * value(); }

}  // namespace engine
