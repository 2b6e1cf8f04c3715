#pragma once
// The side-view camera as a component: its object is the camera rig, whose position decides what
// is seen (see Camera2D). The first active camera is the one the frame is drawn with.
#include <cstdint>

#include "engine/render/camera2d.hpp"
#include "engine/scene/object.hpp"

namespace engine {

// Final, so Camera::main() reads the cameras' own list instead of every active object.
class Camera final : public Component {
 public:
  float field_of_view = Camera2D::kDefaultFovDeg;  // degrees, vertical
  float distance = Camera2D::kDefaultDistance;
  Vec2 offset{0, -Camera2D::kViewBelowRig};  // from the rig to the view's centre
  // Moves the view alone, for a shake: not part of the framing and not interpolated.
  Vec2 shake{};
  Color background = Color::rgb(20, 24, 38);

  // Sets the offset and the distance for this tick; a drawn frame between two ticks shows them
  // part way, as it shows positions. `snap` starts from them at once (a new room).
  void frame(Vec2 new_offset, float new_distance, bool snap = false);

  // Width over height of the output the camera draws to (kept up to date by the frame loop).
  static float aspect() { return aspect_; }
  static void set_aspect(float aspect) { aspect_ = aspect > 0.01f ? aspect : 16.f / 9.f; }
  // The first active and enabled camera, or null.
  static Camera* main();

  // The view as of `alpha` between the previous tick and this one.
  Camera2D view(float alpha = 1) const;

 private:
  static inline float aspect_ = 16.f / 9.f;
  Vec2 previous_offset_{0, -Camera2D::kViewBelowRig};
  float previous_distance_ = Camera2D::kDefaultDistance;
  uint64_t framed_tick_ = 0;
};

}  // namespace engine
