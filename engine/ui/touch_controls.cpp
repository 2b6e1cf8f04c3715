#include "engine/ui/touch_controls.hpp"

#include "engine/input/input.hpp"
#include "engine/ui/canvas.hpp"

namespace engine::ui {
namespace {

// F11 is the window's key, not play.
bool key_went_down() {
  for (size_t k = 0; k < static_cast<size_t>(Key::Count); ++k) {
    Key key = static_cast<Key>(k);
    if (key != Key::F11 && Input::went_down(key)) return true;
  }
  return false;
}

bool is_inside(const Object* o, const Object& root) {
  for (; o; o = o->transform().parent() ? &o->transform().parent()->object() : nullptr)
    if (o == &root) return true;
  return false;
}

}  // namespace

void TouchControls::start() {
  canvas_ = object().get_component<Canvas>();
  if (canvas_) canvas_->visible = !keys_in_use_;
}

void TouchControls::update() {
  if (key_went_down()) keys_in_use_ = true;
  for (const PointerEvent& e : Input::pointer_events())
    if (e.phase == PointerPhase::Down && is_inside(Canvas::pointer_target_at(e.position), object()))
      keys_in_use_ = false;
  if (canvas_) canvas_->visible = !keys_in_use_;
}

}  // namespace engine::ui
