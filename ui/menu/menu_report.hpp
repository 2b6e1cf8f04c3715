#pragma once
// The menu as the --report tells it: the screen shown and those before it, the panels open, the
// top bar's texts, the main screen's level, experience and zone, the campaign's world in view, the
// talents (levels, price label, the roulette's phase) and the shop (the panel and its confirmation,
// which packs can be bought, the store dialog, the store's orders, the lives screen's buttons).
// Null when no menu is loaded.
#include <nlohmann/json.hpp>

namespace vorlash {

nlohmann::ordered_json menu_report();

}  // namespace vorlash
