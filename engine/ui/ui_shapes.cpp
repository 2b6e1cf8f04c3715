#include "engine/ui/ui_shapes.hpp"

#include <algorithm>
#include <cmath>
#include <span>

#include "engine/render/shape_builder.hpp"

namespace engine::ui {

namespace {

// How far, in pixels, an interface box's drawn corner may lie outside its arc. Ovals keep to the
// renderer's own curves instead (oval_steps).
constexpr float kCornerError = 0.4f;
// The rasteriser's tile: a cap that stays within one row (or column) of tiles is cheapest as one
// polygon, a longer one as two corners and a straight strip between them.
constexpr float kTile = 64;
constexpr int kMaxOvalSteps = 128;

using OvalPath = std::array<Vec2, kMaxOvalSteps>;

// Drops repeated points (corners of radius 0 repeat theirs) and draws what is left, if anything.
void polygon(Renderer& r, std::span<const Vec2> points, Color color) {
  std::array<Vec2, static_cast<size_t>(4 * BoxPath::kMaxSteps)> kept{};
  size_t n = 0;
  for (Vec2 p : points)
    if (n == 0 || p.x != kept[n - 1].x || p.y != kept[n - 1].y) kept[n++] = p;
  while (n > 1 && kept[n - 1].x == kept[0].x && kept[n - 1].y == kept[0].y) --n;
  if (n >= 3) r.fill_polygon(std::span<const Vec2>(kept.data(), n), color);
}

void quad(Renderer& r, Vec2 a, Vec2 b, Vec2 c, Vec2 d, Color color) {
  const std::array<Vec2, 4> q{a, b, c, d};
  polygon(r, q, color);
}

// Where a corner's two sides' straight parts meet inside it. Bottom-right and top-left start on a
// vertical side; the other two on a horizontal one.
Vec2 corner_inside(const BoxPath& path, int corner) {
  Vec2 f = path.first(corner), l = path.last(corner);
  return corner % 2 == 0 ? Vec2{l.x, f.y} : Vec2{f.x, l.y};
}

// The corner's own points and the point where its two sides' straight parts meet inside it.
void fill_corner(Renderer& r, const BoxPath& path, int corner, Color color) {
  std::array<Vec2, BoxPath::kMaxSteps + 1> piece{};
  size_t n = 0;
  for (int j = 0; j < path.steps; ++j) piece[n++] = path.points[path.index(corner, j)];
  piece[n++] = corner_inside(path, corner);
  polygon(r, std::span<const Vec2>(piece.data(), n), color);
}

// The end of a box made of corners `a` and `b` (b follows a on the path).
void fill_cap(Renderer& r, const BoxPath& path, int a, int b, bool one_tile, Color color) {
  if (one_tile) {
    std::array<Vec2, static_cast<size_t>(2 * BoxPath::kMaxSteps)> cap{};
    size_t n = 0;
    for (int corner : {a, b})
      for (int j = 0; j < path.steps; ++j) cap[n++] = path.points[path.index(corner, j)];
    polygon(r, std::span<const Vec2>(cap.data(), n), color);
    return;
  }
  fill_corner(r, path, a, color);
  fill_corner(r, path, b, color);
  quad(r, path.last(a), path.first(b), corner_inside(path, b), corner_inside(path, a), color);
}

bool within_one_tile(float from, float to) { return std::floor(from / kTile) == std::floor((to - 0.01f) / kTile); }

// As many sides as the renderer's own curves of that colour take.
int oval_steps(float radius, Color color) {
  return std::min(ShapeBuilder::circle_segments(radius, roundness_error_px(Roundness::Sharp, color.a)), kMaxOvalSteps);
}

void oval_path(Vec2 center, Vec2 radii, int steps, OvalPath& out) {
  Vec2 reach = radii * ShapeBuilder::circle_reach(steps);
  for (int i = 0; i < steps; ++i) {
    float a = static_cast<float>(i) * 2.f * kPi / static_cast<float>(steps);
    out[static_cast<size_t>(i)] = {center.x + std::cos(a) * reach.x, center.y + std::sin(a) * reach.y};
  }
}

Rect normalised(const Rect& r) {
  return {{std::min(r.min.x, r.max.x), std::min(r.min.y, r.max.y)},
          {std::max(r.min.x, r.max.x), std::max(r.min.y, r.max.y)}};
}

bool has_area(const Rect& r) { return r.max.x - r.min.x > 0 && r.max.y - r.min.y > 0; }

}  // namespace

Color over(Color top, Color under) {
  float a = top.a + under.a * (1 - top.a);
  if (a <= 0) return Color::clear();
  auto channel = [&](float t, float u) { return (t * top.a + u * under.a * (1 - top.a)) / a; };
  return {channel(top.r, under.r), channel(top.g, under.g), channel(top.b, under.b), a};
}

int corner_steps(float radius) {
  return std::min(ShapeBuilder::corner_points(radius, kCornerError), BoxPath::kMaxSteps);
}

BoxPath box_path(const Rect& box, float radius, int steps) {
  BoxPath path;
  path.steps = std::clamp(steps, 1, BoxPath::kMaxSteps);
  ShapeBuilder::rounded_rect_points(normalised(box), radius, 0, path.steps,
                                    std::span<Vec2>(path.points.data(), static_cast<size_t>(path.size())));
  return path;
}

void fill_path(Renderer& r, const BoxPath& path, Color color) {
  if (color.a <= 0) return;
  Vec2 lo = path.points[0], hi = path.points[0];
  for (int i = 0; i < path.size(); ++i) {
    Vec2 p = path.points[static_cast<size_t>(i)];
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  if (!(hi.x > lo.x && hi.y > lo.y)) return;
  using P = BoxPath;
  // The middle runs along the longer side; only its two triangles span the box.
  if (hi.x - lo.x >= hi.y - lo.y) {
    quad(r, path.last(P::TopLeft), path.first(P::TopRight), path.last(P::BottomRight), path.first(P::BottomLeft),
         color);
    bool one_row = within_one_tile(lo.y, hi.y);
    fill_cap(r, path, P::BottomLeft, P::TopLeft, one_row, color);
    fill_cap(r, path, P::TopRight, P::BottomRight, one_row, color);
  } else {
    quad(r, path.first(P::TopLeft), path.last(P::TopRight), path.first(P::BottomRight), path.last(P::BottomLeft),
         color);
    bool one_column = within_one_tile(lo.x, hi.x);
    fill_cap(r, path, P::TopLeft, P::TopRight, one_column, color);
    fill_cap(r, path, P::BottomRight, P::BottomLeft, one_column, color);
  }
}

void fill_ring(Renderer& r, const BoxPath& outer, const BoxPath& inner, Color color) {
  if (color.a <= 0 || outer.steps != inner.steps) return;
  int n = outer.size();
  for (int i = 0; i < n; ++i) {
    auto a = static_cast<size_t>(i), b = static_cast<size_t>((i + 1) % n);
    quad(r, outer.points[a], outer.points[b], inner.points[b], inner.points[a], color);
  }
}

void fill_box(Renderer& r, const Rect& box, float radius, Color color) {
  Rect b = normalised(box);
  if (!has_area(b) || color.a <= 0) return;
  int steps = corner_steps(std::min({radius, (b.max.x - b.min.x) * 0.5f, (b.max.y - b.min.y) * 0.5f}));
  if (steps == 1) {
    r.fill_rect(b, color);
    return;
  }
  fill_path(r, box_path(b, radius, steps), color);
}

void fill_framed_box(Renderer& r, const Rect& box, float radius, Color fill, Color outline, float thickness) {
  Rect b = normalised(box);
  if (!has_area(b)) return;
  if (!(thickness > 0) || outline.a <= 0) {
    fill_box(r, b, radius, fill);
    return;
  }
  float half = std::min(b.max.x - b.min.x, b.max.y - b.min.y) * 0.5f;
  float big = std::clamp(radius, 0.f, half);
  float t = std::min(std::max(thickness, 1.f), half);
  bool filled = fill.a > 0;
  Color ring = filled ? over(outline, fill) : outline;
  Rect in{{b.min.x + t, b.min.y + t}, {b.max.x - t, b.max.y - t}};
  float small = std::max(big - t, 0.f);
  int steps = corner_steps(big);
  if (steps == 1) {
    if (filled && has_area(in)) r.fill_rect(in, fill);
    r.outline_rect(b, ring, t);
    return;
  }
  BoxPath outer = box_path(b, big, steps), inner = box_path(in, small, steps);
  if (filled && has_area(in)) {
    if (ring.a >= 1) {
      // An opaque ring laid over the inside hides its corners: a square or an octagon does, as
      // long as their points stay inside the outer arc.
      if (small * std::sqrt(2.f) <= big)
        r.fill_rect(in, fill);
      else if (small / std::cos(kPi / 8) <= big)
        fill_path(r, box_path(in, small, 2), fill);
      else
        fill_path(r, inner, fill);
    } else {
      fill_path(r, inner, fill);  // the ring goes beside it, on the same points
    }
  }
  fill_ring(r, outer, inner, ring);
}

void fill_oval(Renderer& r, Vec2 center, Vec2 radii, Color color) {
  radii = {std::abs(radii.x), std::abs(radii.y)};
  if (!(radii.x > 0 && radii.y > 0) || color.a <= 0) return;
  r.fill_ellipse(center, radii, color);
}

void fill_framed_oval(Renderer& r, Vec2 center, Vec2 radii, Color fill, Color outline, float thickness) {
  radii = {std::abs(radii.x), std::abs(radii.y)};
  if (!(radii.x > 0 && radii.y > 0)) return;
  if (!(thickness > 0) || outline.a <= 0) {
    fill_oval(r, center, radii, fill);
    return;
  }
  float t = std::min(std::max(thickness, 1.f), std::min(radii.x, radii.y));
  bool filled = fill.a > 0;
  Color ring = filled ? over(outline, fill) : outline;
  Vec2 inside = radii - Vec2{t, t};
  if (filled && ring.a >= 1) {
    // Both opaque: the small disc over the big one costs fewer triangles than a ring.
    fill_oval(r, center, radii, ring);
    fill_oval(r, center, inside, fill);
    return;
  }
  int n = oval_steps(std::max(radii.x, radii.y), outline);
  OvalPath outer, inner;
  oval_path(center, radii, n, outer);
  oval_path(center, inside, n, inner);
  if (filled && inside.x > 0 && inside.y > 0)
    r.fill_polygon(std::span<const Vec2>(inner.data(), static_cast<size_t>(n)), fill);
  for (int i = 0; i < n; ++i) {
    auto a = static_cast<size_t>(i), b = static_cast<size_t>((i + 1) % n);
    quad(r, outer[a], outer[b], inner[b], inner[a], ring);
  }
}

}  // namespace engine::ui
