#pragma once
// The living enemies of the room for the program's run report.
#include <nlohmann/json.hpp>

namespace vorlash {

// One object per living enemy: kind, stats, position, movement type, behaviour names and the
// active conditions (name -> slot value).
nlohmann::ordered_json enemies_report();

}  // namespace vorlash
