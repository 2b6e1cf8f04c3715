#pragma once
// A bar showing a value between min_value and max_value (0..1 by default): progress, experience,
// volume. The fill rect is stretched from the start edge to the value by its anchors, the handle
// rect (optional) is anchored at the value; both should be children of objects spanning the
// slider. When `interactable`, a press or drag along the slider's rect sets the value.
// on_value_changed gets the new value whenever set_value or a drag changes it.
#include <cstdint>

#include "engine/ui/callbacks.hpp"
#include "engine/ui/widget.hpp"

namespace engine::ui {

// Where the value grows toward. Screen directions: BottomToTop fills upward.
enum class SliderDirection : uint8_t { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Widget {
 public:
  float min_value = 0;
  float max_value = 1;
  bool interactable = true;
  SliderDirection direction = SliderDirection::LeftToRight;
  Ref<RectTransform> fill_rect;
  Ref<RectTransform> handle_rect;
  Callbacks<float> on_value_changed;

  float value() const { return value_; }
  // Clamped into the range; non-finite values are ignored.
  void set_value(float v) { set(v, true); }
  void set_value_without_notify(float v) { set(v, false); }
  // 0 at the start of the range, 1 at its end.
  float normalized_value() const;
  void set_normalized_value(float t);

  // Puts the fill and handle where the value says (also done before every draw).
  void update_visuals();

  bool handles_pointer() const override { return true; }
  void before_draw() override { update_visuals(); }
  void on_pointer_down(const PointerData& data) override;
  void on_pointer_drag(const PointerData& data) override;
  void on_pointer_up(const PointerData&) override { dragging_ = false; }
  void on_pointer_cancel() override { dragging_ = false; }

 private:
  void set(float v, bool notify);
  void set_from_pointer(Vec2 canvas_point);
  bool dragging_ = false;
  float value_ = 0;
};

}  // namespace engine::ui
