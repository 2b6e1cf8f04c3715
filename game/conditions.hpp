#pragma once
// Status conditions, shared by the hero and enemies. Each holder keeps an int32 per condition:
// 0 inactive, a positive count of applications, -1 active without end.
#include <array>
#include <cstdint>
#include <string_view>

namespace vorlash {

enum Conditions : int32_t {
  WEAK = 0,
  SLOW = 1,
  INVINCIBLE = 2,
  BLEEDER = 3,
  TOXIC = 4,
  BURN = 5,
  COLD = 6,
  POISON = 7,
  BOLT = 8,
  HOLY = 9,
  DARK = 10,
  STUNNER = 11,
  PHANTOM = 12,
  FROZEN = 13,
  ROOTER = 14,
  CONDITIONS_COUNT = 15,
};

using ConditionArray = std::array<int32_t, CONDITIONS_COUNT>;

constexpr bool is_condition_active(int32_t entry) { return entry > 0 || entry == -1; }

std::string_view condition_name(int32_t condition);
// The sprite of a condition's icon ("condition_SLOW"); the interface registers the pictures.
std::string_view condition_icon(int32_t condition);

}  // namespace vorlash
