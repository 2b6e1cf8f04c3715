#pragma once
// The enemy vocabulary: behaviour flags, movement kinds, shot patterns, difficulty classes and
// spike phases, with their names as the enemy definitions spell them.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace vorlash {

enum Behaviors : int32_t {
  RANGED = 0,
  RANGED_LOOK_PLAYER = 1,
  DEBUFFER = 2,
  SUMMONER = 3,
  MULTIPLE_ATTACK = 4,
  STRONG = 5,
  BOUNCY_SHOTS = 6,
  ARMORED = 7,
  CHARGER = 8,
  FALLING_PROJECTILE = 9,
  SWARM = 10,
  HEALER = 11,
  LOOK_AT = 12,
  IGNORE_PLATFORMS = 13,
  ENRAGE = 14,
  KAMIKAZE = 15,
  CURSED = 16,
  UNDEAD = 17,
  BURROWER = 18,
  RICOCHET_BULLETS_RADIAL = 19,
  SHOCKWAVE = 20,
  SHOVEL = 21,
  JUMP_STOMP = 22,
  UP_DOWN_PLATFORM = 23,
  DONT_ROTATE_IN_WALK = 24,
  AREA_CASTER = 25,
  NONE = 26,
  BEHAVIORS_COUNT = 27,
};

enum class Movement_Type : int32_t {
  KEEP_DISTANCE = 0,
  CHASE_PLAYER = 1,
  RANDOM_FLY_POINT = 2,
  WALK = 3,
  FOLLOW_ALLIE = 4,
  ZERO_G = 5,
  AROUND_PLATFORM = 6,
};
constexpr int32_t kMovementTypeCount = 7;

enum class Shoot_Type : int32_t { SIMPLE = 0, RADIAL = 1, CONSTANT = 2, RADIAL_CIRCULAR = 3 };
constexpr int32_t kShootTypeCount = 4;

enum class Dificulty_Factor : int32_t {
  EASY = 0,
  EASY_MEDIUM = 1,
  MEDIUM = 2,
  MEDIUM_HARD = 3,
  HARD = 4,
  HARD_VERYHARD = 5,
  VERYHARD = 6,
};
constexpr int32_t kDificultyFactorCount = 7;

enum class Spike_State : int32_t { DOWN = 0, ANT = 1, UP = 2, COUNT = 3 };

std::span<const std::string_view> behavior_names();
std::span<const std::string_view> movement_type_names();
std::span<const std::string_view> shoot_type_names();
std::span<const std::string_view> dificulty_factor_names();

// The value whose name is `name` in `names`, or nothing.
std::optional<int32_t> enum_from_name(std::span<const std::string_view> names, std::string_view name);
// The name of `value`, or "?" outside the table.
std::string_view enum_name(std::span<const std::string_view> names, int32_t value);

}  // namespace vorlash
