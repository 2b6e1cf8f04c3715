/*
 * Turns anchors, pivot, size delta and the Transform's position and scale into a UiFrame, the
 * offset and scale that carry an object's own coordinates onto the canvas. frame_of climbs to the
 * root, then composes frames on the way back down: frame_in picks where an object's frame comes
 * from and child_frame does the arithmetic. No frame is stored here, so a query walks the
 * ancestors again and sees fields changed since the last one. move_pivot_to runs the same mapping
 * backwards to find a position.
 */
#include "engine/ui/rect_transform.hpp"

#include <algorithm>

#include "engine/scene/world.hpp"
#include "engine/ui/canvas.hpp"

namespace engine::ui {

void RectTransform::set_anchored_position(Vec2 p) {
  // The layout owns x and y alone; the local z is read back so that placing an object keeps its
  // depth.
  Vec3 local = transform().local_position();
  transform().set_local_position({p.x, p.y, local.z});
}

void RectTransform::apply(const RectLayout& layout) {
  anchor_min = layout.anchor_min;
  anchor_max = layout.anchor_max;
  pivot = layout.pivot;
  size_delta = layout.size_delta;
  set_anchored_position(layout.anchored_position);
}

UiFrame RectTransform::child_frame(const UiFrame& parent, Vec2 anchor_min, Vec2 anchor_max, Vec2 pivot,
                                   Vec2 anchored_position, Vec2 size_delta, Vec2 scale) {
  const Rect& p = parent.local;
  Vec2 psize = p.size();
  Vec2 amin{p.min.x + anchor_min.x * psize.x, p.min.y + anchor_min.y * psize.y};
  Vec2 amax{p.min.x + anchor_max.x * psize.x, p.min.y + anchor_max.y * psize.y};
  Vec2 box = amax - amin;
  // A negative size (anchors crossed, or a big negative delta) collapses to a line, never inverts.
  Vec2 size{std::max(0.f, box.x + size_delta.x), std::max(0.f, box.y + size_delta.y)};
  // In a parent 200 wide starting at 0, anchors and pivot of 0.5, position 10 and size delta 100
  // give an empty anchor box at 100, a pivot point at 110 and a rect from 60 to 160. With scale 2
  // under an unscaled parent the offset is 110 - 220 = -110, so the rect covers 10 to 210 and the
  // pivot stays at 110.
  Vec2 pivot_point{amin.x + box.x * pivot.x + anchored_position.x, amin.y + box.y * pivot.y + anchored_position.y};
  Vec2 min{pivot_point.x - size.x * pivot.x, pivot_point.y - size.y * pivot.y};

  UiFrame f;
  f.local = {min, min + size};
  f.scale = {parent.scale.x * scale.x, parent.scale.y * scale.y};
  // Scaling about the pivot: the pivot keeps its place in the parent's frame.
  f.offset = {parent.offset.x + parent.scale.x * (pivot_point.x - scale.x * pivot_point.x),
              parent.offset.y + parent.scale.y * (pivot_point.y - scale.y * pivot_point.y)};
  return f;
}

UiFrame RectTransform::frame_in(const Object& object, const UiFrame& parent) {
  // Tested first: a canvas starts a frame of its own, whatever lies above it or sits beside it on
  // the object.
  if (const auto* canvas = object.get_component<Canvas>()) return canvas->frame();
  const auto* rt = object.get_component<RectTransform>();
  if (!rt) return parent;
  Vec3 s = object.transform().local_scale();
  return child_frame(parent, rt->anchor_min, rt->anchor_max, rt->pivot, rt->anchored_position(), rt->size_delta,
                     {s.x, s.y});
}

UiFrame RectTransform::frame_of(const Object& object) {
  const Transform* parent = object.transform().parent();
  UiFrame pf = parent ? frame_of(parent->object()) : Canvas::root_frame();
  return frame_in(object, pf);
}

UiFrame RectTransform::frame() const { return frame_of(object()); }
Rect RectTransform::rect() const { return frame().canvas_rect(); }
Rect RectTransform::screen_rect() const { return Canvas::canvas_to_pixels(rect()); }

void RectTransform::move_pivot_to(Vec2 canvas_point) {
  const Transform* parent = transform().parent();
  UiFrame pf = parent ? frame_of(parent->object()) : Canvas::root_frame();
  UiFrame f = frame_in(object(), pf);
  Vec2 size = f.local.size();
  Vec2 pivot_local{f.local.min.x + size.x * pivot.x, f.local.min.y + size.y * pivot.y};
  // The pivot is a fixed point of the object's own scaling, so its canvas place is the parent's map.
  Vec2 now = pf.to_canvas(pivot_local);
  // The gap is in canvas units but the position is in the parent's, so a gap of 30 under a parent
  // scale of 2 moves the object by 15. The tests below keep a zero scale from dividing.
  Vec2 delta = canvas_point - now;
  if (pf.scale.x != 0) delta.x /= pf.scale.x;
  if (pf.scale.y != 0) delta.y /= pf.scale.y;
  set_anchored_position(anchored_position() + delta);
}

RectTransform* create_ui_object(std::string name, Transform* parent, const RectLayout& layout) {
  Object* o = create_object(std::move(name), parent);
  auto* rt = o->add_component<RectTransform>();
  rt->apply(layout);
  return rt;
}

}  // namespace engine::ui
