/*
 * Turns the pointer events that reach a button into its press, release, exit and click callbacks,
 * and picks the tint its image is drawn with. A press arms the click, a release outside disarms
 * it, and the click handler spends it.
 */
#include "engine/ui/button.hpp"

#include "engine/ui/navigation.hpp"

namespace engine::ui {

void Button::on_enable() { Navigation::button_enabled(*this); }
void Button::on_widget_disable() { Navigation::button_disabled(*this); }

void Button::before_draw() {
  if (!target_graphic) target_graphic = object().get_component<Image>();
  Image* graphic = target_graphic.get();
  if (!graphic) return;
  graphic->set_state_tint(!interactable ? disabled_tint : is_pressed() ? pressed_tint : normal_tint);
}

void Button::on_pointer_down(const PointerData&) {
  armed_ = interactable;
  if (!interactable) return;
  if (takes_key_focus) Navigation::focus(this);
  pressed_ = true;
  over_ = true;
  on_press.invoke();
}

void Button::on_pointer_enter(const PointerData&) { over_ = true; }

// Canvas::lift sends a finger's exit after its release, when pressed_ is already false, so on_exit
// does not run then.
void Button::on_pointer_exit(const PointerData&) {
  over_ = false;
  if (pressed_) on_exit.invoke();
}

void Button::on_pointer_up(const PointerData& data) {
  // Canvas::lift sends the click after this call, so armed_ must outlast pressed_.
  armed_ = armed_ && data.inside;
  if (!pressed_) return;
  pressed_ = false;
  on_release.invoke();
}

void Button::on_pointer_click(const PointerData&) {
  bool click = armed_ && interactable;
  armed_ = false;
  if (click) on_click.invoke();
}

void Button::activate() {
  if (!interactable) return;
  on_press.invoke();
  on_release.invoke();
  on_click.invoke();
}

void Button::on_pointer_cancel() {
  pressed_ = false;
  over_ = false;
  armed_ = false;
}

}  // namespace engine::ui
