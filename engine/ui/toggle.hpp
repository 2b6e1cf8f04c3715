#pragma once
// An on/off switch: a click flips it (when `interactable`), `checkmark` is shown exactly while it
// is on, and on_value_changed gets the new state whenever it changes.
#include "engine/ui/callbacks.hpp"
#include "engine/ui/widget.hpp"

namespace engine::ui {

class Toggle : public Widget {
 public:
  bool interactable = true;
  ObjectRef checkmark;
  Callbacks<bool> on_value_changed;

  bool is_on() const { return on_; }
  void set_is_on(bool on) { set(on, true); }
  void set_is_on_without_notify(bool on) { set(on, false); }

  bool handles_pointer() const override { return true; }
  // The checkmark is usually wired after the toggle is added, so it is first synced here.
  void start() override { show_checkmark(); }
  void on_pointer_down(const PointerData&) override { armed_ = interactable; }
  void on_pointer_click(const PointerData&) override;
  void on_pointer_cancel() override { armed_ = false; }

 private:
  void set(bool on, bool notify);
  void show_checkmark();
  bool on_ = false;
  bool armed_ = false;
};

}  // namespace engine::ui
