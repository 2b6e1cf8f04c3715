#pragma once
// Which action and which pad button use each power: one table for the hero's controls and for the
// screens that tell the player what to press (the key itself is the player's to choose).
#include <cstdint>
#include <string_view>

#include "engine/input/input.hpp"
#include "game/controls.hpp"

namespace vorlash {

struct PowerKeys {
  Action action;  // its keys are in Controls::bindings
  engine::PadButton pad;
  std::string_view pad_label;  // as printed on the pad
};

// The keys of a power (Power value 0 to POWER_COUNT - 1); FROST_NOVA's for any other.
const PowerKeys& power_keys(int32_t power);
// A key or pad button of `power` went down this tick.
bool power_key_went_down(int32_t power);

}  // namespace vorlash
