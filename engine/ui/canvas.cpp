/*
 * Draws the widget trees of the enabled canvases in sort order and routes pointer events to
 * widgets. Canvases join and leave a shared list as they are enabled and disabled; drawing, the
 * veil search and hit tests sort that list and walk down from each root canvas, forward to draw
 * and backward to hit. A press stores the receiving object's widgets in a capture kept per pointer
 * id, and later moves and the lift go to that capture, wherever the pointer is by then.
 */
#include "engine/ui/canvas.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/log.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/mask.hpp"
#include "engine/ui/navigation.hpp"
#include "engine/ui/widget.hpp"

namespace engine::ui {

namespace {

bool clips(const Object& o) {
  const Mask* m = o.get_component<Mask>();
  return m && m->enabled();
}

template <class F>
void for_each_widget(const Object& o, F&& f) {
  const auto& components = o.components();
  for (size_t i = 0; i < components.size(); ++i)
    if (auto* w = component_cast<Widget>(components[i].get()); w && !w->is_destroyed() && w->enabled()) f(*w);
}

bool has_raycast_target(const Object& o) {
  bool found = false;
  for_each_widget(o, [&](Widget& w) { found = found || w.raycast_target(); });
  return found;
}

bool handles_pointer(const Object& o) {
  bool found = false;
  for_each_widget(o, [&](Widget& w) { found = found || w.handles_pointer(); });
  return found;
}

bool visible(const Object& o) { return o.active_self() && !o.is_destroyed(); }

void draw_tree(const Object& o, const UiFrame& parent, Renderer& renderer) {
  if (!visible(o)) return;
  UiFrame f = RectTransform::frame_in(o, parent);
  float s = Canvas::scale();
  DrawArea area{Canvas::canvas_to_pixels(f.canvas_rect()), {s * f.scale.x, s * f.scale.y}};
  // All before_draw calls finish before the first draw, so a widget can still change another on
  // the same object, as Button does with its image's tint, whichever comes first in the component
  // list.
  for_each_widget(o, [](Widget& w) { w.before_draw(); });
  for_each_widget(o, [&](Widget& w) { w.draw(renderer, area); });
  bool clip = clips(o);
  // The object's own widgets are already drawn when the clip is pushed, so a mask cuts its
  // children and not itself.
  if (clip) renderer.push_clip(area.pixels);
  const auto& children = o.transform().children();
  for (size_t i = 0; i < children.size(); ++i) draw_tree(children[i]->object(), f, renderer);
  if (clip) renderer.pop_clip();
}

// The last veil in drawing order that covers the output and no mask clips.
void find_veil(const Object& o, const UiFrame& parent, Rect output, Image*& found) {
  // Objects are visited in the order of draw_tree and a later match overwrites found, so the last
  // one drawn wins. A veil with zero alpha does not count.
  if (!visible(o)) return;
  UiFrame f = RectTransform::frame_in(o, parent);
  Rect px = Canvas::canvas_to_pixels(f.canvas_rect());
  bool covers =
      px.min.x <= output.min.x && px.min.y <= output.min.y && px.max.x >= output.max.x && px.max.y >= output.max.y;
  for_each_widget(o, [&](Widget& w) {
    auto* image = dynamic_cast<Image*>(&w);
    if (image && image->veil && covers && image->drawn_color().a > 0) found = image;
  });
  if (clips(o)) return;
  const auto& children = o.transform().children();
  for (size_t i = 0; i < children.size(); ++i) find_veil(children[i]->object(), f, output, found);
}

// Topmost object with a raycast target under `p`: later siblings and children before parents.
Object* hit_tree(Object& o, const UiFrame& parent, Vec2 p) {
  if (!visible(o)) return nullptr;
  UiFrame f = RectTransform::frame_in(o, parent);
  bool inside = f.canvas_rect().contains(p);
  // Outside a mask the children are not drawn, so they cannot be hit either. Without a mask the
  // search goes on, since children may reach beyond their parent's rectangle.
  if (!inside && clips(o)) return nullptr;
  const auto& children = o.transform().children();
  for (size_t i = children.size(); i-- > 0;)
    if (Object* hit = hit_tree(children[i]->object(), f, p)) return hit;
  return inside && has_raycast_target(o) ? &o : nullptr;
}

// Climbs from the hit object to the nearest one with a widget that handles pointers, so a press on
// an image lying on a button goes to the button.
Object* pointer_handler(Object* hit) {
  for (Object* o = hit; o; o = o->transform().parent() ? &o->transform().parent()->object() : nullptr)
    if (handles_pointer(*o)) return o;
  return nullptr;
}

bool finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

}  // namespace

// --- Registry and mapping ----------------------------------------------------------------------

std::array<Canvas::Capture, Canvas::kMaxPointers> Canvas::captures_{};

void Canvas::on_enable() {
  if (std::find(canvases_.begin(), canvases_.end(), this) == canvases_.end()) canvases_.push_back(this);
  sorted_ = false;
}

void Canvas::on_disable() { canvases_.erase(std::remove(canvases_.begin(), canvases_.end(), this), canvases_.end()); }
void Canvas::on_destroy() { on_disable(); }

// A refused size leaves the previous one in force. A size near zero would bring scale(), by which
// pixels_to_canvas divides, close to zero too.
void Canvas::set_output_size(Vec2 pixels) {
  if (!finite(pixels) || pixels.x < 1 || pixels.y < 1) {
    Log::warning("UI: ignored an output size without area");
    return;
  }
  output_size_ = pixels;
}

// The smaller ratio lets the whole reference canvas fit, and canvas_to_pixels centres it. Were the
// reference 1000 by 500 and the output 2000 by 2000, the scale would be min(2, 4) = 2 and the
// offset (0, 500), so canvas point (10, 10) would land on pixel (20, 520).
float Canvas::scale() { return std::min(output_size_.x / kReferenceCanvas.x, output_size_.y / kReferenceCanvas.y); }

Vec2 Canvas::canvas_to_pixels(Vec2 p) {
  float s = scale();
  return (output_size_ - kReferenceCanvas * s) * 0.5f + p * s;
}

Rect Canvas::canvas_to_pixels(const Rect& r) { return {canvas_to_pixels(r.min), canvas_to_pixels(r.max)}; }

Vec2 Canvas::pixels_to_canvas(Vec2 p) {
  float s = scale();
  return (p - (output_size_ - kReferenceCanvas * s) * 0.5f) / s;
}

Rect Canvas::canvas_rect() { return {pixels_to_canvas({0, 0}), pixels_to_canvas(output_size_)}; }

void Canvas::set_interface_scale(float scale) {
  if (!std::isfinite(scale)) return;
  interface_scale_ = std::clamp(scale, 0.5f, 2.f);
}

// Enlarges no further than keep_room still fits, but a lack of room never pushes the result below
// 1. With a room of 1500 by 900 and keep_room 1000 by 750, fit is min(1.5, 1.2) = 1.2, so a
// setting of 2 gives 1.2 while 0.5 stays 0.5. A keep_room axis of zero counts as 1, which rules
// out enlargement.
float Canvas::effective_scale() const {
  if (!follows_interface_scale || interface_scale_ == 1) return 1;
  Vec2 room = canvas_rect().size();
  float fit = std::min(keep_room.x > 0 ? room.x / keep_room.x : 1.f, keep_room.y > 0 ? room.y / keep_room.y : 1.f);
  return std::min(interface_scale_, std::max(1.f, fit));
}

UiFrame Canvas::frame() const {
  float s = effective_scale();
  if (s == 1) return root_frame();
  Rect r = canvas_rect();
  return {{r.min * (1 / s), r.max * (1 / s)}, {}, {s, s}};
}

void Canvas::sort_canvases() {
  if (sorted_) return;
  // Equal sort orders fall back on the serial, which keeps ties in a fixed order although
  // std::sort is not stable.
  std::sort(canvases_.begin(), canvases_.end(), [](const Canvas* a, const Canvas* b) {
    return a->sort_order != b->sort_order ? a->sort_order < b->sort_order : a->serial() < b->serial();
  });
  sorted_ = true;
}

// A canvas with another above it is drawn and hit as part of that one's tree; the walks over the
// list skip it, or it would be handled twice.
bool Canvas::is_root(const Canvas& canvas) {
  const Transform* parent = canvas.transform().parent();
  return !parent || !parent->object().get_component_in_parent<Canvas>();
}

// --- Drawing -------------------------------------------------------------------------------------

void Canvas::draw_all(Renderer& renderer, int between_order, Between between, void* context) {
  set_output_size(renderer.output_size());
  // Orders may have changed since the last frame; the sort is in place and allocation-free.
  sorted_ = false;
  sort_canvases();
  UiFrame root = root_frame();
  for (size_t i = 0; i < canvases_.size(); ++i) {
    if (!is_root(*canvases_[i])) continue;
    // Runs once, ahead of the first root canvas at or above between_order, even if that canvas is
    // not visible. With orders 0, 5 and 10 and between_order 5 it comes after the first; if none
    // reaches it, the call after the loop does it.
    if (between && canvases_[i]->sort_order >= between_order) {
      between(context, renderer);
      between = nullptr;
    }
    if (canvases_[i]->visible) draw_tree(canvases_[i]->object(), root, renderer);
  }
  if (between) between(context, renderer);
  if (folded_veil_) renderer.end_veil();  // the image ends it; this covers one left undrawn
  folded_veil_ = nullptr;
  Navigation::draw(renderer);
}

// The output size is set first because find_veil compares against it. folded_veil_ stays null when
// the renderer declines the veil; otherwise it lasts until draw_all clears it.
void Canvas::fold_veil(Renderer& renderer) {
  set_output_size(renderer.output_size());
  Image* veil = top_veil();
  folded_veil_ = veil && renderer.begin_veil(veil->drawn_color()) ? veil : nullptr;
}

Image* Canvas::top_veil() {
  sorted_ = false;
  sort_canvases();
  UiFrame root = root_frame();
  Image* found = nullptr;
  Rect output{{0, 0}, output_size_};
  for (size_t i = 0; i < canvases_.size(); ++i)
    if (is_root(*canvases_[i]) && canvases_[i]->visible) find_veil(canvases_[i]->object(), root, output, found);
  return found;
}

// --- Pointers ------------------------------------------------------------------------------------

Object* Canvas::pointer_target_at(Vec2 canvas_point) {
  if (!finite(canvas_point)) return nullptr;
  sorted_ = false;
  sort_canvases();
  UiFrame root = root_frame();
  // The first hit from the top ends the search, even on an object that handles no pointers, so a
  // plain raycast target shields what lies below it.
  for (size_t i = canvases_.size(); i-- > 0;)
    if (is_root(*canvases_[i]))
      if (Object* hit = hit_tree(canvases_[i]->object(), root, canvas_point)) return hit;
  return nullptr;
}

Object* Canvas::press_receiver_at(Vec2 canvas_point) { return pointer_handler(pointer_target_at(canvas_point)); }

size_t Canvas::root_canvases_from_top(std::span<Canvas*> out) {
  sorted_ = false;
  sort_canvases();
  size_t n = 0;
  for (size_t i = canvases_.size(); i-- > 0 && n < out.size();)
    if (is_root(*canvases_[i])) out[n++] = canvases_[i];
  return n;
}

bool Canvas::is_pointer_captured(int pointer_id) {
  return pointer_id >= 0 && pointer_id < kMaxPointers && captures_[static_cast<size_t>(pointer_id)].active;
}

void Canvas::dispatch_pointers(std::span<const PointerEvent> events) {
  for (const PointerEvent& event : events) {
    if (event.pointer_id < 0 || event.pointer_id >= kMaxPointers || !finite(event.position)) {
      if (!warned_pointer_id_) Log::warning("UI: ignored a pointer event with a bad id or position");
      warned_pointer_id_ = true;
      continue;
    }
    Capture& capture = captures_[static_cast<size_t>(event.pointer_id)];
    switch (event.phase) {
      case PointerPhase::Down: press(event); break;
      case PointerPhase::Move:
        if (capture.active) move(capture, event);
        break;
      case PointerPhase::Up:
        if (capture.active) lift(capture, event);
        break;
    }
  }
}

// Run before each move and lift, since widgets may have gone or been switched off since the last
// event. Those left are packed to the front in place, which works because kept never passes i.
bool Canvas::still_held(Capture& c) {
  Object* target = c.target.get();
  if (!target || target->is_destroyed() || !target->active_in_hierarchy()) {
    c.active = false;
    return false;
  }
  int kept = 0;
  for (int i = 0; i < c.widget_count; ++i) {
    Widget* w = c.widgets[static_cast<size_t>(i)].get();
    if (w && w->is_active_and_enabled()) c.widgets[static_cast<size_t>(kept++)] = w;
  }
  c.widget_count = kept;
  c.active = kept > 0;
  return c.active;
}

namespace {
// Calls `f` on each widget the capture still holds, stopping if a handler drops the capture.
template <class CaptureT, class F>
void deliver(CaptureT& c, F&& f) {
  // A handler may end up in release_pointers_of or reset_pointers, which clear active, so it is
  // tested again before each widget.
  for (int i = 0; i < c.widget_count && c.active; ++i)
    if (Widget* w = c.widgets[static_cast<size_t>(i)].get(); w && w->is_active_and_enabled()) f(*w);
}
}  // namespace

void Canvas::press(const PointerEvent& event) {
  Capture& c = captures_[static_cast<size_t>(event.pointer_id)];
  if (c.active) {
    // A second press without a release (lost Up): the old holder lets go first.
    PointerEvent up = event;
    up.phase = PointerPhase::Up;
    lift(c, up);
  }
  Object* handler = pointer_handler(pointer_target_at(event.position));
  if (!handler) return;
  c = Capture{};
  c.target = handler;
  for_each_widget(*handler, [&](Widget& w) {
    if (!w.handles_pointer()) return;
    if (c.widget_count == kMaxHandlersPerObject) {
      if (!warned_handlers_) Log::warning("UI: too many pointer widgets on one object; extra ones ignored");
      warned_handlers_ = true;
      return;
    }
    c.widgets[static_cast<size_t>(c.widget_count++)] = &w;
  });
  if (c.widget_count == 0) return;
  // Set before the handlers run, since deliver sends nothing for an inactive capture.
  c.active = true;
  c.inside = true;
  c.press_position = c.last_position = event.position;
  PointerData d{event.pointer_id, event.position, event.position, {}, true};
  deliver(c, [&](Widget& w) { w.on_pointer_enter(d); });
  deliver(c, [&](Widget& w) { w.on_pointer_down(d); });
}

void Canvas::move(Capture& c, const PointerEvent& event) {
  if (!still_held(c)) return;
  bool inside = RectTransform::frame_of(*c.target.get()).canvas_rect().contains(event.position);
  PointerData d{event.pointer_id, event.position, c.press_position, event.position - c.last_position, inside};
  // Stored after d has taken its step from the old value: going from 10 to 14 gives a delta of 4.
  c.last_position = event.position;
  if (inside != c.inside) {
    c.inside = inside;
    if (inside)
      deliver(c, [&](Widget& w) { w.on_pointer_enter(d); });
    else
      deliver(c, [&](Widget& w) { w.on_pointer_exit(d); });
  }
  deliver(c, [&](Widget& w) { w.on_pointer_drag(d); });
}

void Canvas::lift(Capture& c, const PointerEvent& event) {
  if (!still_held(c)) return;
  // The release place may not have been reported as a move, so one is made up to bring inside up
  // to date. Last seen inside at (10, 10) and lifted outside at (90, 10), the widgets get an exit
  // and a drag, then an up with inside false and no click.
  if (event.position != c.last_position) {
    PointerEvent last_move = event;
    last_move.phase = PointerPhase::Move;
    move(c, last_move);
    if (!c.active) return;
  }
  PointerData d{event.pointer_id, event.position, c.press_position, {}, c.inside};
  deliver(c, [&](Widget& w) { w.on_pointer_up(d); });
  if (c.inside) deliver(c, [&](Widget& w) { w.on_pointer_click(d); });
  // A lifted finger has left the widget; the mouse is still over it.
  if (c.inside && event.pointer_id != 0) deliver(c, [&](Widget& w) { w.on_pointer_exit(d); });
  c.active = false;
}

// Takes the widget out of the captures without a cancel call. Other widgets of the same object go
// on receiving events, and a capture left empty ends.
void Canvas::forget_widget(Widget& widget) {
  for (Capture& c : captures_) {
    if (!c.active) continue;
    int kept = 0;
    for (int i = 0; i < c.widget_count; ++i) {
      Widget* w = c.widgets[static_cast<size_t>(i)].get();
      if (w && w != &widget) c.widgets[static_cast<size_t>(kept++)] = w;
    }
    c.widget_count = kept;
    if (kept == 0) c.active = false;
  }
}

void Canvas::release_pointers_of(const Object& object) {
  for (Capture& c : captures_) {
    if (!c.active || c.target.get() != &object) continue;
    // Cleared before the cancel calls, so a deliver loop running on this capture stops instead of
    // sending more events to the cancelled widgets.
    c.active = false;
    for (int i = 0; i < c.widget_count; ++i)
      if (Widget* w = c.widgets[static_cast<size_t>(i)].get()) w->on_pointer_cancel();
  }
}

void Canvas::reset_pointers() {
  for (Capture& c : captures_) {
    bool was_active = c.active;
    c.active = false;
    if (was_active)
      for (int i = 0; i < c.widget_count; ++i)
        if (Widget* w = c.widgets[static_cast<size_t>(i)].get()) w->on_pointer_cancel();
    // Wiped last, because the cancel loop still reads the widgets from the slot.
    c = Capture{};
  }
}

}  // namespace engine::ui
