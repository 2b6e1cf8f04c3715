#include "ui/menu/menu_requests.hpp"

#include "engine/core/log.hpp"
#include "ui/menu/main_menu.hpp"
#include "ui/menu/menu_screen.hpp"

namespace vorlash {

bool MenuRequests::open_shop() {
  MainMenu* menu = MainMenu::Sgt;
  if (!menu) {
    engine::Log::info("Shop requested (no shop panel in a run yet)");
    return false;
  }
  menu->change_to_screen(static_cast<int>(MenuScreenIndex::shop));
  return true;
}

void MenuRequests::show_ad_notice() { ad_notice_pending_ = true; }

bool MenuRequests::take_ad_notice() {
  bool pending = ad_notice_pending_;
  ad_notice_pending_ = false;
  return pending;
}

}  // namespace vorlash
