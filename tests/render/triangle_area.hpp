#pragma once
// The area a triangle list covers (three points a triangle), whatever each triangle's winding.
#include <cmath>
#include <cstddef>
#include <vector>

#include "engine/core/math.hpp"

namespace render_test {

inline double area(const std::vector<engine::Vec2>& tris) {
  double a = 0;
  for (size_t i = 0; i + 2 < tris.size(); i += 3) {
    engine::Vec2 p = tris[i], q = tris[i + 1], r = tris[i + 2];
    a += std::abs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5;
  }
  return a;
}

}  // namespace render_test
