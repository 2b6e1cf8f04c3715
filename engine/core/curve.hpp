#pragma once
// A piecewise-linear animation curve: keys (time, value) in ascending time; evaluation clamps to
// the first and last key. Curves are set up once, so evaluation allocates nothing.
#include <cstddef>
#include <initializer_list>
#include <vector>

namespace engine {

class Curve {
 public:
  struct Key {
    float time;
    float value;
  };
  Curve() = default;
  Curve(std::initializer_list<Key> keys) : keys_(keys) {}

  float evaluate(float t) const {
    if (keys_.empty()) return 0;
    if (t <= keys_.front().time) return keys_.front().value;
    for (size_t i = 1; i < keys_.size(); ++i) {
      const Key& a = keys_[i - 1];
      const Key& b = keys_[i];
      if (t <= b.time)
        return b.time > a.time ? a.value + (b.value - a.value) * (t - a.time) / (b.time - a.time) : b.value;
    }
    return keys_.back().value;
  }
  const std::vector<Key>& keys() const { return keys_; }

  // From (0, 0) to (1, 1) in a straight line.
  static Curve linear() { return {{0, 0}, {1, 1}}; }
  // From (0, 0) to (1, 1), slow at both ends (smoothstep, in eight pieces).
  static Curve ease_in_out() {
    Curve c;
    for (int i = 0; i <= 8; ++i) {
      float t = static_cast<float>(i) / 8;
      c.keys_.push_back({t, t * t * (3 - 2 * t)});
    }
    return c;
  }

 private:
  std::vector<Key> keys_;
};

}  // namespace engine
