#pragma once
// Consumable powers, bought and used from the power bar. Arrays indexed by a power hold
// POWER_COUNT entries.
#include <array>
#include <cstdint>
#include <string_view>

namespace vorlash {

enum Power : int32_t { FROST_NOVA = 0, ARMAGEDDON = 1, INVINCIBILITY = 2, POWER_COUNT = 3, POWER_NONE = -1 };

// The enum name of a power ("FROST_NOVA"), also its picture's address; empty for none.
constexpr std::string_view power_name(int32_t power) {
  constexpr std::array<std::string_view, POWER_COUNT> names = {"FROST_NOVA", "ARMAGEDDON", "INVINCIBILITY"};
  return power >= 0 && power < POWER_COUNT ? names[static_cast<size_t>(power)] : std::string_view{};
}

}  // namespace vorlash
