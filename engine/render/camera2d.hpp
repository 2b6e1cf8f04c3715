#pragma once
// The side-view camera: a rig position in world units, the camera's offset from it, a vertical
// field of view and a distance. The view is centred on rig + offset (by default 10 units below the
// rig), and its height is 2 · distance · tan(fov / 2), so
// the narrow field of view of the game (3–4°) reads as a near-orthographic view. Screens are
// pixel viewports with y down; the world has y up.
//
// kDefaultDistance = 291 units: at 16:9 with the 3.32° the game sets for that shape, the view is
// 29.99 × 16.87 units. The other shapes the game zooms for give 26.8 × 20.1 (4:3, 3.95°),
// 30.5 × 15.2 (2:1, 3°) and 30.4 × 14.0 (19.5:9, 2.76°).
#include "engine/core/math.hpp"

namespace engine {

struct Camera2D {
  static constexpr float kDefaultDistance = 291.f;
  static constexpr float kDefaultFovDeg = 3.32f;
  static constexpr float kViewBelowRig = 10.f;

  Vec2 rig;
  Vec2 offset{0, -kViewBelowRig};
  float fov_deg = kDefaultFovDeg;
  float distance = kDefaultDistance;

  Vec2 view_center() const { return rig + offset; }
  // The distance at which a view of `fov_deg` is `height` world units tall.
  static float distance_for_height(float height, float fov_deg);
  // World units from the bottom to the top of the view; fov is kept within (0.01°, 179°).
  float view_height() const;
  float view_width(float aspect) const { return view_height() * aspect; }
  // The world rectangle a viewport of that pixel size shows (min = bottom left).
  Rect view_rect(Vec2 viewport_size) const;
  float pixels_per_unit(const Rect& viewport) const;

  Vec2 world_to_screen(Vec2 world, const Rect& viewport) const;
  Vec2 screen_to_world(Vec2 screen, const Rect& viewport) const;
};

}  // namespace engine
