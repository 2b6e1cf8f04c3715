#pragma once
// The screen's safe area: the part of the output that no notch, rounded corner or system bar
// covers, as insets in output pixels from each edge (none on a desktop window unless a tester
// flag sets some). A SafeAreaSetter, on a direct child of a canvas, keeps that object's rect on the
// safe area, so what is anchored inside it stays on the usable screen at any size and shape. It
// refits when the output or the insets change, in the tick the change is seen, and only then.
#include <cstdint>

#include "engine/core/math.hpp"
#include "engine/scene/object.hpp"

namespace engine::ui {

struct Insets {
  float left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const Insets&) const = default;
};

class SafeArea {
 public:
  // Set by the platform (or a test); insets that leave no area are ignored.
  static void set_insets(Insets pixels);
  static Insets insets() { return insets_; }
  // The safe area in canvas units for the current output size.
  static Rect canvas_rect();

 private:
  static inline Insets insets_{};
};

class SafeAreaSetter : public Component {
 public:
  void on_enable() override { UpdateSafeArea(); }
  void update() override;
  // Moves the object's anchors onto the safe area now.
  void UpdateSafeArea();
  // How often it has refitted (tests).
  int32_t refits() const { return refits_; }

 private:
  Insets current_safe_area_{};
  Vec2 current_output_{};
  int32_t refits_ = 0;
};

}  // namespace engine::ui
