#pragma once
// The stated facts of the built-in rooms that a room's key implies.
#include <string>
#include <string_view>
#include <vector>

#include "game/records/level.hpp"
#include "tools/rooms/lib/enemy_kinds.hpp"

namespace vorlash::rooms {

// The tutorial's first room, exactly as authored.
Level first_tutorial_room();

// Kinds that no room of the authored table (t1..t4, 1_1..3_50, 4_1..4_10) may place.
const std::vector<std::string>& kinds_unplaced_by_table();

// Problems with the facts for `key` (rewards, casts, tutorial rules, kinds of the setting).
std::vector<std::string> check_facts(std::string_view key, const Level& level, const Kinds_Table& kinds);

}  // namespace vorlash::rooms
