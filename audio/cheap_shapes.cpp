#include "audio/cheap_shapes.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace vorlash::cheap {
namespace {

using engine::Vec2;

// The painter draws convex polygons of up to this many points in one piece.
constexpr int kPolygonPoints = 16;
// Past these a shape is large on screen and the painter's own curve is the better buy.
constexpr int kMaxSides = 2 * kPolygonPoints;
constexpr int kMaxRingSides = 48;
// Pixels; longer sides read as corners however close they keep to the curve.
constexpr float kLongestSide = 12;
// A dot of a pixel or two: four points fall on the pixel grid as a bar of one row or column,
// depending on where it stands, six as the blob a round dot should be; a thin limb with pointed
// ends reaches past its round one and hides what it passes by.
constexpr int kFewestSides = 6;
// Pixels; smaller shapes cover no pixel and are left out.
constexpr float kNothing = 0.1f;

// How far out of the curve the points of `n` sides lie, as a multiple of the radius, so the sides
// cross it halfway.
float reach(int n) { return 2.f / (1.f + std::cos(engine::kPi / static_cast<float>(n))); }

// The first point sits on the right: points on the axes, not sides along the pixel rows, which
// would show as flats.
Vec2 on_circle(int i, int n) {
  float a = static_cast<float>(i) * 2.f * engine::kPi / static_cast<float>(n);
  return {std::cos(a), std::sin(a)};
}

// The painter's frame about a point, to build a shape in pixels and hand its points over in local
// units: circles and capsule ends come out round on screen under any scale of the frame, as the
// painter's own do.
struct Local {
  Vec2 x, y;  // the pixels one local unit along each axis moves
  float det;
  Local(engine::WorldPainter& p, Vec2 point) {
    Vec2 o = p.to_screen(point);
    x = p.to_screen(point + Vec2{1, 0}) - o;
    y = p.to_screen(point + Vec2{0, 1}) - o;
    det = x.x * y.y - x.y * y.x;
  }
  bool flat() const { return std::fabs(det) < 1e-9f; }
  // The local point that lies `w` pixels from `from` on screen.
  Vec2 operator()(Vec2 from, Vec2 w) const {
    return from + Vec2{(w.x * y.y - w.y * y.x) / det, (x.x * w.y - x.y * w.x) / det};
  }
};

// A convex outline of `n` points, point(i) in local units: one polygon when the painter takes it
// whole, else every other point in one and the sliver outside each of its sides.
template <class Point>
void outline(engine::WorldPainter& p, int n, engine::Color colour, Point point) {
  std::array<Vec2, kMaxSides> pts;
  for (int i = 0; i < n; ++i) pts[static_cast<size_t>(i)] = point(i);
  size_t count = static_cast<size_t>(n);
  if (n <= kPolygonPoints) return p.polygon(std::span<const Vec2>(pts.data(), count), colour);
  std::array<Vec2, kPolygonPoints> inner;
  size_t half = count / 2;
  for (size_t i = 0; i < half; ++i) inner[i] = pts[2 * i];
  p.polygon(std::span<const Vec2>(inner.data(), half), colour);
  for (size_t i = 0; i < half; ++i) p.polygon({pts[2 * i], pts[2 * i + 1], pts[(2 * i + 2) % count]}, colour);
}

}  // namespace

int sides(float radius_px, float error_px) {
  float r = std::fabs(radius_px), e = std::max(error_px, 0.01f);
  if (r <= e) return kFewestSides;
  // A side of half angle h strays r (1 - cos h) / (1 + cos h) from the curve at its ends and middle.
  float half = std::acos((r - e) / (r + e));
  float n_err = engine::kPi / std::max(half, 1e-3f);
  // On a large shape even a side that keeps close to the curve shows as a flat on the pixel grid.
  float n_len = 2.f * engine::kPi * r / kLongestSide;
  int n = static_cast<int>(std::ceil(std::min(std::max(n_err, n_len), 65536.f)));
  n = std::max(n, kFewestSides);
  return (n + 1) / 2 * 2;
}

void disc(engine::WorldPainter& p, Vec2 centre, float radius, engine::Color colour, float error_px) {
  float px = std::fabs(p.to_pixels(radius));
  Local local(p, centre);
  if (px < kNothing || local.flat()) return;
  int n = sides(px, error_px);
  if (n > kMaxSides) return p.circle(centre, radius, colour);
  float r = px * reach(n);
  outline(p, n, colour, [&](int i) { return local(centre, on_circle(i, n) * r); });
}

void disc(engine::WorldPainter& p, Vec2 centre, Vec2 radii, engine::Color colour, float error_px) {
  radii = {std::fabs(radii.x), std::fabs(radii.y)};
  Local local(p, centre);
  float px = std::max(local.x.length() * radii.x, local.y.length() * radii.y);
  if (px < kNothing || local.flat()) return;
  int n = sides(px, error_px);
  if (n > kMaxSides) return p.ellipse(centre, radii, colour);
  Vec2 r = radii * reach(n);
  outline(p, n, colour, [&](int i) {
    Vec2 u = on_circle(i, n);
    return centre + Vec2{u.x * r.x, u.y * r.y};
  });
}

void ring(engine::WorldPainter& p, Vec2 centre, float radius, float thickness, engine::Color colour, float error_px) {
  radius = std::fabs(radius);
  thickness = std::clamp(thickness, 0.f, radius);
  float px = p.to_pixels(radius), width = std::max(1.f, p.to_pixels(thickness));
  Local local(p, centre);
  if (thickness <= 0 || px < kNothing || local.flat()) return;
  int n = sides(px, error_px);
  if (n > kMaxRingSides) return p.circle_outline(centre, radius, colour, thickness);
  float outer = px * reach(n), inner = std::max(px - width, 0.f) * reach(n);
  for (int i = 0; i < n; ++i) {
    Vec2 u = on_circle(i, n), v = on_circle(i + 1, n);
    p.polygon({local(centre, u * outer), local(centre, v * outer), local(centre, v * inner), local(centre, u * inner)},
              colour);
  }
}

void capsule(engine::WorldPainter& p, Vec2 a, Vec2 b, float radius, engine::Color colour, float error_px) {
  float px = std::fabs(p.to_pixels(radius));
  Local local(p, a);
  Vec2 d = p.to_screen(b) - p.to_screen(a);
  if (px < kNothing || local.flat()) return;
  if (d.sqr_length() < 1e-8f) return disc(p, a, radius, colour, error_px);
  d = d.normalized();
  int half_sides = sides(px, error_px) / 2;
  if (2 * (half_sides + 1) > kPolygonPoints) return p.capsule(a, b, radius, colour);
  Vec2 side{-d.y, d.x};
  // The flanks are straight and lie on the radius; only the points between them round the ends,
  // set out to cross the curve halfway.
  float cap = px * reach(2 * half_sides);
  // Half round b from +side through +d to -side, then round a from -side through -d back.
  outline(p, 2 * (half_sides + 1), colour, [&](int i) {
    int j = i % (half_sides + 1);
    float sign = i <= half_sides ? 1.f : -1.f;
    float ang = static_cast<float>(j) * engine::kPi / static_cast<float>(half_sides);
    float r = j == 0 || j == half_sides ? px : cap;
    return local(i <= half_sides ? b : a, (side * std::cos(ang) + d * std::sin(ang)) * (r * sign));
  });
}

}  // namespace vorlash::cheap
