#pragma once
// Sets of intervals on a line, kept as (begin, end) pairs in ascending order.
#include <utility>
#include <vector>

namespace engine {

using Intervals = std::vector<std::pair<float, float>>;

// Cuts [a, b] out of every interval of `spans`.
inline void subtract_interval(Intervals& spans, float a, float b) {
  Intervals out;
  out.reserve(spans.size() + 1);
  for (auto [s0, s1] : spans) {
    if (b <= s0 || a >= s1) {
      out.push_back({s0, s1});
      continue;
    }
    if (a > s0) out.push_back({s0, a});
    if (b < s1) out.push_back({b, s1});
  }
  spans = std::move(out);
}

}  // namespace engine
