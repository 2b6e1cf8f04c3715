/*
 * Turns shapes given in an object's local units into output pixels and hands them to the renderer.
 * set_frame fixes the position, rotation and scale that later shape calls go through, so it has to
 * come before them for each look. Apart from text, a shape is mapped to the screen, tested against
 * the cull area and passed on only if its bounds touch it; the same test counts it as drawn or
 * culled. The world-space calls, such as world_gradient and set_world_haze, skip the frame and use
 * only the view.
 */
#include "engine/view/look.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

WorldPainter::WorldPainter(Renderer& renderer, Vec2 view_min, float pixels_per_unit, float viewport_height)
    : renderer_(renderer), ppu_(pixels_per_unit), viewport_height_(viewport_height) {
  Vec2 screen = renderer.output_size();
  Vec2 size = screen / pixels_per_unit;
  view_ = {view_min, view_min + size};
  // view_ has to be set by now, since set_cull_area derives the world cull rectangle from it.
  set_cull_area({{0, 0}, screen});
}

void WorldPainter::set_cull_area(const Rect& pixels) {
  Vec2 m{kCullMarginPixels, kCullMarginPixels};
  // Pixel y grows downwards, so the lower world corner comes from cull_.max.y: with a viewport 720
  // pixels high, 100 pixels per unit and view_.min.y at 0, a max.y of 724 gives -0.04.
  cull_ = {pixels.min - m, pixels.max + m};
  // The same area in world units (y up).
  Vec2 a{view_.min.x + cull_.min.x / ppu_, view_.min.y + (viewport_height_ - cull_.max.y) / ppu_};
  Vec2 b{view_.min.x + cull_.max.x / ppu_, view_.min.y + (viewport_height_ - cull_.min.y) / ppu_};
  cull_world_ = {a, b};
}

void WorldPainter::set_frame(Vec2 origin, float rotation_deg, Vec2 scale) {
  origin_ = origin;
  rot_ = rotation_deg;
  cos_ = std::cos(rotation_deg * kDegToRad);
  sin_ = std::sin(rotation_deg * kDegToRad);
  scale_ = scale;
  // The geometric mean gives lengths without a direction, such as radii and line widths, a single
  // scale: 4 by 1 gives 2. The absolute value keeps a mirrored frame from asking for the root of a
  // negative number.
  uniform_scale_ = std::sqrt(std::abs(scale.x * scale.y));
}

Vec2 WorldPainter::world_to_screen(Vec2 w) const {
  return {(w.x - view_.min.x) * ppu_, viewport_height_ - (w.y - view_.min.y) * ppu_};
}

Vec2 WorldPainter::to_screen(Vec2 local) const {
  // Scaling comes before rotation, so the factors act along the object's own axes and a negative x
  // mirrors it before it turns.
  Vec2 s{local.x * scale_.x, local.y * scale_.y};
  Vec2 r{s.x * cos_ - s.y * sin_, s.x * sin_ + s.y * cos_};
  return world_to_screen(origin_ + r);
}

void WorldPainter::rect(Vec2 center, Vec2 size, Color color, float corner_radius) {
  Vec2 c = to_screen(center);
  Vec2 half{std::abs(size.x * scale_.x) * ppu_ * 0.5f, std::abs(size.y * scale_.y) * ppu_ * 0.5f};
  // Without rotation the box is its own bound; with it, the half diagonal encloses the box at
  // every angle. Half sizes of 30 and 40 pixels give a radius of 50.
  if (!(rot_ == 0 ? on_screen({c - half, c + half}) : on_screen(c, half.length()))) return;
  renderer_.fill_rect({c - half, c + half}, color, to_pixels(corner_radius), rot_);
}

void WorldPainter::rect_outline(Vec2 center, Vec2 size, Color color, float thickness, float corner_radius) {
  Vec2 c = to_screen(center);
  Vec2 half{std::abs(size.x * scale_.x) * ppu_ * 0.5f, std::abs(size.y * scale_.y) * ppu_ * 0.5f};
  if (!(rot_ == 0 ? on_screen({c - half, c + half}) : on_screen(c, half.length()))) return;
  // The width never drops below one pixel, however small the scale.
  renderer_.outline_rect({c - half, c + half}, color, std::max(1.f, to_pixels(thickness)), to_pixels(corner_radius),
                         rot_);
}

void WorldPainter::circle(Vec2 center, float radius, Color color, Roundness curve) {
  Vec2 c = to_screen(center);
  float r = to_pixels(radius);
  if (on_screen(c, std::abs(r))) renderer_.fill_circle(c, r, color, curve);
}

