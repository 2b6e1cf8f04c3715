#pragma once
// Where the run stands, for the --report JSON summary (app/main.cpp adds it under "world").
#include <nlohmann/json.hpp>

namespace vorlash {

// world_to_play, current_world_index, current_level, current_level_sequence, level_name,
// enemies (live enemies of the room), loading_addressables, rooms_completed, last_unlocked_world.
nlohmann::ordered_json world_report();

}  // namespace vorlash
