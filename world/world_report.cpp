/*
 * Gathers the run's state from the GI globals into one JSON object and changes none of it. The
 * object is an ordered one, so the keys come out in the order they are assigned here.
 */
#include "world/world_report.hpp"

#include "game/active_level.hpp"
#include "game/gi.hpp"
#include "game/records/worlds.hpp"
#include "game/save/persistent_run_data.hpp"
#include "world/world_system.hpp"

namespace vorlash {

nlohmann::ordered_json world_report() {
  nlohmann::ordered_json j;
  j["world_to_play"] = GI::world_to_play;
  j["current_world_index"] = GI::current_world_index;
  j["current_level"] = GI::current_level;
  j["current_level_sequence"] = GI::current_level_sequence;
  j["level_name"] = GI::persistentRunData.level_name;
  // Slots in the list can be empty, so its size is not the count: three slots with one empty give
  // 2.
  size_t alive = 0;
  for (const auto& e : GI::level.enemys)
    if (e) ++alive;
  j["enemies"] = alive;
  float difficulty = 1;  // outside a zone, as the enemies' scaling reads it
  // Without a world, or with an index outside its list, difficulty stays 1. With three sequences,
  // indexes 0 to 2 are read.
  if (GI::current_world && GI::current_level_sequence >= 0 &&
      GI::current_level_sequence < static_cast<int32_t>(GI::current_world->level_sequences.size()))
    difficulty = GI::current_world->level_sequences[static_cast<size_t>(GI::current_level_sequence)].difficulty;
  j["difficulty"] = difficulty;
  j["dynamic_difficulty_factor"] = GI::dynamic_difficulty_factor;
  j["loading_addressables"] = GI::world_system ? GI::world_system->loading_addressables : 0;
  j["rooms_completed"] = GI::persistentRunData.rooms_completed;
  j["last_unlocked_world"] = GI::last_unlocked_world;
  return j;
}

}  // namespace vorlash
