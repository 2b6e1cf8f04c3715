/*
 * Converts between perk values and their text names through one constant table. The position of a
 * name in the table is the perk's value, so looking up a name is a plain index, and finding a perk
 * is a search that turns the matching position back into the enum. Both directions read the same
 * table and cannot disagree on a spelling: 15 gives "RICOCHET", and "RICOCHET" gives 15 again.
 * Nothing here changes at run time, so calls need no set-up and no order.
 */
#include "game/upgrade.hpp"

namespace vorlash {
namespace {

// Each name must stand at the index equal to its value in the Upgrade enum, because nothing else
// ties the two together. The array size catches a surplus name at compile time, but a swapped pair
// compiles and quietly gives two perks each other's name. A name left out compiles as well: the
// later names move down by one and the last slot holds an empty view. Insert, remove or reorder
// entries here and in the enum together. The spelling matters beyond display, since the same text
// serves as the sprite's address.
constexpr std::array<std::string_view, Upgrade::COUNT> kNames = {"MORE_DAMAGE",
                                                                 "MORE_MAX_HP",
                                                                 "LESS_INCOMING_DAMAGE",
                                                                 "MORE_HP_FROM_ORBS",
                                                                 "MORE_ATTACK_SPEED",
                                                                 "MORE_GOLD_FROM_MONSTERS",
                                                                 "MORE_XP_FROM_MONSTERS",
                                                                 "MORE_DODGE_CHANCE_WHEN_JUMPING",
                                                                 "RESERVED_FOR_PERM_UPDATE_1",
                                                                 "RESERVED_FOR_PERM_UPDATE_2",
                                                                 "RESERVED_FOR_PERM_UPDATE_3",
                                                                 "RESERVED_FOR_PERM_UPDATE_4",
                                                                 "ANGEL_HEAL",
                                                                 "MORE_MAX_HP_WHEN_CLEAR_ROOM_WITHOUT_TAKING_DAMAGE",
                                                                 "MORE_DAMAGE_WHEN_CLEAR_ROOM_WITHOUT_TAKING_DAMAGE",
                                                                 "RICOCHET",
                                                                 "MULTISHOT",
                                                                 "BOUNCY_SHOT",
                                                                 "DIAGONAL_SHOT",
                                                                 "REAR_SHOT",
                                                                 "GATLING",
                                                                 "PIERCING_SHOTS",
                                                                 "TRIPLE_JUMP",
                                                                 "LIFE_PLUS",
                                                                 "TANKER",
                                                                 "UNBREAKABLE",
                                                                 "VAMPIRISM",
                                                                 "ATTACK_PLUS",
                                                                 "RAGE",
                                                                 "FIRE_RATE_PLUS",
                                                                 "MORE_CRIT_DAMAGE",
                                                                 "MORE_CRIT_CHANCE",
                                                                 "FOCUS",
                                                                 "GUIDED_MISSILES",
                                                                 "BLAST_SHOT",
                                                                 "RIFLE_COMPONENT",
                                                                 "SHOTGUN",
                                                                 "GRENADE_LAUNCHER",
                                                                 "LEVITATE",
                                                                 "SNEAKY",
                                                                 "ROCKET_JUMP",
                                                                 "DARK_ESSENCE",
                                                                 "BURN_ESSENCE",
                                                                 "COLD_ESSENCE",
                                                                 "BOLT_ESSENCE",
                                                                 "POISON_ESSENCE",
                                                                 "BOLT_CIRCLE",
                                                                 "FIRE_CIRCLE",
                                                                 "HOLY_CIRCLE",
                                                                 "ICE_CIRCLE",
                                                                 "BLOCK",
                                                                 "BLOODSEEKER",
                                                                 "CLOSE_COMBAT",
                                                                 "DASH",
                                                                 "DEATH_NOVA",
                                                                 "DUMMY",
                                                                 "EXTRA_CHANCE",
                                                                 "FLAMETHROWER",
                                                                 "GRENADE_TOSS",
                                                                 "HEAD_SHOT",
                                                                 "KILLING_SPREE",
                                                                 "LAST_CHANCE",
                                                                 "ROTATING_SHIELDS",
                                                                 "STOMP",
                                                                 "WALL_JUMP",
                                                                 "HEAL",
                                                                 "PHANTOM_ORB",
                                                                 "TOXIC_RESIST",
                                                                 "SLOW_RESIST",
                                                                 "BLEED_RESIST",
                                                                 "DWARF_FORM",
                                                                 "UNBREAKABLE_SHOOTER",
                                                                 "HOLY_ESSENCE"};

}  // namespace

// Takes a plain int32_t so that callers holding a raw index need no cast and may pass a value
// outside the enum. The returned view points at a string literal, so it stays valid for the whole
// program and the caller owns nothing.
std::string_view upgrade_name(int32_t upgrade) {
  // Both bounds are tested before the cast, since a negative value turned into size_t would become
  // a huge index. 72 is the last value that reads the table; -1, 73 and above all give "COUNT", so
  // a caller gets printable text and not an error.
  return upgrade >= 0 && upgrade < Upgrade::COUNT ? kNames[static_cast<size_t>(upgrade)] : std::string_view("COUNT");
}

// The reverse of upgrade_name for the values 0 to 72. The match is exact, including case and
// underscores, so "dash" finds nothing while "DASH" gives 53. The text is only read during the
// call and not kept.
std::optional<Upgrade> upgrade_from_name(std::string_view name) {
  // A linear search over at most 73 short names, with no index to keep in step with the table. The
  // loop position is the enum value, which makes the cast valid; the first match wins, so names
  // must stay unique.
  for (size_t i = 0; i < kNames.size(); ++i)
    if (kNames[i] == name) return static_cast<Upgrade>(i);
  // The "COUNT" that upgrade_name gives for a bad value ends here too, as it is not in the table,
  // so a bad value never comes back as a perk.
  return std::nullopt;
}

}  // namespace vorlash
