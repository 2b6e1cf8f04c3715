#pragma once
// The base of every UI component that draws or takes pointers. The canvas walks its tree and,
// per active object, calls before_draw and then draw on its enabled widgets in component order
// (children after their parent, later siblings on top).
//
// Pointers: a press goes to the topmost object under it that has a raycast target; from there it
// bubbles up to the nearest object with a widget that handles pointers, and every enabled such
// widget on that object gets the press and keeps the pointer (drags, enter/exit, release) until
// it is lifted, even outside its rect. A widget that is disabled, or whose object goes inactive,
// is told on_pointer_cancel and gets nothing more from that pointer.
#include <cstdint>

#include "engine/core/math.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/object.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine::ui {

// One pointer as the widgets see it. Positions are canvas units.
struct PointerData {
  int pointer_id = 0;
  Vec2 position{};
  Vec2 press_position{};
  Vec2 delta{};         // since the previous event of this pointer
  bool inside = false;  // over the receiving object's rect
};

// What a widget draws into: its rect in output pixels and how many pixels one of its own units
// spans (canvas scale × the Transform scales above and on it).
struct DrawArea {
  Rect pixels;
  Vec2 pixel_scale{1, 1};
};

// The area the widgets of `object` draw into at the current output size, as the canvas hands it
// to them (tests and layout checks).
DrawArea draw_area_of(const Object& object);

class Widget : public Component {
 public:
  virtual void before_draw() {}
  virtual void draw(Renderer& /*renderer*/, const DrawArea& /*area*/) {}

  // Whether presses inside this object's rect stop here (and so do not reach what is below).
  virtual bool raycast_target() const { return handles_pointer(); }
  virtual bool handles_pointer() const { return false; }

  virtual void on_pointer_down(const PointerData& /*data*/) {}
  virtual void on_pointer_drag(const PointerData& /*data*/) {}
  virtual void on_pointer_enter(const PointerData& /*data*/) {}
  virtual void on_pointer_exit(const PointerData& /*data*/) {}
  virtual void on_pointer_up(const PointerData& /*data*/) {}
  // Released inside the rect after a press on it.
  virtual void on_pointer_click(const PointerData& /*data*/) {}
  // The pointer was taken away (widget disabled, object hidden, forced release).
  virtual void on_pointer_cancel() {}

  void on_disable() final;

 protected:
  // The last part of on_disable, for widgets that keep a list of the enabled ones.
  virtual void on_widget_disable() {}
};

}  // namespace engine::ui
