#include "ui/menu/menu_requests.hpp"

#include <utility>

#include "engine/core/log.hpp"
#include "game/gi.hpp"

namespace vorlash {

bool MenuRequests::open_shop() {
  engine::Log::info("Shop requested (no shop screen yet)");
  return false;
}

void MenuRequests::show_ad_notice() {
  engine::Log::info("Ad notice waits for the menu screens");
  GI::WaitingForAdAdvise = true;
}

bool MenuRequests::take_ad_notice() { return std::exchange(GI::WaitingForAdAdvise, false); }

}  // namespace vorlash
