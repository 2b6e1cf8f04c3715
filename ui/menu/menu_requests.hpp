#pragma once
// What the run asks of the menu: the shop (not enough crystals) switches the menu to its shop
// screen, and in a run opens the same panel over the run's screens. The notice after a run-end
// advertisement is asked while the menu scene is still loading, so it waits for the menu that the
// returning scene builds.
#include "game/menu_screens.hpp"

namespace vorlash {

class MenuRequests final : public MenuScreens {
 public:
  bool open_shop() override;
  void show_ad_notice() override;
  void refresh_shop() override;

  // The menu screens ask once they are up: true once for the notices asked for since. The request
  // waits in GI::WaitingForAdAdvise, as a finished run's results do, so the menu that the
  // returning scene builds finds it.
  bool take_ad_notice();
};

}  // namespace vorlash
