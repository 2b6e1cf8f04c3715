#include "engine/physics/rounded_box.hpp"

#include <cmath>
#include <limits>

namespace engine {
namespace {

// Ties go to +1 so coincident centres still give a definite direction.
float sign_or_plus(float v) { return v < 0 ? -1.f : 1.f; }

// Per-axis gap between the two inner boxes (0 where their projections overlap).
Vec2 inner_gap(const RoundedBox& a, const RoundedBox& b, Vec2 d) {
  return {std::max(0.f, std::abs(d.x) - (a.half.x + b.half.x)), std::max(0.f, std::abs(d.y) - (a.half.y + b.half.y))};
}

}  // namespace

RoundedBox make_rounded_box(const ColliderShape& shape, Vec2 world_center, Vec2 scale) {
  float sx = std::abs(scale.x), sy = std::abs(scale.y);
  RoundedBox out{world_center, {}, 0};
  switch (shape.kind) {
    case ShapeKind::Box: out.half = {std::abs(shape.half_extents.x) * sx, std::abs(shape.half_extents.y) * sy}; break;
    case ShapeKind::Sphere: out.radius = std::abs(shape.radius) * std::max(sx, sy); break;
    case ShapeKind::Capsule:
      out.radius = std::abs(shape.radius) * sx;
      out.half.y = std::max(0.f, std::abs(shape.height) * sy * 0.5f - out.radius);
      break;
  }
  return out;
}

std::optional<Penetration> penetration(const RoundedBox& a, const RoundedBox& b) {
  Vec2 d = a.center - b.center;
  Vec2 gap = inner_gap(a, b, d);
  float reach = a.radius + b.radius;
  if (gap.x > 0 || gap.y > 0) {
    float dist_sq = gap.sqr_length();
    if (dist_sq >= reach * reach) return std::nullopt;
    float dist = std::sqrt(dist_sq);
    Vec2 n{sign_or_plus(d.x) * gap.x / dist, sign_or_plus(d.y) * gap.y / dist};
    return Penetration{n, reach - dist};
  }
  // Inner boxes overlap: leave along the shallower axis, preferring up/down on a tie so a body
  // resting exactly on a corner counts as standing.
  float px = a.half.x + b.half.x + reach - std::abs(d.x);
  float py = a.half.y + b.half.y + reach - std::abs(d.y);
  if (px <= 0 || py <= 0) return std::nullopt;
  if (px < py) return Penetration{{sign_or_plus(d.x), 0}, px};
  return Penetration{{0, sign_or_plus(d.y)}, py};
}

bool overlaps(const RoundedBox& a, const RoundedBox& b) {
  Vec2 d = a.center - b.center;
  Vec2 gap = inner_gap(a, b, d);
  float reach = a.radius + b.radius;
  if (gap.x > 0 || gap.y > 0) return gap.sqr_length() < reach * reach;
  return a.half.x + b.half.x + reach > std::abs(d.x) && a.half.y + b.half.y + reach > std::abs(d.y);
}

Vec2 closest_point(const RoundedBox& s, Vec2 p) {
  Vec2 lo = s.center - s.half, hi = s.center + s.half;
  Vec2 q{std::clamp(p.x, lo.x, hi.x), std::clamp(p.y, lo.y, hi.y)};
  Vec2 v = p - q;
  float len = v.length();
  if (len <= s.radius) return p;
  return q + v * (s.radius / len);
}

bool contains_strictly(const RoundedBox& s, Vec2 p) {
  Vec2 d = p - s.center;
  Vec2 gap{std::max(0.f, std::abs(d.x) - s.half.x), std::max(0.f, std::abs(d.y) - s.half.y)};
  if (s.radius > 0) return gap.sqr_length() < s.radius * s.radius;
  return std::abs(d.x) < s.half.x && std::abs(d.y) < s.half.y;
}

namespace {

// Ray against the rounded corner circle k (radius r); the ray origin lies outside it.
std::optional<RayShapeHit> raycast_corner(Vec2 k, float r, Vec2 origin, Vec2 dir, float max_t) {
  Vec2 m = origin - k;
  float b = dot(m, dir);
  float c = m.sqr_length() - r * r;
  float disc = b * b - c;
  if (disc < 0) return std::nullopt;
  float t = -b - std::sqrt(disc);
  if (t < 0) {
    if (c > 0) return std::nullopt;  // circle behind the origin
    t = 0;
  }
  if (t > max_t) return std::nullopt;
  Vec2 n = (origin + dir * t - k).normalized();
  return RayShapeHit{t, n};
}

}  // namespace

std::optional<RayShapeHit> raycast(const RoundedBox& s, Vec2 origin, Vec2 dir, float max_t) {
  Vec2 e{s.half.x + s.radius, s.half.y + s.radius};
  float o[2] = {origin.x - s.center.x, origin.y - s.center.y};
  float dv[2] = {dir.x, dir.y};
  float ext[2] = {e.x, e.y};
  float t_enter = -std::numeric_limits<float>::infinity();
  float t_exit = std::numeric_limits<float>::infinity();
  int enter_axis = 1;
  float enter_sign = 1;
  for (int axis = 0; axis < 2; ++axis) {
    if (std::abs(dv[axis]) < 1e-12f) {
      if (o[axis] < -ext[axis] || o[axis] > ext[axis]) return std::nullopt;
      continue;
    }
    float t1 = (-ext[axis] - o[axis]) / dv[axis];
    float t2 = (ext[axis] - o[axis]) / dv[axis];
    if (t1 > t2) std::swap(t1, t2);
    if (t1 > t_enter) {
      t_enter = t1;
      enter_axis = axis;
      enter_sign = dv[axis] > 0 ? -1.f : 1.f;
    }
    t_exit = std::min(t_exit, t2);
  }
  if (t_enter > t_exit || t_exit < 0) return std::nullopt;
  float t = std::max(t_enter, 0.f);
  if (t > max_t) return std::nullopt;
  // Asked only of rays that reach the grown box, which most do not: any answer it changes is a miss.
  if (contains_strictly(s, origin)) return std::nullopt;
  Vec2 p = origin + dir * t;
  if (s.radius > 0) {
    Vec2 local = p - s.center;
    if (std::abs(local.x) > s.half.x && std::abs(local.y) > s.half.y) {
      // Entering the grown box through a corner region: the rounded corner decides.
      Vec2 k{s.center.x + sign_or_plus(local.x) * s.half.x, s.center.y + sign_or_plus(local.y) * s.half.y};
      return raycast_corner(k, s.radius, origin, dir, max_t);
    }
  }
  Vec2 n = enter_axis == 0 ? Vec2{enter_sign, 0} : Vec2{0, enter_sign};
  return RayShapeHit{t, n};
}

}  // namespace engine
