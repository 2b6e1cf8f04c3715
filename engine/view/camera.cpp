/*
 * Finds the camera in use and blends its framing between two ticks, from the values frame() saved
 * to the current ones.
 */
#include "engine/view/camera.hpp"

#include "engine/core/time.hpp"
#include "engine/scene/world.hpp"

namespace engine {

Camera* Camera::main() {
  World* w = World::current_or_null();
  return w ? w->find_component<Camera>() : nullptr;
}

void Camera::frame(Vec2 new_offset, float new_distance, bool snap) {
  uint64_t tick = Time::frame_count();
  // A further call in the same tick keeps the saved framing, so the blend still starts from the
  // previous tick's.
  if (framed_tick_ != tick) {
    previous_offset_ = offset;
    previous_distance_ = distance;
    framed_tick_ = tick;
  }
  offset = new_offset;
  distance = new_distance;
  if (snap) {
    previous_offset_ = offset;
    previous_distance_ = distance;
  }
}

Camera2D Camera::view(float alpha) const {
  Vec3 p = transform().drawn_position(alpha);
  // Only what was framed this tick moves between the ticks; an older framing stands.
  bool moving = framed_tick_ == Time::frame_count();
  Camera2D c;
  c.rig = p.xy();
  // An offset going from 0 to 10 shows 2.5 at alpha 0.25; shake is added whole.
  c.offset = (moving ? previous_offset_ + (offset - previous_offset_) * alpha : offset) + shake;
  c.fov_deg = field_of_view;
  c.distance = moving ? previous_distance_ + (distance - previous_distance_) * alpha : distance;
  return c;
}

}  // namespace engine
