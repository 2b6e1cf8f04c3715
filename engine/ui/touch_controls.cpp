/*
 * Remembers for the whole process which kind of input came last and shows or hides the canvas by
 * it. start looks the canvas up once and applies what earlier instances recorded; update then
 * polls input each tick and sets the visibility again.
 */
#include "engine/ui/touch_controls.hpp"

#include "engine/input/input.hpp"
#include "engine/ui/canvas.hpp"

namespace engine::ui {
namespace {

// F11 is the window's key, not play.
bool key_used() {
  for (size_t k = 0; k < static_cast<size_t>(Key::Count); ++k) {
    Key key = static_cast<Key>(k);
    if (key != Key::F11 && Input::went_down(key)) return true;
  }
  return false;
}

bool pad_used() {
  for (size_t b = 0; b < static_cast<size_t>(PadButton::Count); ++b)
    if (Input::went_down(static_cast<PadButton>(b))) return true;
  return Input::axis(PadAxis::LeftX) != 0 || Input::axis(PadAxis::LeftY) != 0;
}

bool is_inside(const Object* o, const Object& root) {
  // A null object, as when a press hits nothing, skips the loop and counts as outside.
  for (; o; o = o->transform().parent() ? &o->transform().parent()->object() : nullptr)
    if (o == &root) return true;
  return false;
}

}  // namespace

void TouchControls::start() {
  canvas_ = object().get_component<Canvas>();
  if (canvas_) canvas_->visible = !keys_in_use();
}

void TouchControls::update() {
  // Later checks overwrite earlier ones, so within one tick a key beats the pad and a press on the
  // controls beats both.
  if (pad_used()) last_ = InputKind::Pad;
  if (key_used()) last_ = InputKind::Keys;
  for (const PointerEvent& e : Input::pointer_events())
    if (e.phase == PointerPhase::Down && is_inside(Canvas::pointer_target_at(e.position), object()))
      last_ = InputKind::Touch;
  if (canvas_) canvas_->visible = !keys_in_use();
}

}  // namespace engine::ui
