#pragma once
// The screen's safe area: the part of the output that no notch, rounded corner or system bar
// covers, as insets in output pixels from each edge (none on a desktop window). A SafeArea
// component, on a direct child of a canvas, keeps that object's rect on the safe area every tick,
// so what is anchored inside it stays on the usable screen at any size and shape.
#include "engine/core/math.hpp"
#include "engine/scene/object.hpp"

namespace engine::ui {

struct Insets {
  float left = 0, top = 0, right = 0, bottom = 0;
};

class SafeArea : public Component {
 public:
  // Set by the platform (or a test); insets that leave no area are ignored.
  static void set_insets(Insets pixels);
  static Insets insets() { return insets_; }
  // The safe area in canvas units for the current output size.
  static Rect canvas_rect();

  void start() override { fit(); }
  void update() override { fit(); }
  // Moves the object's anchors onto the safe area now.
  void fit();

 private:
  static inline Insets insets_{};
};

}  // namespace engine::ui
