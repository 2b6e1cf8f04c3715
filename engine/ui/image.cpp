#include "engine/ui/image.hpp"

#include <array>
#include <cmath>

#include "engine/render/sprite_library.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/ui_shapes.hpp"

namespace engine::ui {

namespace {

// The point where a ray from the centre at `deg` (0 = up, clockwise on screen) leaves the shape.
Vec2 boundary_point(ImageShape shape, Vec2 center, Vec2 half, float deg) {
  float a = deg * kDegToRad;
  Vec2 d{std::sin(a), -std::cos(a)};
  if (shape == ImageShape::Ellipse) return {center.x + d.x * half.x, center.y + d.y * half.y};
  float tx = std::fabs(d.x) > 1e-6f ? half.x / std::fabs(d.x) : 1e30f;
  float ty = std::fabs(d.y) > 1e-6f ? half.y / std::fabs(d.y) : 1e30f;
  float t = std::min(tx, ty);
  return {center.x + d.x * t, center.y + d.y * t};
}

}  // namespace

Color Image::tinted(Color c) const {
  return {c.r * state_tint_.r, c.g * state_tint_.g, c.b * state_tint_.b, c.a * state_tint_.a};
}

Color Image::drawn_color() const { return tint_outline_only ? color : tinted(color); }

void Image::draw_shape(Renderer& renderer, const Rect& r, Color c, Color outline, float thickness, float radius) const {
  if (shape == ImageShape::Ellipse)
    fill_framed_oval(renderer, r.center(), r.size() * 0.5f, c, outline, thickness);
  else
    fill_framed_box(renderer, r, radius, c, outline, thickness);
}

// Up to five pieces of at most 90° each, split at the rect's corners, so each piece is convex and
// a rect's edges stay exact; ellipse arcs are sampled.
void Image::draw_radial(Renderer& renderer, const Rect& r, Color c, float fill) const {
  Vec2 center = r.center(), half = r.size() * 0.5f;
  float sweep = 360.f * fill;
  std::array<float, 12> cuts{};
  size_t n = 0;
  cuts[n++] = 0;
  float corner = std::atan2(half.x, half.y) * kRadToDeg;  // the top-right corner's angle
  std::array<float, 8> marks{corner, 90, 180 - corner, 180, 180 + corner, 270, 360 - corner, 360};
  for (float m : marks)
    if (m > cuts[n - 1] + 1e-3f && m < sweep - 1e-3f) cuts[n++] = m;
  cuts[n++] = sweep;
  constexpr int kArcSteps = 8;
  std::array<Vec2, kArcSteps + 2> poly{};
  for (size_t i = 0; i + 1 < n; ++i) {
    size_t count = 0;
    poly[count++] = center;
    int steps = shape == ImageShape::Ellipse ? kArcSteps : 1;
    for (int s = 0; s <= steps; ++s) {
      float deg = cuts[i] + (cuts[i + 1] - cuts[i]) * static_cast<float>(s) / static_cast<float>(steps);
      Vec2 p = boundary_point(shape, center, half, deg);
      if (fill_reversed) p.x = 2 * center.x - p.x;
      poly[count++] = p;
    }
    renderer.fill_polygon(std::span<const Vec2>(poly.data(), count), c);
  }
}

void Image::draw(Renderer& renderer, const DrawArea& area) {
  if (this == Canvas::folded_veil()) {
    renderer.end_veil();  // what was drawn so far is dimmed already
    return;
  }
  const Rect& r = area.pixels;
  // A rect without area (the fill of a bar at zero) has nothing to show.
  if (!(r.max.x > r.min.x && r.max.y > r.min.y)) return;
  Color c = drawn_color();
  float fill = fill_method == FillMethod::None ? 1.f : clamp01(std::isfinite(fill_amount) ? fill_amount : 0.f);
  float scale = std::min(area.pixel_scale.x, area.pixel_scale.y);
  float radius = corner_radius * scale;
  Color oc = outline_thickness > 0 ? tinted(outline_color) : Color::clear();
  float thickness = outline_thickness * scale;
  bool shown = fill > 0 && c.a > 0;
  // A whole plain shape and its outline go out together, each pixel once.
  if (sprite.empty() && (fill >= 1 || !shown)) {
    draw_shape(renderer, r, shown ? c : Color::clear(), oc, thickness, radius);
    return;
  }
  if (shown) {
    bool clipped = fill_method == FillMethod::Horizontal || fill_method == FillMethod::Vertical;
    if (clipped && fill < 1) {
      Rect part = r;
      if (fill_method == FillMethod::Horizontal) {
        float w = r.size().x * fill;
        if (fill_reversed)
          part.min.x = r.max.x - w;
        else
          part.max.x = r.min.x + w;
      } else {
        float h = r.size().y * fill;
        if (fill_reversed)
          part.max.y = r.min.y + h;
        else
          part.min.y = r.max.y - h;
      }
      renderer.push_clip(part);
    }
    if (!sprite.empty())
      SpriteLibrary::shared().draw(sprite, renderer, r, c, fill_method == FillMethod::Radial ? fill : 1.f);
    else if (fill_method == FillMethod::Radial)
      draw_radial(renderer, r, c, fill);
    else
      draw_shape(renderer, r, c, Color::clear(), 0, radius);
    if (clipped && fill < 1) renderer.pop_clip();
  }
  // Over a picture or a part of the shape, the outline is laid on top.
  draw_shape(renderer, r, Color::clear(), oc, thickness, radius);
}

}  // namespace engine::ui
