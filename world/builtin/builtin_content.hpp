#pragma once
// The built-in default content: a JSON text for every configuration key the game uses, answered
// when the remote configuration service cannot be used. Zone texts are built from records, enemy
// tuning is stored as text, room layouts come from the embedded files content/rooms/<key>.json,
// and "player_config" is the record in force with its fractions shortened.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/config/player_config.hpp"

namespace vorlash {

// The text for `key`, or nothing. Placement keys of hazards and friends (the angel, webs, holes,
// spikes, the gargoyle, the decoy) answer nothing and log what is being loaded ("Load spike").
// Unknown keys answer nothing without a log line. A room whose embedded file is missing answers
// nothing.
std::optional<std::string> builtin_text(std::string_view key, const Player_Config& config_in_force);

// Every key the table answers or logs, in table order: the zone list, 21 zone records, 204 room
// layouts (t1..t4, 1_1..1_50, 2_1..2_50, 3_1..3_50, 4_1..4_50), 66 enemy records, 17 placement keys
// and "player_config".
const std::vector<std::string>& builtin_keys();

}  // namespace vorlash
