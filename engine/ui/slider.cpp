/*
 * Keeps a value within a range and mirrors it in the anchors of the fill and handle. Setters and
 * pointer input all end in set(), which clamps, stores, refreshes the visuals and only then
 * notifies, so listeners see the slider already up to date. A drag counts only after a press that
 * was accepted while interactable.
 */
#include "engine/ui/slider.hpp"

#include <algorithm>
#include <cmath>

namespace engine::ui {

float Slider::normalized_value() const {
  float span = max_value - min_value;
  // A reversed range works, as its negative span cancels out: from 10 to 0, a value of 7.5 gives
  // -2.5 / -10 = 0.25. An empty range reads as 0 instead of dividing by zero.
  if (!std::isfinite(span) || std::fabs(span) < 1e-9f) return 0;
  return clamp01((value_ - min_value) / span);
}

void Slider::set_normalized_value(float t) {
  if (!std::isfinite(t)) return;
  set(lerp(min_value, max_value, clamp01(t)), true);
}

void Slider::set(float v, bool notify) {
  if (!std::isfinite(v)) return;
  // std::clamp needs its bounds in order, which a reversed range would break.
  float lo = std::min(min_value, max_value), hi = std::max(min_value, max_value);
  v = std::clamp(v, lo, hi);
  // Compared after clamping, so asking for 5 when already at a maximum of 1 notifies no one.
  bool changed = v != value_;
  value_ = v;
  update_visuals();
  if (changed && notify) on_value_changed.invoke(value_);
}

void Slider::update_visuals() {
  float t = normalized_value();
  bool horizontal = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
  // In canvas space y grows downward, so "bottom to top" runs from anchor 1 toward 0.
  bool from_far_end = direction == SliderDirection::RightToLeft || direction == SliderDirection::BottomToTop;
  float pos = from_far_end ? 1 - t : t;
  if (RectTransform* fill = fill_rect.get()) {
    float& lo = horizontal ? fill->anchor_min.x : fill->anchor_min.y;
    float& hi = horizontal ? fill->anchor_max.x : fill->anchor_max.y;
    // For RightToLeft at 0.3, pos is 0.7 and the fill spans 0.7 to 1. Only the anchors along the
    // slider's axis are written.
    lo = from_far_end ? pos : 0;
    hi = from_far_end ? 1 : pos;
  }
  if (RectTransform* handle = handle_rect.get()) {
    (horizontal ? handle->anchor_min.x : handle->anchor_min.y) = pos;
    (horizontal ? handle->anchor_max.x : handle->anchor_max.y) = pos;
  }
}

void Slider::set_from_pointer(Vec2 p) {
  auto* rt = object().get_component<RectTransform>();
  if (!rt) return;
  Rect r = rt->rect();
  Vec2 size = r.size();
  bool horizontal = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
  float length = horizontal ? size.x : size.y;
  if (length <= 0) return;
  // A finger beyond the rect gives a value outside 0..1, which set_normalized_value() clamps, so
  // the slider rests at its end.
  float t = horizontal ? (p.x - r.min.x) / length : (p.y - r.min.y) / length;
  bool from_far_end = direction == SliderDirection::RightToLeft || direction == SliderDirection::BottomToTop;
  set_normalized_value(from_far_end ? 1 - t : t);
}

void Slider::on_pointer_down(const PointerData& data) {
  if (!interactable) return;
  dragging_ = true;
  set_from_pointer(data.position);
}

void Slider::on_pointer_drag(const PointerData& data) {
  if (dragging_ && interactable) set_from_pointer(data.position);
}

}  // namespace engine::ui
