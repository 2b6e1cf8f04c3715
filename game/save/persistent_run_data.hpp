#pragma once
// The run in progress, kept in GI::persistentRunData for the whole process and written into every
// save, so a run survives the process being stopped. A run is in progress while current_health > 0.
// Per run: refreshed from the hero at each room completion (CopyData).
#include <cstdint>
#include <string>
#include <vector>

#include "game/records/worlds.hpp"

namespace vorlash {

struct PersistentRunData {
  float current_health = 0;
  int32_t rooms_cleared_without_taking_damage = 0;
  int32_t run_level = 0;
  int32_t xp = 0;
  int32_t sc = 0;
  int32_t accumulated_xp = 0;
  int32_t xp_not_leveled_up = 0;
  std::vector<int32_t> run_upgrades;            // 73 entries by Upgrade once a save is loaded or created
  std::string world;                            // no reader
  int32_t current_world_index = 0;              // no reader
  int32_t current_level = 0;                    // no reader
  int32_t LevelInSequence = 0;                  // no reader
  std::vector<Level_Sequence> level_sequences;  // the zone's sequences minus the rooms already drawn
  int32_t current_level_sequence = 0;
  std::string level_name;
  int32_t level_in_sequence = 0;  // written to the save, never read back
  int32_t rooms_completed = 0;
  bool room_zero_completed = false;
  int32_t reroll_count = 0;
  bool newSave = false;  // the save state was created in this process

  // Takes the hero's run state (health, experience, gold, perks, flawless rooms, run level).
  void CopyData();
  // Lowers current_health to the hero's health when that is lower (saves on focus loss or quit).
  void CopyHealthIfNegativeData();
};

}  // namespace vorlash
