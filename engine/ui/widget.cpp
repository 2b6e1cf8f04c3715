/*
 * Finds the pixel area an object's widgets draw into, and on disabling cancels a widget's pointers
 * before the canvas forgets it.
 */
#include "engine/ui/widget.hpp"

#include "engine/ui/canvas.hpp"

namespace engine::ui {

DrawArea draw_area_of(const Object& object) {
  UiFrame f = RectTransform::frame_of(object);
  float s = Canvas::scale();
  return {Canvas::canvas_to_pixels(f.canvas_rect()), {s * f.scale.x, s * f.scale.y}};
}

void Widget::on_disable() {
  if (handles_pointer()) {
    on_pointer_cancel();
    Canvas::forget_widget(*this);
  }
  on_widget_disable();
}

}  // namespace engine::ui
