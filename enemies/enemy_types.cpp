/*
 * Translates between the numeric values of the enemy enums and the words that spell them. Each
 * table is a compile-time array whose index is the enum value, and small accessors hand it out as
 * a read-only span. Both lookups take such a span, so one pair of functions serves all the tables:
 * the caller picks a table, then converts a word to a number or a number back to a word.
 */
#include "enemies/enemy_types.hpp"

#include <array>

namespace vorlash {
namespace {

// Position is the value: "CHARGER" stands at index 8 because CHARGER = 8. A surplus string fails
// to compile, but a missing one leaves an empty last entry and a swapped pair goes unnoticed, so
// edit the enum and the table together.
constexpr std::array<std::string_view, BEHAVIORS_COUNT> kBehaviors = {"RANGED",
                                                                      "RANGED_LOOK_PLAYER",
                                                                      "DEBUFFER",
                                                                      "SUMMONER",
                                                                      "MULTIPLE_ATTACK",
                                                                      "STRONG",
                                                                      "BOUNCY_SHOTS",
                                                                      "ARMORED",
                                                                      "CHARGER",
                                                                      "FALLING_PROJECTILE",
                                                                      "SWARM",
                                                                      "HEALER",
                                                                      "LOOK_AT",
                                                                      "IGNORE_PLATFORMS",
                                                                      "ENRAGE",
                                                                      "KAMIKAZE",
                                                                      "CURSED",
                                                                      "UNDEAD",
                                                                      "BURROWER",
                                                                      "RICOCHET_BULLETS_RADIAL",
                                                                      "SHOCKWAVE",
                                                                      "SHOVEL",
                                                                      "JUMP_STOMP",
                                                                      "UP_DOWN_PLATFORM",
                                                                      "DONT_ROTATE_IN_WALK",
                                                                      "AREA_CASTER",
                                                                      "NONE"};
// The length comes from a constant written by hand beside the enum, so a new movement kind needs
// the enumerator, the count and the word here.
constexpr std::array<std::string_view, kMovementTypeCount> kMovement = {
    "KEEP_DISTANCE", "CHASE_PLAYER", "RANDOM_FLY_POINT", "WALK", "FOLLOW_ALLIE", "ZERO_G", "AROUND_PLATFORM"};
constexpr std::array<std::string_view, kShootTypeCount> kShoot = {"SIMPLE", "RADIAL", "CONSTANT", "RADIAL_CIRCULAR"};
constexpr std::array<std::string_view, kDificultyFactorCount> kDificulty = {
    "EASY", "EASY_MEDIUM", "MEDIUM", "MEDIUM_HARD", "HARD", "HARD_VERYHARD", "VERYHARD"};

}  // namespace

// The arrays have static storage, so these spans stay valid as long as the program runs.
std::span<const std::string_view> behavior_names() { return kBehaviors; }
std::span<const std::string_view> movement_type_names() { return kMovement; }
std::span<const std::string_view> shoot_type_names() { return kShoot; }
std::span<const std::string_view> dificulty_factor_names() { return kDificulty; }

// Matches exactly, case included, by a linear scan: among the movement names "WALK" gives 3 and
// "walk" gives nothing.
std::optional<int32_t> enum_from_name(std::span<const std::string_view> names, std::string_view name) {
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return static_cast<int32_t>(i);
  return std::nullopt;
}

// Among the four shot names 3 gives "RADIAL_CIRCULAR", while 4 and -1 both give "?".
std::string_view enum_name(std::span<const std::string_view> names, int32_t value) {
  return value >= 0 && static_cast<size_t>(value) < names.size() ? names[static_cast<size_t>(value)] : "?";
}

}  // namespace vorlash
