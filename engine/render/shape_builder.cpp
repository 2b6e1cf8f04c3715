#include "engine/render/shape_builder.hpp"

#include <algorithm>
#include <array>

namespace engine {
namespace {

// Counter-clockwise on screen, where y points down.
Vec2 rotate_screen(Vec2 p, float cos_a, float sin_a) { return {p.x * cos_a + p.y * sin_a, -p.x * sin_a + p.y * cos_a}; }

void push_quad(std::vector<Vec2>& tris, Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
  tris.push_back(a);
  tris.push_back(b);
  tris.push_back(c);
  tris.push_back(a);
  tris.push_back(c);
  tris.push_back(d);
}

Vec2 perp(Vec2 d) { return {-d.y, d.x}; }

}  // namespace

int ShapeBuilder::corner_points(float radius, float error) {
  // Points on tangents of the arc (outside it, never past the rectangle) need one point fewer than
  // points on the arc for the same error, so the small rounded corners of specks cost two points,
  // not a circle's worth.
  if (!(radius > 0)) return 1;  // a sharp corner
  float half_step = std::acos(1.f / (1.f + std::max(error, 0.01f) / radius));
  int n = static_cast<int>(std::ceil(kPi * 0.25f / half_step));
  return std::clamp(n, 1, 32);
}

ShapeBuilder::ShapeBuilder() {
  // The largest circle and then some, so cutting a shape never allocates in play.
  for (auto* v : {&path_, &inner_, &cut_a_, &cut_b_}) v->reserve(256);
  tris_.reserve(1024);
  angles_.reserve(256);
}

int ShapeBuilder::circle_segments(float radius, float error) {
  // Points set a little outside the circle (circle_reach) put the sides half inside and half
  // outside it: a side spanning angle s strays r tan^2(s / 4) from the circle at its ends and middle.
  float r = std::max(radius, 1e-3f);
  float step = 4.f * std::atan(std::sqrt(std::max(error, 0.01f) / r));
  float n = std::max(2.f * kPi / step, 2.f * kPi * r / kLongestSide);
  // An even count keeps left and right alike; six make a dot of a pixel or two the blob a round
  // dot should be, where four would fall on the grid as a bar.
  int sides = std::clamp(static_cast<int>(std::ceil(std::min(n, 1000.f))), 6, 160);
  return (sides + 1) / 2 * 2;
}

float ShapeBuilder::circle_reach(int segments) { return 2.f / (1.f + std::cos(kPi / static_cast<float>(segments))); }

void ShapeBuilder::rounded_rect_points(const Rect& r, float radius, float rotation_deg, int points,
                                       std::span<Vec2> out) {
  Vec2 c = r.center();
  float hx = std::abs(r.max.x - r.min.x) * 0.5f, hy = std::abs(r.max.y - r.min.y) * 0.5f;
  radius = std::clamp(radius, 0.f, std::min(hx, hy));
  float a = rotation_deg * kDegToRad, cos_a = std::cos(a), sin_a = std::sin(a);
  const Vec2 corners[4] = {{hx - radius, hy - radius},
                           {-hx + radius, hy - radius},
                           {-hx + radius, -hy + radius},
                           {hx - radius, -hy + radius}};
  // Where tangents of the arc meet: midway between touching points, a little beyond the radius.
  float reach = radius / std::cos(kPi * 0.25f / static_cast<float>(points));
  size_t i = 0;
  for (int k = 0; k < 4; ++k) {
    for (int j = 0; j < points && i < out.size(); ++j) {
      float t = (static_cast<float>(j) + 0.5f) / static_cast<float>(points);
      float ang = (static_cast<float>(k) + t) * kPi * 0.5f;
      Vec2 p = corners[k] + Vec2{std::cos(ang), std::sin(ang)} * reach;
      out[i++] = c + rotate_screen(p, cos_a, sin_a);
    }
  }
}

void ShapeBuilder::rounded_rect_path(const Rect& r, float radius, float rotation_deg, int points,
                                     std::vector<Vec2>& out) {
  out.resize(4 * static_cast<size_t>(points));
  rounded_rect_points(r, radius, rotation_deg, points, out);
}

void ShapeBuilder::ellipse_angles(Vec2 radii, float error) {
  angles_.clear();
  float a = std::max(radii.x, 1e-3f), b = std::max(radii.y, 1e-3f);
  if (std::max(a, b) < 1.25f * std::min(a, b)) {
    // Round enough: evenly spaced, as a circle of the larger radius.
    int n = circle_segments(std::max(a, b), error);
    for (int i = 0; i < n; ++i) angles_.push_back(static_cast<float>(i) * 2.f * kPi / static_cast<float>(n));
    return;
  }
  // A flat ellipse bends sharply at the ends of its long axis and hardly at all along its sides:
  // each side spans what a circle of the curvature where it lies would give it, so the sides are
  // short at the ends and long along the flanks. One quarter is worked out and mirrored.
  constexpr int kSteps = 32;
  std::array<float, kSteps + 1> sides{};  // sides needed from angle 0 to step k
  float dt = 0.5f * kPi / kSteps;
  for (int k = 0; k < kSteps; ++k) {
    float t = (static_cast<float>(k) + 0.5f) * dt;
    float reach = std::sqrt(a * a * std::sin(t) * std::sin(t) + b * b * std::cos(t) * std::cos(t));
    float bend = reach * reach * reach / (a * b);  // radius of curvature
    // The turn that keeps a side within the error of a circle of that curvature, as a step in
    // angle along the ellipse, and no longer than the longest side.
    // (Where the curve bends tighter than the error itself, an eighth of a turn at the most.)
    float turn = std::min(4.f * std::atan(std::sqrt(std::max(error, 0.01f) / bend)), 0.25f * kPi);
    float step = std::min(turn * bend, kLongestSide) / reach;
    sides[static_cast<size_t>(k) + 1] = sides[static_cast<size_t>(k)] + dt / step;
  }
  constexpr int kMostPerQuarter = 32;
  int quarter = std::clamp(static_cast<int>(std::ceil(sides[kSteps])), 2, kMostPerQuarter);
  std::array<float, kMostPerQuarter + 1> q{};
  for (int i = 0, k = 0; i <= quarter; ++i) {
    float want = sides[kSteps] * static_cast<float>(i) / static_cast<float>(quarter);
    while (k < kSteps - 1 && sides[static_cast<size_t>(k) + 1] < want) ++k;
    float span = sides[static_cast<size_t>(k) + 1] - sides[static_cast<size_t>(k)];
    float f = span > 0 ? std::clamp((want - sides[static_cast<size_t>(k)]) / span, 0.f, 1.f) : 0.f;
    q[static_cast<size_t>(i)] = (static_cast<float>(k) + f) * dt;
  }
  q[0] = 0;
  q[static_cast<size_t>(quarter)] = 0.5f * kPi;
  for (int i = 0; i < quarter; ++i) angles_.push_back(q[static_cast<size_t>(i)]);
  for (int i = 0; i < quarter; ++i) angles_.push_back(kPi - q[static_cast<size_t>(quarter - i)]);
  for (int i = 0; i < quarter; ++i) angles_.push_back(kPi + q[static_cast<size_t>(i)]);
  for (int i = 0; i < quarter; ++i) angles_.push_back(2.f * kPi - q[static_cast<size_t>(quarter - i)]);
}

void ShapeBuilder::ellipse_path(Vec2 center, Vec2 radii, float rotation_deg, std::vector<Vec2>& out) const {
  out.clear();
  float rot = rotation_deg * kDegToRad, cos_r = std::cos(rot), sin_r = std::sin(rot);
  float a = std::max(radii.x, 0.f), b = std::max(radii.y, 0.f);
  size_t n = angles_.size();
  for (size_t i = 0; i < n; ++i) {
    float t = angles_[i];
    // Set out along the normal by what puts each side half inside the curve and half outside,
    // from the angle the side on either side of the point spans.
    float before = t - angles_[(i + n - 1) % n], after = angles_[(i + 1) % n] - t;
    if (before < 0) before += 2.f * kPi;
    if (after < 0) after += 2.f * kPi;
    float c = std::cos(t), s = std::sin(t);
    float reach = std::sqrt(a * a * s * s + b * b * c * c);
    Vec2 p{c * a, s * b};
    if (reach > 1e-6f && a > 0 && b > 0) {
      float bend = reach * reach * reach / (a * b);
      float half_turn = 0.25f * (before + after) * reach / bend;  // half the angle a side turns
      float push = bend * std::tan(0.5f * half_turn) * std::tan(0.5f * half_turn);
      p = p + Vec2{b * c, a * s} * (push / reach);
    }
    out.push_back(center + rotate_screen(p, cos_r, sin_r));
  }
}

std::span<const Vec2> ShapeBuilder::clipped(std::span<const Vec2> path) {
  Rect box{{kFar, kFar}, {-kFar, -kFar}};
  for (Vec2 p : path) {
    box.min = {std::min(box.min.x, p.x), std::min(box.min.y, p.y)};
    box.max = {std::max(box.max.x, p.x), std::max(box.max.y, p.y)};
  }
  const Rect& b = bounds_;
  if (box.min.x >= b.min.x && box.min.y >= b.min.y && box.max.x <= b.max.x && box.max.y <= b.max.y) return path;
  if (box.max.x <= b.min.x || box.max.y <= b.min.y || box.min.x >= b.max.x || box.min.y >= b.max.y) return {};
  // Edge by edge (a convex path stays convex); each pass reads one buffer and writes the other.
  cut_a_.assign(path.begin(), path.end());
  auto cut = [&](auto side) {
    cut_b_.clear();
    size_t n = cut_a_.size();
    for (size_t i = 0; i < n; ++i) {
      Vec2 p = cut_a_[i], q = cut_a_[(i + 1) % n];
      float dp = side(p), dq = side(q);  // >= 0 inside
      if (dp >= 0) cut_b_.push_back(p);
      if ((dp >= 0) != (dq >= 0)) cut_b_.push_back(p + (q - p) * (dp / (dp - dq)));
    }
    cut_a_.swap(cut_b_);
  };
  if (box.min.x < b.min.x) cut([&](Vec2 p) { return p.x - b.min.x; });
  if (box.max.x > b.max.x) cut([&](Vec2 p) { return b.max.x - p.x; });
  if (box.min.y < b.min.y) cut([&](Vec2 p) { return p.y - b.min.y; });
  if (box.max.y > b.max.y) cut([&](Vec2 p) { return b.max.y - p.y; });
  return cut_a_;
}

void ShapeBuilder::drop_outside(size_t first) {
  const Rect& b = bounds_;
  size_t out = first;
  for (size_t i = first; i + 2 < tris_.size(); i += 3) {
    Vec2 p = tris_[i], q = tris_[i + 1], r = tris_[i + 2];
    if (std::max({p.x, q.x, r.x}) <= b.min.x || std::min({p.x, q.x, r.x}) >= b.max.x ||
        std::max({p.y, q.y, r.y}) <= b.min.y || std::min({p.y, q.y, r.y}) >= b.max.y)
      continue;
    tris_[out++] = p;
    tris_[out++] = q;
    tris_[out++] = r;
  }
  tris_.resize(out);
}

void ShapeBuilder::fan(std::span<const Vec2> path) {
  path = clipped(path);
  // Cut from the middle out: one large triangle across the shape, then one over each arc of the
  // outline it leaves, halving the arcs each time. A tiled rasteriser fills the tiles inside a
  // large triangle whole; a fan, or strips across the shape, make it test the same tiles again
  // for every thin triangle that crosses them.
  size_t n = path.size();
  if (n < 3) return;
  size_t b = n / 3, c = 2 * n / 3;
  push_triangle(path, 0, b, c);
  cut_arc(path, 0, b);
  cut_arc(path, b, c);
  cut_arc(path, c, n);
}

void ShapeBuilder::cut_arc(std::span<const Vec2> path, size_t from, size_t to) {
  // The outline from `from` to `to` (which may be path.size(), the first point again) and the
  // chord between them: the triangle on its middle point, then the two arcs beside it.
  if (to - from < 2) return;
  size_t mid = from + (to - from) / 2;
  push_triangle(path, from, mid, to % path.size());
  cut_arc(path, from, mid);
  cut_arc(path, mid, to);
}

void ShapeBuilder::push_triangle(std::span<const Vec2> path, size_t a, size_t b, size_t c) {
  tris_.push_back(path[a]);
  tris_.push_back(path[b]);
  tris_.push_back(path[c]);
}

void ShapeBuilder::ring(std::span<const Vec2> outer, std::span<const Vec2> inner) {
  size_t n = std::min(outer.size(), inner.size());
  for (size_t i = 0; i < n; ++i) {
    size_t j = (i + 1) % n;
    push_quad(tris_, outer[i], outer[j], inner[j], inner[i]);
  }
}

const std::vector<Vec2>& ShapeBuilder::rect(const Rect& r, float corner_radius, float rotation_deg) {
  tris_.clear();
  int points = corner_points(corner_radius, kCornerError);
  rounded_rect_path(r, corner_radius, rotation_deg, points, path_);
  fan(path_);
  return tris_;
}

const std::vector<Vec2>& ShapeBuilder::rect_outline(const Rect& r, float thickness, float corner_radius,
                                                    float rotation_deg) {
  tris_.clear();
  Vec2 size = r.size();
  float half_min = std::min(std::abs(size.x), std::abs(size.y)) * 0.5f;
  thickness = std::clamp(thickness, 0.f, half_min);
  if (thickness <= 0) return tris_;
  // Same point count inside and out so the ring pairs them one to one.
  int points = corner_points(corner_radius, kCornerError);
  Rect inner{{std::min(r.min.x, r.max.x) + thickness, std::min(r.min.y, r.max.y) + thickness},
             {std::max(r.min.x, r.max.x) - thickness, std::max(r.min.y, r.max.y) - thickness}};
  rounded_rect_path(r, corner_radius, rotation_deg, points, path_);
  rounded_rect_path(inner, corner_radius - thickness, rotation_deg, points, inner_);
  ring(path_, inner_);
  drop_outside();
  return tris_;
}

const std::vector<Vec2>& ShapeBuilder::ellipse(Vec2 center, Vec2 radii, float rotation_deg, float error) {
  tris_.clear();
  radii = {std::abs(radii.x), std::abs(radii.y)};
  ellipse_angles(radii, error);
  ellipse_path(center, radii, rotation_deg, path_);
  fan(path_);
  return tris_;
}

const std::vector<Vec2>& ShapeBuilder::ellipse_outline(Vec2 center, Vec2 radii, float thickness, float rotation_deg,
                                                       float error) {
  tris_.clear();
  radii = {std::abs(radii.x), std::abs(radii.y)};
  thickness = std::clamp(thickness, 0.f, std::min(radii.x, radii.y));
  if (thickness <= 0) return tris_;
  // Same angles inside and out so the ring pairs the points one to one.
  ellipse_angles(radii, error);
  ellipse_path(center, radii, rotation_deg, path_);
  ellipse_path(center, {radii.x - thickness, radii.y - thickness}, rotation_deg, inner_);
  ring(path_, inner_);
  drop_outside();
  return tris_;
}

const std::vector<Vec2>& ShapeBuilder::polygon(std::span<const Vec2> points) {
  tris_.clear();
  fan(points);
  return tris_;
}

const std::vector<Vec2>& ShapeBuilder::polyline(std::span<const Vec2> points, float thickness, bool closed) {
  tris_.clear();
  // Repeated points have no direction; drop them first.
  path_.clear();
  for (Vec2 p : points)
    if (path_.empty() || (p - path_.back()).sqr_length() > 1e-6f) path_.push_back(p);
  if (closed && path_.size() > 2 && (path_.front() - path_.back()).sqr_length() <= 1e-6f) path_.pop_back();
  size_t n = path_.size();
  if (n < 2) return tris_;
  if (n == 2) closed = false;
  float half = std::max(thickness, 1.f) * 0.5f;
  size_t segments = closed ? n : n - 1;
  // inner_ holds the left and right offset point of every vertex, interleaved.
  inner_.clear();
  for (size_t i = 0; i < n; ++i) {
    bool has_prev = closed || i > 0, has_next = closed || i + 1 < n;
    Vec2 n_prev, n_next;
    if (has_prev) n_prev = perp((path_[i] - path_[(i + n - 1) % n]).normalized());
    if (has_next) n_next = perp((path_[(i + 1) % n] - path_[i]).normalized());
    Vec2 offset;
    if (!has_prev) {
      offset = n_next * half;
    } else if (!has_next) {
      offset = n_prev * half;
    } else {
      Vec2 sum = n_prev + n_next;
      if (sum.sqr_length() < 1e-6f) {
        offset = n_next * half;  // turns straight back: no miter exists
      } else {
        Vec2 miter = sum.normalized();
        // Clip the miter of very sharp corners at four half-widths.
        offset = miter * (half / std::max(dot(miter, n_next), 0.25f));
      }
    }
    inner_.push_back(path_[i] + offset);
    inner_.push_back(path_[i] - offset);
  }
  for (size_t s = 0; s < segments; ++s) {
    size_t i = s, j = (s + 1) % n;
    push_quad(tris_, inner_[i * 2], inner_[j * 2], inner_[j * 2 + 1], inner_[i * 2 + 1]);
  }
  drop_outside();
  return tris_;
}

const std::vector<Vec2>& ShapeBuilder::capsule(Vec2 a, Vec2 b, float radius, float error) {
  tris_.clear();
  radius = std::abs(radius);
  Vec2 d = (b - a).normalized();
  if (d.sqr_length() == 0) return ellipse(a, {radius, radius}, 0, error);
  Vec2 n = perp(d);
  int half_segs = circle_segments(radius, error) / 2;
  // The arcs' points straddle the curve; the ends of the straight sides lie on the radius, so the
  // sides do too.
  float reach = radius * circle_reach(half_segs * 2);
  auto at = [&](int j) { return j == 0 || j == half_segs ? radius : reach; };
  path_.clear();
  // Half circle round b from +n through +d to -n, then round a from -n through -d back to +n.
  for (int j = 0; j <= half_segs; ++j) {
    float ang = static_cast<float>(j) * kPi / static_cast<float>(half_segs);
    path_.push_back(b + (n * std::cos(ang) + d * std::sin(ang)) * at(j));
  }
  for (int j = 0; j <= half_segs; ++j) {
    float ang = static_cast<float>(j) * kPi / static_cast<float>(half_segs);
    path_.push_back(a - (n * std::cos(ang) + d * std::sin(ang)) * at(j));
  }
  fan(path_);
  return tris_;
}

}  // namespace engine
