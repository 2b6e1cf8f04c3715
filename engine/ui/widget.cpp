/*
 * Cancels a pointer-handling widget's pointers before its own disable hook runs.
 */
#include "engine/ui/widget.hpp"

#include "engine/ui/canvas.hpp"

namespace engine::ui {

void Widget::on_disable() {
  if (handles_pointer()) {
    on_pointer_cancel();
    Canvas::forget_widget(*this);
  }
  on_widget_disable();
}

}  // namespace engine::ui
