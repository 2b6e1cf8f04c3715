#pragma once
// Touch controls that step aside for keys and pads: on a canvas of on-screen controls, it hides
// the canvas (not drawn, still pressable) once a key or a pad button goes down or the pad's stick
// leaves its dead zone, and shows it again when a touch or a mouse press lands on one of its
// controls; that press also works the control. Which kind of input came last (touch, keys or a
// pad) is kept for the whole process, so controls built later start in the same state and a
// screen can say what to press.
#include <cstdint>

#include "engine/scene/object.hpp"

namespace engine::ui {

class Canvas;

enum class InputKind : uint8_t { Touch, Keys, Pad };

class TouchControls : public Component {
 public:
  void start() override;
  void update() override;

  static bool keys_in_use() { return last_ != InputKind::Touch; }
  static InputKind last_input() { return last_; }
  static void reset() { last_ = InputKind::Touch; }

 private:
  Canvas* canvas_ = nullptr;
  static inline InputKind last_ = InputKind::Touch;
};

}  // namespace engine::ui
