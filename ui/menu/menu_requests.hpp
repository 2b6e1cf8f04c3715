#pragma once
// What the run asks of the menu, as the menu can answer it today: there is no shop screen yet,
// so a shop asked for opens nothing and says so; the notice after a run-end advertisement waits
// for the menu that the returning scene builds to show it.
#include "game/menu_screens.hpp"

namespace vorlash {

class MenuRequests final : public MenuScreens {
 public:
  bool open_shop() override;
  void show_ad_notice() override;

  // The menu screens ask once they are up: true once for the notices asked for since. The request
  // waits in GI::WaitingForAdAdvise, as a finished run's results do, so the menu that the
  // returning scene builds finds it.
  bool take_ad_notice();
};

}  // namespace vorlash
