#pragma once
// The menu as the --report tells it: the screen shown and those before it, the panels open, the
// top bar's texts, the main screen's level, experience and zone, and the campaign's world in view.
// Null when no menu is loaded.
#include <nlohmann/json.hpp>

namespace vorlash {

nlohmann::ordered_json menu_report();

}  // namespace vorlash
