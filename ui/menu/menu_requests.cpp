/*
 * Passes the run's requests to whichever menu or shop exists at the moment, and keeps the ad
 * notice as a flag that outlives the scene change.
 */
#include "ui/menu/menu_requests.hpp"

#include <utility>

#include "engine/core/log.hpp"
#include "game/gi.hpp"
#include "ui/menu/main_menu.hpp"
#include "ui/menu/menu_screen.hpp"
#include "ui/menu/shop_screen.hpp"

namespace vorlash {

bool MenuRequests::open_shop() {
  MainMenu* menu = MainMenu::Sgt;
  if (!menu) return open_run_shop() != nullptr;
  menu->change_to_screen(static_cast<int>(MenuScreenIndex::shop));
  return true;
}

void MenuRequests::show_ad_notice() {
  engine::Log::info("Ad notice waits for the menu screens");
  GI::WaitingForAdAdvise = true;
}

void MenuRequests::refresh_shop() {
  if (ShopHandler* shop = ShopHandler::Sgt) shop->UpdateButtons();
}

// Reads and clears in one step, so a second call gives false until the flag is set again.
bool MenuRequests::take_ad_notice() { return std::exchange(GI::WaitingForAdAdvise, false); }

}  // namespace vorlash
