#pragma once
// Checks the shipped rooms: the shape of each JSON text, the counts, the walls, where the hero
// enters and leaves, that the exit can be reached with the hero's jumps, that every placement
// sits where its kind belongs, and the stated facts of the built-in rooms (rewards by position,
// the tutorial rooms, merchant rooms, boss casts). Every problem is reported, none is fatal.
#include <string>
#include <string_view>
#include <vector>

#include "game/records/level.hpp"
#include "tools/rooms/lib/enemy_kinds.hpp"

namespace vorlash::rooms {

struct Violation {
  std::string key;
  std::string what;
};

// The whole check of one stored text: its JSON shape, then everything check_level does.
std::vector<Violation> check_room_text(std::string_view key, std::string_view text, const Kinds_Table& kinds);

// Counts, walls, entry and exit, reachability, placements and the facts tied to `key`.
std::vector<Violation> check_level(std::string_view key, const Level& level, const Kinds_Table& kinds);

// Only the JSON shape: the eight fields in record order, vectors with exactly their keys,
// integer rewards and numbers with at most two decimals.
std::vector<std::string> check_text_shape(std::string_view text);

}  // namespace vorlash::rooms
