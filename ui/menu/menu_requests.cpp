#include "ui/menu/menu_requests.hpp"

#include "engine/core/log.hpp"

namespace vorlash {

bool MenuRequests::open_shop() {
  engine::Log::info("Shop requested (no shop screen yet)");
  return false;
}

void MenuRequests::show_ad_notice() {
  engine::Log::info("Ad notice waits for the menu screens");
  ad_notice_pending_ = true;
}

bool MenuRequests::take_ad_notice() {
  bool pending = ad_notice_pending_;
  ad_notice_pending_ = false;
  return pending;
}

}  // namespace vorlash
