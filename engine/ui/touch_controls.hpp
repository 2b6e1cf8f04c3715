#pragma once
// Touch controls that step aside for keys and pads: on a canvas of on-screen controls, it hides
// the canvas (not drawn, still pressable) once a key or a pad button goes down or the pad's stick
// leaves its dead zone, and shows it again when a touch or a mouse press lands on one of its
// controls; that press also works the control. Which kind of input came last is kept for the
// whole process, so controls built later start in the same state.
#include "engine/scene/object.hpp"

namespace engine::ui {

class Canvas;

class TouchControls : public Component {
 public:
  void start() override;
  void update() override;

  static bool keys_in_use() { return keys_in_use_; }
  static void reset() { keys_in_use_ = false; }

 private:
  Canvas* canvas_ = nullptr;
  static inline bool keys_in_use_ = false;
};

}  // namespace engine::ui
