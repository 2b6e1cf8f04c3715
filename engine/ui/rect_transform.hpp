#pragma once
// Placement of a UI object inside its parent's rectangle, in canvas units (the 1920×1080
// reference canvas, origin at its top-left corner, x right, y DOWN — the same space as pointer
// events). Anchors and pivot are fractions of the parent rect measured from its top-left corner:
// (0, 0) is the top-left, (1, 1) the bottom-right.
//
// The rect is the anchor box (anchor_min..anchor_max of the parent rect) grown by size_delta; its
// pivot sits at the anchor box's pivot point moved by anchored_position. anchored_position is the
// Transform's local x and y, so code that moves a UI object through its Transform moves it on
// screen. The Transform's local scale scales the rect and everything under it about the pivot.
// Objects without a RectTransform under a canvas pass their parent's rect on unchanged.
#include <string>

#include "engine/core/math.hpp"
#include "engine/scene/object.hpp"

namespace engine::ui {

// Where an object's own coordinates land on the canvas: canvas = offset + scale × local.
// `local` is the object's rect in its own coordinates (those its children are laid out in).
struct UiFrame {
  Rect local;
  Vec2 offset{};
  Vec2 scale{1, 1};

  Vec2 to_canvas(Vec2 p) const { return {offset.x + scale.x * p.x, offset.y + scale.y * p.y}; }
  Rect canvas_rect() const { return {to_canvas(local.min), to_canvas(local.max)}; }
};

// Set-up values for a RectTransform, for designated initialisers.
struct RectLayout {
  Vec2 anchor_min{0.5f, 0.5f};
  Vec2 anchor_max{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchored_position{};
  Vec2 size_delta{100, 100};

  // Fills the parent rect, inset by `inset` canvas units on every side.
  static RectLayout stretch(float inset = 0) { return {{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {-2 * inset, -2 * inset}}; }
  // A fixed-size box whose pivot sits `position` away from the parent's `anchor` point.
  static RectLayout at(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivot = {0.5f, 0.5f}) {
    return {anchor, anchor, pivot, position, size};
  }
};

class RectTransform : public Component {
 public:
  Vec2 anchor_min{0.5f, 0.5f};
  Vec2 anchor_max{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 size_delta{100, 100};

  Vec2 anchored_position() const { return transform().local_position().xy(); }
  void set_anchored_position(Vec2 p);
  void apply(const RectLayout& layout);

  // The rect in canvas units and in output pixels (Canvas::output_size).
  Rect rect() const;
  Rect screen_rect() const;
  // The rect's size in its own (unscaled) units.
  Vec2 size() const { return frame().local.size(); }
  UiFrame frame() const;

  // Moves the object so that its pivot lands on a canvas point.
  void move_pivot_to(Vec2 canvas_point);

  // The frame of an object with this layout (and Transform scale) inside its parent's frame.
  static UiFrame child_frame(const UiFrame& parent, Vec2 anchor_min, Vec2 anchor_max, Vec2 pivot,
                             Vec2 anchored_position, Vec2 size_delta, Vec2 scale);
  // The frame of any object of a UI tree (the canvas frame for canvases and for objects outside
  // any canvas).
  static UiFrame frame_of(const Object& object);
  static UiFrame frame_in(const Object& object, const UiFrame& parent);
};

// Creates an object with a RectTransform laid out by `layout` under `parent`.
RectTransform* create_ui_object(std::string name, Transform* parent, const RectLayout& layout = {});

}  // namespace engine::ui
