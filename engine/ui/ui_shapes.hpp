#pragma once
// The interface's boxes and ovals, cut for a tiled software rasteriser, which pays for every 64-pixel
// tile a triangle's edge crosses and for every pixel filled. A rounded box is a middle quad and two
// end caps, so only the middle's two triangles run its length; an outline is a ring beside its fill,
// never under or over it, in the colour the two blended would give, so each pixel is filled once;
// curves take as few points as keep them within a fraction of a pixel of the true curve.
#include <array>

#include "engine/core/math.hpp"
#include "engine/render/renderer.hpp"

namespace engine::ui {

// What `top` blended over `under` gives, as one colour.
Color over(Color top, Color under);

// The outline of a box with rounded corners as the renderer cuts it (ShapeBuilder::rounded_rect_points):
// `steps` points per corner on tangents of its arc, clockwise on screen from the bottom-right
// corner, each corner from its vertical side to its horizontal one or back. A ring pairs the
// points of two paths of the same steps one to one.
struct BoxPath {
  static constexpr int kMaxSteps = 8;
  std::array<Vec2, static_cast<size_t>(4 * kMaxSteps)> points{};
  int steps = 1;
  enum Corner { BottomRight, BottomLeft, TopLeft, TopRight };
  Vec2 first(int corner) const { return points[index(corner, 0)]; }
  Vec2 last(int corner) const { return points[index(corner, steps - 1)]; }
  // The `step`th point of a corner.
  size_t index(int corner, int step) const { return static_cast<size_t>(corner) * steps + step; }
  int size() const { return 4 * steps; }
};

// Points per corner that keep a corner of `radius` pixels within a fraction of a pixel of its arc.
int corner_steps(float radius);
// `radius` is clamped to half the shorter side; a box without area gives a path without area.
BoxPath box_path(const Rect& box, float radius, int steps);
void fill_path(Renderer& r, const BoxPath& path, Color color);
// The band between `outer` and `inner` (of the same steps).
void fill_ring(Renderer& r, const BoxPath& outer, const BoxPath& inner, Color color);

void fill_box(Renderer& r, const Rect& box, float radius, Color color);
// `outline` stroked `thickness` inside the edge over `fill`, as Renderer::outline_rect over
// Renderer::fill_rect would draw them. Either colour may be clear.
void fill_framed_box(Renderer& r, const Rect& box, float radius, Color fill, Color outline, float thickness);

void fill_oval(Renderer& r, Vec2 center, Vec2 radii, Color color);
// As Renderer::outline_ellipse over Renderer::fill_ellipse.
void fill_framed_oval(Renderer& r, Vec2 center, Vec2 radii, Color fill, Color outline, float thickness);

}  // namespace engine::ui
