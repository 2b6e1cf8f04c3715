#pragma once
// The on-screen dynamic joystick: the object's rect is the touch area. A press inside it places
// the stick's `background` under the finger (shown while held when `hide_when_released`), and the
// `handle` follows the finger up to `handle_range` canvas units from that centre. The input is the
// finger's offset divided by the range, at most length 1, zero inside `dead_zone`; vertical() is
// positive UP (screen y down is turned around). Past the range the centre is dragged along with
// the finger when `follow_finger`, so turning back reacts at once.
// force_release() centres the stick and drops its pointer, as when play is interrupted.
#include "engine/core/math.hpp"
#include "engine/ui/widget.hpp"

namespace engine::ui {

class Joystick : public Widget {
 public:
  Ref<RectTransform> background;
  Ref<RectTransform> handle;
  float handle_range = 100;  // canvas units
  float dead_zone = 0;       // fraction of the range
  bool follow_finger = true;
  bool hide_when_released = true;

  float horizontal() const { return input_.x; }
  float vertical() const { return input_.y; }
  Vec2 direction() const { return input_; }
  bool is_held() const { return held_; }
  // Where the stick is centred now (canvas units); meaningful while held.
  Vec2 center() const { return center_; }

  void force_release();

  void start() override;
  bool handles_pointer() const override { return true; }
  void on_pointer_down(const PointerData& data) override;
  void on_pointer_drag(const PointerData& data) override;
  void on_pointer_up(const PointerData&) override { centre(); }
  void on_pointer_cancel() override { centre(); }

 private:
  void follow(Vec2 finger);
  void centre();
  void place_visuals();

  Vec2 input_{};
  Vec2 center_{};
  bool held_ = false;
};

}  // namespace engine::ui
