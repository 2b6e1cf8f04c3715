#pragma once
// A piecewise-linear animation curve: keys (time, value) in ascending time; evaluation clamps to
// the first and last key. Curves are set up once, so evaluation allocates nothing.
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

 private:
  std::vector<Key> keys_;
};

}  // namespace engine
