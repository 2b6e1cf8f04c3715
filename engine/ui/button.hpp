#pragma once
// A pressable control. on_click runs when a press that started on the button is released over
// it; on_press and on_release bracket every accepted press, and on_exit runs when a held pointer
// slides off (sliding back and releasing still clicks). A button that is not `interactable`
// ignores presses (they still stop at it) and shows `disabled_tint`; turning it off mid-press
// cancels the click. The tint goes to `target_graphic` (the Image on the same object unless set).
#include <functional>

#include "engine/core/math.hpp"
#include "engine/ui/callbacks.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/widget.hpp"

namespace engine::ui {

class Button : public Widget {
 public:
  bool interactable = true;
  // False for a button shown over play, where Space, Enter, the arrows and the pad drive the
  // game: those keys must never work it as well.
  bool takes_key_focus = true;
  Ref<Image> target_graphic;
  Color normal_tint = Color::white();
  Color pressed_tint{0.78f, 0.78f, 0.78f, 1};
  Color disabled_tint{0.78f, 0.78f, 0.78f, 0.5f};

  // Asked first when this button has the key focus and a direction comes (canvas axes, y down):
  // true keeps the focus here, for a strip or a slider that the arrows move instead.
  std::function<bool(Vec2 direction)> on_direction;

  Callbacks<> on_click;
  Callbacks<> on_press;
  Callbacks<> on_release;
  Callbacks<> on_exit;

  // Held down with the pointer over it.
  bool is_pressed() const { return pressed_ && over_; }
  // A whole press and click at once (a key on the focused button).
  void activate();

  bool handles_pointer() const override { return true; }
  void before_draw() override;
  void on_pointer_down(const PointerData& data) override;
  void on_pointer_enter(const PointerData& data) override;
  void on_pointer_exit(const PointerData& data) override;
  void on_pointer_up(const PointerData& data) override;
  void on_pointer_click(const PointerData& data) override;
  void on_pointer_cancel() override;
  void on_enable() override;

 protected:
  void on_widget_disable() override;

 private:
  bool pressed_ = false;
  bool over_ = false;
  bool armed_ = false;  // this press may still click
};

}  // namespace engine::ui
