#include "engine/view/look.hpp"

#include <array>
#include <cmath>

namespace engine {

WorldPainter::WorldPainter(Renderer& renderer, Vec2 view_min, float pixels_per_unit, float viewport_height)
    : renderer_(renderer), ppu_(pixels_per_unit), viewport_height_(viewport_height) {
  Vec2 size = renderer.output_size() / pixels_per_unit;
  view_ = {view_min, view_min + size};
}

void WorldPainter::set_frame(Vec2 origin, float rotation_deg, Vec2 scale) {
  origin_ = origin;
  rot_ = rotation_deg;
  cos_ = std::cos(rotation_deg * kDegToRad);
  sin_ = std::sin(rotation_deg * kDegToRad);
  scale_ = scale;
  uniform_scale_ = std::sqrt(std::abs(scale.x * scale.y));
}

Vec2 WorldPainter::world_to_screen(Vec2 w) const {
  return {(w.x - view_.min.x) * ppu_, viewport_height_ - (w.y - view_.min.y) * ppu_};
}

Vec2 WorldPainter::to_screen(Vec2 local) const {
  Vec2 s{local.x * scale_.x, local.y * scale_.y};
  Vec2 r{s.x * cos_ - s.y * sin_, s.x * sin_ + s.y * cos_};
  return world_to_screen(origin_ + r);
}

void WorldPainter::rect(Vec2 center, Vec2 size, Color color, float corner_radius) {
  Vec2 c = to_screen(center);
  Vec2 half{std::abs(size.x * scale_.x) * ppu_ * 0.5f, std::abs(size.y * scale_.y) * ppu_ * 0.5f};
  renderer_.fill_rect({c - half, c + half}, color, to_pixels(corner_radius), rot_);
}

void WorldPainter::rect_outline(Vec2 center, Vec2 size, Color color, float thickness, float corner_radius) {
  Vec2 c = to_screen(center);
  Vec2 half{std::abs(size.x * scale_.x) * ppu_ * 0.5f, std::abs(size.y * scale_.y) * ppu_ * 0.5f};
  renderer_.outline_rect({c - half, c + half}, color, std::max(1.f, to_pixels(thickness)), to_pixels(corner_radius),
                         rot_);
}

void WorldPainter::circle(Vec2 center, float radius, Color color) {
  renderer_.fill_circle(to_screen(center), to_pixels(radius), color);
}

void WorldPainter::circle_outline(Vec2 center, float radius, Color color, float thickness) {
  renderer_.outline_circle(to_screen(center), to_pixels(radius), color, std::max(1.f, to_pixels(thickness)));
}

void WorldPainter::ellipse(Vec2 center, Vec2 radii, Color color) {
  Vec2 r{std::abs(radii.x * scale_.x) * ppu_, std::abs(radii.y * scale_.y) * ppu_};
  renderer_.fill_ellipse(to_screen(center), r, color, rot_);
}

void WorldPainter::capsule(Vec2 a, Vec2 b, float radius, Color color) {
  renderer_.fill_capsule(to_screen(a), to_screen(b), to_pixels(radius), color);
}

void WorldPainter::line(Vec2 a, Vec2 b, float thickness, Color color) {
  renderer_.draw_line(to_screen(a), to_screen(b), color, std::max(1.f, to_pixels(thickness)));
}

void WorldPainter::polygon(std::initializer_list<Vec2> points, Color color) {
  polygon(std::span<const Vec2>(points.begin(), points.size()), color);
}

void WorldPainter::polygon(std::span<const Vec2> points, Color color) {
  std::array<Vec2, 16> screen;
  size_t n = std::min(points.size(), screen.size());
  for (size_t i = 0; i < n; ++i) screen[i] = to_screen(points[i]);
  renderer_.fill_polygon(std::span<const Vec2>(screen.data(), n), color);
}

void WorldPainter::text(std::string_view text, Vec2 at, float height, Color color, bool bold) {
  renderer_.draw_text(text, to_screen(at), to_pixels(height), color, TextAlign::Center, TextAlign::Center, bold);
}

void WorldPainter::world_gradient(const Rect& world_rect, Color top, Color bottom) {
  Vec2 a = world_to_screen({world_rect.min.x, world_rect.max.y});
  Vec2 b = world_to_screen({world_rect.max.x, world_rect.min.y});
  renderer_.fill_vertical_gradient({a, b}, top, bottom);
}

}  // namespace engine
