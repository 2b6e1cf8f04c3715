/*
 * Holds the safe-area insets for the process and fits a RectTransform's anchors to the area they
 * leave. set_insets stores them in output pixels, and canvas_rect converts them to canvas units at
 * the current output size. The setter's update compares both inputs with the copies from its last
 * refit and calls UpdateSafeArea when either differs.
 */
#include "engine/ui/safe_area.hpp"

#include <cmath>

#include "engine/core/log.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine::ui {

void SafeArea::set_insets(Insets p) {
  bool finite = std::isfinite(p.left) && std::isfinite(p.top) && std::isfinite(p.right) && std::isfinite(p.bottom);
  // Rejected insets leave the previous ones in force.
  if (!finite || p.left < 0 || p.top < 0 || p.right < 0 || p.bottom < 0) {
    Log::warning("UI: ignored safe-area insets that are negative or not numbers");
    return;
  }
  insets_ = p;
}

Rect SafeArea::canvas_rect() {
  Vec2 out = Canvas::output_size();
  Insets in = insets_;
  // Insets wider than the output leave the whole output: something must stay reachable.
  if (in.left + in.right >= out.x || in.top + in.bottom >= out.y) in = {};
  return {Canvas::pixels_to_canvas({in.left, in.top}), Canvas::pixels_to_canvas({out.x - in.right, out.y - in.bottom})};
}

void SafeAreaSetter::update() {
  if (SafeArea::insets() != current_safe_area_ || Canvas::output_size() != current_output_) UpdateSafeArea();
}

void SafeAreaSetter::UpdateSafeArea() {
  current_safe_area_ = SafeArea::insets();
  current_output_ = Canvas::output_size();
  // Inputs are recorded and the refit counted before the early returns, so an object with no
  // RectTransform is not retried each tick.
  ++refits_;
  auto* rt = object().get_component<RectTransform>();
  if (!rt) return;
  Rect whole = Canvas::canvas_rect(), safe = SafeArea::canvas_rect();
  Vec2 size = whole.size();
  if (size.x <= 0 || size.y <= 0) return;
  // Anchors are fractions of the whole canvas: an edge 96 units into a width of 1920 gives 0.05.
  rt->anchor_min = {(safe.min.x - whole.min.x) / size.x, (safe.min.y - whole.min.y) / size.y};
  rt->anchor_max = {(safe.max.x - whole.min.x) / size.x, (safe.max.y - whole.min.y) / size.y};
  rt->size_delta = {0, 0};
  rt->set_anchored_position({0, 0});
}

}  // namespace engine::ui
