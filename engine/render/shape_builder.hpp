#pragma once
// Turns the renderer's shapes into triangle lists (three points per triangle, pixel coordinates).
// Pure geometry with reused buffers: once warm, building a shape allocates nothing. The returned
// list is valid until the next call.
#include <span>
#include <vector>

#include "engine/core/math.hpp"

namespace engine {

class ShapeBuilder {
 public:
  // Segments for a full circle of `radius` pixels, keeping the chord error near 0.15 px.
  static int circle_segments(float radius);

  const std::vector<Vec2>& rect(const Rect& r, float corner_radius, float rotation_deg);
  const std::vector<Vec2>& rect_outline(const Rect& r, float thickness, float corner_radius, float rotation_deg);
  const std::vector<Vec2>& ellipse(Vec2 center, Vec2 radii, float rotation_deg);
  const std::vector<Vec2>& ellipse_outline(Vec2 center, Vec2 radii, float thickness, float rotation_deg);
  const std::vector<Vec2>& polygon(std::span<const Vec2> points);
  const std::vector<Vec2>& polyline(std::span<const Vec2> points, float thickness, bool closed);
  const std::vector<Vec2>& capsule(Vec2 a, Vec2 b, float radius);

 private:
  void rounded_rect_path(const Rect& r, float radius, float rotation_deg, int corner_points,
                         std::vector<Vec2>& out) const;
  void ellipse_path(Vec2 center, Vec2 radii, float rotation_deg, int segments, std::vector<Vec2>& out) const;
  // Triangles covering a convex outline, each point once.
  void fan(std::span<const Vec2> path);
  void cut_arc(std::span<const Vec2> path, size_t from, size_t to);
  void push_triangle(std::span<const Vec2> path, size_t a, size_t b, size_t c);
  void ring(std::span<const Vec2> outer, std::span<const Vec2> inner);

  std::vector<Vec2> path_, inner_, tris_;
};

}  // namespace engine
