#pragma once
// Which key and which pad button use each power, and how to name them to the player: one table
// for the hero's controls and for the screens that tell the player what to press.
#include <cstdint>
#include <string_view>

#include "engine/input/input.hpp"

namespace vorlash {

struct PowerKeys {
  engine::Key key;
  engine::PadButton pad;
  std::string_view key_label;  // as printed on the key
  std::string_view pad_label;  // as printed on the pad
};

// The keys of a power (Power value 0 to POWER_COUNT - 1); FROST_NOVA's for any other.
const PowerKeys& power_keys(int32_t power);
// A key or pad button of `power` went down this tick.
bool power_key_went_down(int32_t power);

}  // namespace vorlash
