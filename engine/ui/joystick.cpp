/*
 * Turns a held pointer into a stick vector. A press fixes center_, drags recompute input_ from the
 * finger's offset to it, and release or cancel goes through centre(), which zeroes input_.
 * place_visuals() derives the handle's place from both, so it runs after they are settled.
 */
#include "engine/ui/joystick.hpp"

#include <cmath>

#include "engine/ui/canvas.hpp"

namespace engine::ui {

void Joystick::start() {
  if (hide_when_released && !held_)
    if (RectTransform* bg = background.get()) bg->object().set_active(false);
}

void Joystick::on_pointer_down(const PointerData& data) {
  held_ = true;
  center_ = data.position;
  input_ = {};
  if (RectTransform* bg = background.get()) {
    bg->object().set_active(true);
    bg->move_pivot_to(center_);
  }
  place_visuals();
}

void Joystick::on_pointer_drag(const PointerData& data) {
  if (held_) follow(data.position);
}

void Joystick::follow(Vec2 finger) {
  // The floor keeps the divisions below finite when handle_range is zero or negative.
  float range = handle_range > 1e-3f ? handle_range : 1e-3f;
  Vec2 offset = finger - center_;
  Vec2 raw{offset.x / range, -offset.y / range};
  float length = raw.length();
  if (follow_finger && length > 1) {
    // Drag the centre so that the finger sits exactly one range away.
    Vec2 dir = offset.normalized();
    // With a range of 100 and the finger 150 to the right, the centre moves 50 right. `raw` keeps
    // the old offset of 1.5, which is cut to length 1 below.
    center_ = finger - dir * range;
    if (RectTransform* bg = background.get()) bg->move_pivot_to(center_);
  }
  // Input is not rescaled past the dead zone: with 0.2 it steps from 0 to just over 0.2.
  if (!std::isfinite(length) || length <= dead_zone)
    input_ = {};
  else
    input_ = length > 1 ? raw / length : raw;
  place_visuals();
}

void Joystick::place_visuals() {
  if (RectTransform* h = handle.get()) h->move_pivot_to(center_ + Vec2{input_.x, -input_.y} * handle_range);
}

void Joystick::centre() {
  held_ = false;
  input_ = {};
  // The handle goes back to the middle of the ring, wherever the ring rests.
  if (RectTransform* bg = background.get()) center_ = bg->rect().center();
  place_visuals();
  if (hide_when_released)
    if (RectTransform* bg = background.get()) bg->object().set_active(false);
}

void Joystick::force_release() {
  Canvas::release_pointers_of(object());
  centre();
}

}  // namespace engine::ui
