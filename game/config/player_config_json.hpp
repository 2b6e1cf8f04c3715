#pragma once
// JSON text of the tuning record. Keys are the field names, written in declaration order; floats
// are written as the shortest decimal that reads back to the same float (0.05, not 0.0500000007).
#include <string>
#include <string_view>

#include "game/config/player_config.hpp"

namespace vorlash {

std::string to_json_text(const Player_Config& config);

// Reads a tuning record. Absent keys keep the defaults of a new record. Anything wrong with a field
// (wrong type, out-of-range or non-finite number, array longer than 10000 or shorter than its
// readers need) is logged with the field's name and that field keeps its default. Empty, null or
// malformed text gives a record of defaults (logged). Never throws.
Player_Config parse_player_config(std::string_view text);

}  // namespace vorlash
