#pragma once
// The composition root's bindings: every interface a lower layer calls, bound for the whole
// process to what the game plays with. The in-run screens forward to the screens of the run in
// play (headless runs have them too, answered by --perk-policy or the bot); the menu's requests go
// to their local back end. The outside services are bound by DesktopServices.
#include "engine/core/binding.hpp"
#include "game/menu_screens.hpp"
#include "game/offer_screens.hpp"
#include "game/power_bar.hpp"
#include "game/run_hud.hpp"
#include "game/run_stops.hpp"
#include "ui/hud/run_screen_bindings.hpp"
#include "ui/menu/menu_requests.hpp"

namespace vorlash::app {

// An unbound interface stops the start in tests and debug builds; release builds say so loudly
// and play on (a call through it still stops the program, naming it).
#ifdef NDEBUG
inline constexpr bool kStrictBindings = false;
#else
inline constexpr bool kStrictBindings = true;
#endif

// The status of a start refused for an unbound interface.
inline constexpr int kUnboundStatus = 3;

class ProcessBindings {
 public:
  ProcessBindings();

  const OfferScreensOnRig& offers() const { return screens_.offers; }
  MenuRequests& menu() { return menu_; }

 private:
  RunScreenBindings& screens_;
  MenuRequests menu_;
  engine::ScopedBinding<OfferScreens> offers_binding_;
  engine::ScopedBinding<RunHud> hud_binding_;
  engine::ScopedBinding<PowerBar> powers_binding_;
  engine::ScopedBinding<RunStops> stops_binding_;
  engine::ScopedBinding<MenuScreens> menu_binding_;
};

// The start-up check: 0 when every interface the program calls is bound. Otherwise each unbound
// one is named on the standard error, and the status is kUnboundStatus when `strict`.
int check_bindings(bool strict = kStrictBindings);

}  // namespace vorlash::app
