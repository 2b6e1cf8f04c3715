#pragma once
// Key and gamepad focus for buttons, so every menu can be worked without a pointer. The buttons that can
// take focus are the interactable ones that take key focus, of the topmost canvas that has any,
// and only where a press at the button's centre would reach it (a loading screen or a panel over
// it hides it from the keys as from the mouse).
//   Tab                          the next button in the screen's order (wrapping)
//   arrow keys, W A S D, d-pad,  the nearest button in that direction (the stick once per push
//   stick                        past half way), unless the focused button's on_direction takes it
//   Enter, Space, pad A          a whole click on the focused button, and on it alone
// Without a focused button the first one takes focus, so a lone button answers at once; a press
// of the pointer on a button moves the focus there, so keys, pad and pointer share one focus and
// a screen shows one ring. A screen may put the focus where it should start (focus()).
#include <cstddef>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/render/renderer.hpp"
#include "engine/ui/button.hpp"

namespace engine::ui {

// What the keys asked of the focus this tick.
struct NavigationInput {
  Vec2 direction{};  // canvas axes (y down); zero for none
  bool next = false;
  bool submit = false;
};

class Navigation {
 public:
  // Once per tick, after the pointers (the frame loop calls it).
  static void step();
  static Button* focused() { return focused_.get(); }
  // While suspended the keys move and press nothing (a screen waiting for a key to bind reads
  // them itself); the focus stays where it was.
  static void set_suspended(bool suspended) { suspended_ = suspended; }
  static bool suspended() { return suspended_; }
  static void focus(Button* button) { focused_ = button; }
  // A ring around the focused button, drawn over the canvases.
  static void draw(Renderer& renderer);
  static void reset();

  // This tick's keys and pad as navigation.
  static NavigationInput read_input();

  // Buttons tell while they are enabled on an active object, so a step looks at those alone
  // rather than at every object of the screens.
  static void button_enabled(Button& button);
  static void button_disabled(Button& button);
  static const std::vector<Button*>& enabled_buttons() { return enabled_buttons_; }

 private:
  static inline std::vector<Button*> enabled_buttons_;
  static inline Ref<Button> focused_;
  static inline Vec2 last_stick_{};
  static inline bool suspended_ = false;
};

}  // namespace engine::ui
