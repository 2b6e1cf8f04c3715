#pragma once
// Consumable powers, bought and used from the power bar. Arrays indexed by a power hold
// POWER_COUNT entries.
#include <cstdint>

namespace vorlash {

enum Power : int32_t { FROST_NOVA = 0, ARMAGEDDON = 1, INVINCIBILITY = 2, POWER_COUNT = 3, POWER_NONE = -1 };

}  // namespace vorlash
