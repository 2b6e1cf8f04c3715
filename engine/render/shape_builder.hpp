#pragma once
// Turns the renderer's shapes into triangle lists (three points per triangle, pixel coordinates).
// Pure geometry with reused buffers: once warm, building a shape allocates nothing. The returned
// list is valid until the next call.
#include <span>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/render/roundness.hpp"

namespace engine {

class ShapeBuilder {
 public:
  ShapeBuilder();

  // Segments for a full circle of `radius` pixels, its outline within `error` pixels of the circle
  // and no side longer than kLongestSide.
  static constexpr float kCircleError = roundness_error_px(Roundness::Sharp);
  // Pixels; a longer side reads as a corner on a large circle however close it keeps to the curve.
  static constexpr float kLongestSide = 20;
  static int circle_segments(float radius, float error = kCircleError);
  // Points per rounded corner of `radius` pixels that keep it within `error` pixels of its arc.
  static constexpr float kCornerError = roundness_error_px(Roundness::Sharp);
  static int corner_points(float radius, float error);
  // The outline of `r` with corners rounded by `radius`: `points` per corner on tangents of the
  // arc (so never past the rectangle), 4 * points into `out`, from the bottom-right corner round
  // clockwise on screen, each corner from the side it turns away from to the next.
  static void rounded_rect_points(const Rect& r, float radius, float rotation_deg, int points, std::span<Vec2> out);
  // How far out of the circle, as a multiple of its radius, the points of `segments` sides lie.
  static float circle_reach(int segments);

  const std::vector<Vec2>& rect(const Rect& r, float corner_radius, float rotation_deg);
  const std::vector<Vec2>& rect_outline(const Rect& r, float thickness, float corner_radius, float rotation_deg);
  // Curved shapes keep within `error` pixels of the true curve.
  const std::vector<Vec2>& ellipse(Vec2 center, Vec2 radii, float rotation_deg, float error = kCircleError);
  const std::vector<Vec2>& ellipse_outline(Vec2 center, Vec2 radii, float thickness, float rotation_deg,
                                           float error = kCircleError);
  const std::vector<Vec2>& polygon(std::span<const Vec2> points);
  const std::vector<Vec2>& polyline(std::span<const Vec2> points, float thickness, bool closed);
  const std::vector<Vec2>& capsule(Vec2 a, Vec2 b, float radius, float error = kCircleError);

  // Where shapes can show (the output and clip). Filled shapes are cut to it and triangles wholly
  // outside it are left out: the rasteriser would still set up and bin every one of them.
  void set_bounds(const Rect& r) { bounds_ = r; }
  const Rect& bounds() const { return bounds_; }

 private:
  static void rounded_rect_path(const Rect& r, float radius, float rotation_deg, int points, std::vector<Vec2>& out);
  // The parameter angles of an ellipse's outline points into angles_, within `error` pixels.
  void ellipse_angles(Vec2 radii, float error);
  // The outline at angles_, each point set out a little so its sides straddle the curve.
  void ellipse_path(Vec2 center, Vec2 radii, float rotation_deg, std::vector<Vec2>& out) const;
  // Triangles covering a convex outline, each point once.
  void fan(std::span<const Vec2> path);
  void cut_arc(std::span<const Vec2> path, size_t from, size_t to);
  void push_triangle(std::span<const Vec2> path, size_t a, size_t b, size_t c);
  void ring(std::span<const Vec2> outer, std::span<const Vec2> inner);
  // The part of a convex path inside bounds_ (the path itself when it lies wholly inside).
  std::span<const Vec2> clipped(std::span<const Vec2> path);
  // Drops the triangles of tris_ from `first` on that lie wholly outside bounds_.
  void drop_outside(size_t first = 0);

  static constexpr float kFar = 1e30f;
  Rect bounds_{{-kFar, -kFar}, {kFar, kFar}};
  std::vector<Vec2> path_, inner_, tris_, cut_a_, cut_b_;
  std::vector<float> angles_;
};

}  // namespace engine
