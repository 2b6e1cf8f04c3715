/*
 * Binds the screen interfaces to the shared run screens and to the menu requests held here, and
 * turns the binding check into an exit status.
 */
#include "app/bindings.hpp"

namespace vorlash::app {

ProcessBindings::ProcessBindings()
    : screens_(run_screen_bindings()),
      offers_binding_(screens_.offers),
      hud_binding_(screens_.hud),
      powers_binding_(screens_.powers),
      stops_binding_(screens_.stops),
      menu_binding_(menu_) {}

int check_bindings(bool strict) {
  if (engine::Bindings::check()) return 0;
  return strict ? kUnboundStatus : 0;
}

}  // namespace vorlash::app
