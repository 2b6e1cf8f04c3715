#include "world/templates/skyline.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace vorlash {

float skyline_height(std::span<const Hill> hills, float floor, float x, int* which) {
  float best = floor;
  int index = -1;
  for (size_t i = 0; i < hills.size(); ++i) {
    const Hill& h = hills[i];
    float u = (x - h.x) / h.rx;
    if (!(std::abs(u) < 1)) continue;
    float y = h.base + h.ry * std::sqrt(1 - u * u);
    if (y > best) {
      best = y;
      index = static_cast<int>(i);
    }
  }
  if (which) *which = index;
  return best;
}

namespace {

struct Tracer {
  std::span<const Hill> hills;
  float floor, error;
  std::span<engine::Vec2> out;
  size_t n = 0;

  int owner(float x) const {
    int i = -1;
    skyline_height(hills, floor, x, &i);
    return i;
  }
  void push(float x) {
    if (n < out.size()) out[n++] = {x, skyline_height(hills, floor, x)};
  }
  // Adds the points of (a, b], ending with b.
  void trace(float a, float b, int depth) {
    int ia = owner(a), ib = owner(b);
    if (ia != ib && depth < 24) {
      // Where the outline passes from one hill to the next: a corner, found by halving.
      float lo = a, hi = b;
      for (int k = 0; k < 20 && hi - lo > 1e-4f; ++k) {
        float mid = (lo + hi) * 0.5f;
        (owner(mid) == ia ? lo : hi) = mid;
      }
      trace(a, lo, depth + 1);
      push(hi);
      trace(hi, b, depth + 1);
      return;
    }
    // One curve from a to b: split while the chord strays from it (checked at three points, so
    // a small bump between two samples of the same hill is not lost).
    float ya = skyline_height(hills, floor, a), yb = skyline_height(hills, floor, b);
    bool straight = true;
    for (float t : {0.25f, 0.5f, 0.75f}) {
      float x = a + (b - a) * t;
      straight = straight && std::abs(skyline_height(hills, floor, x) - (ya + (yb - ya) * t)) <= error;
    }
    if (!straight && depth < 24 && b - a > 1e-3f) {
      float mid = (a + b) * 0.5f;
      trace(a, mid, depth + 1);
      trace(mid, b, depth + 1);
      return;
    }
    push(b);
  }
};

}  // namespace

size_t skyline(std::span<const Hill> hills, float floor, float from, float to, float error,
               std::span<engine::Vec2> out) {
  if (out.empty() || !(to > from)) return 0;
  Tracer t{hills, floor, std::max(error, 1e-4f), out};
  t.push(from);
  // Pass through the hills' middles and ends first, where the outline is sure to bend.
  std::array<float, 192> marks;
  size_t m = 0;
  for (const Hill& h : hills)
    for (float x : {h.x - h.rx, h.x, h.x + h.rx})
      if (m < marks.size() && x > from && x < to) marks[m++] = x;
  std::sort(marks.begin(), marks.begin() + static_cast<std::ptrdiff_t>(m));
  float last = from;
  for (size_t i = 0; i < m; ++i) {
    if (marks[i] <= last) continue;
    t.trace(last, marks[i], 0);
    last = marks[i];
  }
  t.trace(last, to, 0);
  return t.n;
}

}  // namespace vorlash
