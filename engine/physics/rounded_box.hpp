#pragma once
// Every shape placed in the world, as one form: an axis-aligned inner box grown by a radius.
// A box has radius 0, a ball has an empty inner box, an upright capsule an inner box of zero width.
// That keeps every pair test one small function (distance between two boxes, minus two radii)
// at the cost of only supporting upright capsules, which is all a side view needs.
#include <cmath>
#include <optional>

#include "engine/core/math.hpp"
#include "engine/physics/collider.hpp"

namespace engine {

struct RoundedBox {
  Vec2 center;
  Vec2 half;         // inner box half extents, >= 0
  float radius = 0;  // >= 0

  Rect bounds() const {
    Vec2 e{half.x + radius, half.y + radius};
    return {center - e, center + e};
  }
};

// The world form of a shape placed at `world_center` with `scale` (sizes follow |scale|).
RoundedBox make_rounded_box(const ColliderShape& shape, Vec2 world_center, Vec2 scale);

// How deep `a` sits in `b`: `normal` points from b towards a, moving a by normal * depth separates
// them. Empty when they do not overlap (touching counts as not overlapping).
struct Penetration {
  Vec2 normal;
  float depth = 0;
};
std::optional<Penetration> penetration(const RoundedBox& a, const RoundedBox& b);

bool overlaps(const RoundedBox& a, const RoundedBox& b);

// Point of the shape nearest to p; p itself when inside.
Vec2 closest_point(const RoundedBox& s, Vec2 p);

// Whether p lies strictly inside the shape.
bool contains_strictly(const RoundedBox& s, Vec2 p);

// Entry of the ray origin + t * dir (dir unit length) into the shape for t in [0, max_t].
// A ray that starts strictly inside the shape does not hit it.
struct RayShapeHit {
  float t = 0;
  Vec2 normal;
};
std::optional<RayShapeHit> raycast(const RoundedBox& s, Vec2 origin, Vec2 dir, float max_t);

// Whether the line through `origin` along `dir` (unit length) passes clear of the shape's grown box,
// by more than raycast's rounding for rays up to `max_t` long: then raycast misses it too, and a
// query may skip asking. False whenever in doubt (long rays, numbers that are not finite).
inline bool line_clear_of(const RoundedBox& s, Vec2 origin, Vec2 dir, float max_t) {
  if (!(max_t <= 1e4f)) return false;
  const Vec2 d = s.center - origin;
  const Vec2 e{s.half.x + s.radius, s.half.y + s.radius};
  const float off = std::fabs(dir.x * d.y - dir.y * d.x);                // the centre's distance from the line
  const float shadow = std::fabs(dir.y) * e.x + std::fabs(dir.x) * e.y;  // the box's half-width across it
  const float margin = 1e-3f + 1e-5f * (std::fabs(d.x) + std::fabs(d.y) + e.x + e.y + max_t);
  return off > shadow + margin;
}

}  // namespace engine