void WorldPainter::glow(Vec2 center, float radius, Color color) {
  Vec2 c = to_screen(center);
  float r = to_pixels(radius);
  if (on_screen(c, std::abs(r))) renderer_.fill_glow(c, std::abs(r), color);
}

void WorldPainter::circle_outline(Vec2 center, float radius, Color color, float thickness, Roundness curve) {
  Vec2 c = to_screen(center);
  float r = to_pixels(radius);
  if (on_screen(c, std::abs(r))) renderer_.outline_circle(c, r, color, std::max(1.f, to_pixels(thickness)), curve);
}

void WorldPainter::ellipse(Vec2 center, Vec2 radii, Color color, Roundness curve) {
  Vec2 r{std::abs(radii.x * scale_.x) * ppu_, std::abs(radii.y * scale_.y) * ppu_};
  Vec2 c = to_screen(center);
  // The longer radius bounds the ellipse at every angle.
  if (!(rot_ == 0 ? on_screen({c - r, c + r}) : on_screen(c, std::max(r.x, r.y)))) return;
  renderer_.fill_ellipse(c, r, color, rot_, curve);
}

void WorldPainter::capsule(Vec2 a, Vec2 b, float radius, Color color, Roundness curve) {
  Vec2 sa = to_screen(a), sb = to_screen(b);
  float r = std::abs(to_pixels(radius));
  Rect box{{std::min(sa.x, sb.x) - r, std::min(sa.y, sb.y) - r}, {std::max(sa.x, sb.x) + r, std::max(sa.y, sb.y) + r}};
  if (on_screen(box)) renderer_.fill_capsule(sa, sb, to_pixels(radius), color, curve);
}

void WorldPainter::line(Vec2 a, Vec2 b, float thickness, Color color) {
  Vec2 sa = to_screen(a), sb = to_screen(b);
  float w = std::max(1.f, to_pixels(thickness));
  // Mitres of a two-point line stay within half the width of its ends.
  Rect box{{std::min(sa.x, sb.x) - w, std::min(sa.y, sb.y) - w}, {std::max(sa.x, sb.x) + w, std::max(sa.y, sb.y) + w}};
  if (on_screen(box)) renderer_.draw_line(sa, sb, color, w);
}

void WorldPainter::polygon(std::initializer_list<Vec2> points, Color color) {
  polygon(std::span<const Vec2>(points.begin(), points.size()), color);
}

void WorldPainter::polygon(std::span<const Vec2> points, Color color) {
  std::array<Vec2, 16> screen;
  // Points past the sixteenth are dropped, and an empty list returns before points[0] is read.
  size_t n = std::min(points.size(), screen.size());
  if (n == 0) return;
  Rect box{to_screen(points[0]), to_screen(points[0])};
  for (size_t i = 0; i < n; ++i) {
    screen[i] = to_screen(points[i]);
    box.min = {std::min(box.min.x, screen[i].x), std::min(box.min.y, screen[i].y)};
    box.max = {std::max(box.max.x, screen[i].x), std::max(box.max.y, screen[i].y)};
  }
  if (!on_screen(box)) return;
  renderer_.fill_polygon(std::span<const Vec2>(screen.data(), n), color);
}

void WorldPainter::text(std::string_view text, Vec2 at, float height, Color color, TextFace face) {
  // Text is neither culled nor counted, and rot_ is not passed on: only its position and height
  // follow the frame.
  renderer_.draw_text(text, to_screen(at), to_pixels(height), color, TextAlign::Center, TextAlign::Center, face);
}

void WorldPainter::world_gradient(const Rect& world_rect, Color top, Color bottom) {
  Vec2 a = world_to_screen({world_rect.min.x, world_rect.max.y});
  Vec2 b = world_to_screen({world_rect.max.x, world_rect.min.y});
  if (!on_screen({{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}})) return;
  renderer_.fill_vertical_gradient({a, b}, top, bottom);
}

}  // namespace engine

namespace engine {

void WorldPainter::set_world_haze(float world_top, float world_bottom, Color color, float amount_top,
                                  float amount_bottom) {
  Renderer::Haze h;
  h.top = world_to_screen({0, world_top}).y;
  h.bottom = world_to_screen({0, world_bottom}).y;
  // Full alpha here leaves the strength of the haze to the two amounts.
  h.color = color.with_alpha(1);
  h.amount_top = amount_top;
  h.amount_bottom = amount_bottom;
  renderer_.set_haze(h);
}

}  // namespace engine

namespace engine {

Rect WorldPainter::screen_rect(const Rect& world) const {
  // The y axis flips, so the world's top left corner becomes the smaller screen corner.
  Vec2 a = world_to_screen({world.min.x, world.max.y}), b = world_to_screen({world.max.x, world.min.y});
  return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
}

}  // namespace engine
