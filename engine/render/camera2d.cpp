/*
 * Maps points between the world and a pixel viewport from the camera's position, field of view and
 * distance. view_height() is the base of it all: the visible rectangle and the pixel scale derive
 * from it, and both mappings share that scale and midpoint, so each undoes the other.
 */
#include "engine/render/camera2d.hpp"

namespace engine {
namespace {

// A degenerate viewport still maps somewhere sensible instead of dividing by zero.
Vec2 safe_size(const Rect& viewport) {
  Vec2 s = viewport.size();
  return {s.x > 0 ? s.x : 1.f, s.y > 0 ? s.y : 1.f};
}

}  // namespace

float Camera2D::view_height() const {
  // clamp() would let NaN through, hence the test first. The lower bound keeps the tangent above
  // zero.
  float fov = std::isfinite(fov_deg) ? std::clamp(fov_deg, 0.01f, 179.f) : kDefaultFovDeg;
  float dist = std::isfinite(distance) && distance > 0 ? distance : kDefaultDistance;
  return 2.f * dist * std::tan(fov * 0.5f * kDegToRad);
}

float Camera2D::distance_for_height(float height, float fov_deg) {
  float fov = std::isfinite(fov_deg) ? std::clamp(fov_deg, 0.01f, 179.f) : kDefaultFovDeg;
  if (!std::isfinite(height) || height <= 0) return kDefaultDistance;
  return height / (2.f * std::tan(fov * 0.5f * kDegToRad));
}

Rect Camera2D::view_rect(Vec2 viewport_size) const {
  float h = view_height();
  float aspect = viewport_size.y > 0 ? viewport_size.x / viewport_size.y : 1.f;
  Vec2 half{h * aspect * 0.5f, h * 0.5f};
  Vec2 c = view_center();
  return {c - half, c + half};
}

float Camera2D::pixels_per_unit(const Rect& viewport) const { return safe_size(viewport).y / view_height(); }

Vec2 Camera2D::world_to_screen(Vec2 world, const Rect& viewport) const {
  float scale = pixels_per_unit(viewport);
  Vec2 mid = viewport.min + safe_size(viewport) * 0.5f;
  Vec2 d = world - view_center();
  // Minus because screen y grows downwards: at 1080 pixels and the default view, about 64 pixels
  // per unit, a point one unit above the centre lands at y = 476.
  return {mid.x + d.x * scale, mid.y - d.y * scale};
}

Vec2 Camera2D::screen_to_world(Vec2 screen, const Rect& viewport) const {
  float scale = pixels_per_unit(viewport);
  Vec2 mid = viewport.min + safe_size(viewport) * 0.5f;
  Vec2 c = view_center();
  return {c.x + (screen.x - mid.x) / scale, c.y - (screen.y - mid.y) / scale};
}

}  // namespace engine
