/*
 * A click flips the switch only if a press armed it while interactable, and uses up that arming;
 * set() updates the checkmark before listeners are told.
 */
#include "engine/ui/toggle.hpp"

namespace engine::ui {

void Toggle::on_pointer_click(const PointerData&) {
  bool flip = armed_ && interactable;
  armed_ = false;
  if (flip) set(!on_, true);
}

void Toggle::set(bool on, bool notify) {
  bool changed = on != on_;
  on_ = on;
  show_checkmark();
  if (changed && notify) on_value_changed.invoke(on_);
}

void Toggle::show_checkmark() {
  if (Object* mark = checkmark.get()) mark->set_active(on_);
}

}  // namespace engine::ui
