#pragma once
// The readable room descriptions under content/rooms/src (one file per zone, "*.rooms").
// Each room starts with `room <key>` and lists its pieces, one per line; `#` starts a comment:
//   walls X0 X1 [TOP]     inner faces of the left and right walls (6 wide, from y -3 to TOP, 15)
//   floor X0 X1 [TOP]     a floor slab 6 deep whose top is at TOP (default 0)
//   block X0 X1 Y0 Y1     a solid block by its edges
//   ground X Y W H        a solid block by centre and size, as stored
//   ice                   the top of the block of the line before is ice
//   plat X Y W            a one-way platform
//   entry X Y / exit X Y  where the hero starts and where the exit stands
//   place KIND X Y; X Y   one placement with its points
// Grounds are stored in the order of their lines (walls gives left, then right). Rewards are not
// described: the generator fills them from the room's position.
#include <string>
#include <string_view>
#include <vector>

#include "game/records/level.hpp"

namespace vorlash::rooms {

struct Room_Description {
  std::string key;
  Level level;  // rewards still 0
};

struct Parse_Result {
  std::vector<Room_Description> rooms;
  std::vector<std::string> errors;  // "<source>:<line>: what is wrong"
};

// Parses one description text; `source` names it in error messages.
Parse_Result parse_descriptions(std::string_view text, std::string_view source);

// The stored record: numbers rounded to two decimals and rewards from the position rule.
Level finish_level(const Room_Description& room);

// Compact JSON text of a finished level, fields in record order.
std::string level_text(const Level& level);

}  // namespace vorlash::rooms
