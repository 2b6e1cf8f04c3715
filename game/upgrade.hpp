/*
 * Defines the numbering that the perk arrays and the name table share, and the two conversions
 * between a perk's number and its name. A perk travels through the code as its number.
 */
#pragma once
// Perk identifiers. Values 0 to 7 also identify the permanent talents. Perk levels are plain
// stack counts in arrays of COUNT entries indexed by these values.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace vorlash {

// A scoped enum, unlike Upgrade: a rarity needs an explicit cast before it can serve as a number
// or an index.
enum class Rarity : int32_t { Common = 0, Rare = 1, Epic = 2, Legendary = 3 };

// Unscoped, so a perk converts to int32_t and indexes an array without a cast. The price is that
// short names such as DASH, HEAL and COUNT are visible throughout the namespace.
enum Upgrade : int32_t {
  MORE_DAMAGE = 0,
  MORE_MAX_HP = 1,
  LESS_INCOMING_DAMAGE = 2,
  MORE_HP_FROM_ORBS = 3,
  MORE_ATTACK_SPEED = 4,
  MORE_GOLD_FROM_MONSTERS = 5,
  MORE_XP_FROM_MONSTERS = 6,
  MORE_DODGE_CHANCE_WHEN_JUMPING = 7,
  // Values 8 to 11 hold their places between the talents and the perks from 12 on.
  RESERVED_FOR_PERM_UPDATE_1 = 8,
  RESERVED_FOR_PERM_UPDATE_2 = 9,
  RESERVED_FOR_PERM_UPDATE_3 = 10,
  RESERVED_FOR_PERM_UPDATE_4 = 11,
  ANGEL_HEAL = 12,
  MORE_MAX_HP_WHEN_CLEAR_ROOM_WITHOUT_TAKING_DAMAGE = 13,
  MORE_DAMAGE_WHEN_CLEAR_ROOM_WITHOUT_TAKING_DAMAGE = 14,
  RICOCHET = 15,
  MULTISHOT = 16,
  BOUNCY_SHOT = 17,
  DIAGONAL_SHOT = 18,
  REAR_SHOT = 19,
  GATLING = 20,
  PIERCING_SHOTS = 21,
  TRIPLE_JUMP = 22,
  LIFE_PLUS = 23,
  TANKER = 24,
  UNBREAKABLE = 25,
  VAMPIRISM = 26,
  ATTACK_PLUS = 27,
  RAGE = 28,
  FIRE_RATE_PLUS = 29,
  MORE_CRIT_DAMAGE = 30,
  MORE_CRIT_CHANCE = 31,
  FOCUS = 32,
  GUIDED_MISSILES = 33,
  BLAST_SHOT = 34,
  RIFLE_COMPONENT = 35,
  SHOTGUN = 36,
  GRENADE_LAUNCHER = 37,
  LEVITATE = 38,
  SNEAKY = 39,
  ROCKET_JUMP = 40,
  DARK_ESSENCE = 41,
  BURN_ESSENCE = 42,
  COLD_ESSENCE = 43,
  BOLT_ESSENCE = 44,
  POISON_ESSENCE = 45,
  BOLT_CIRCLE = 46,
  FIRE_CIRCLE = 47,
  HOLY_CIRCLE = 48,
  ICE_CIRCLE = 49,
  BLOCK = 50,
  BLOODSEEKER = 51,
  CLOSE_COMBAT = 52,
  DASH = 53,
  DEATH_NOVA = 54,
  DUMMY = 55,
  EXTRA_CHANCE = 56,
  FLAMETHROWER = 57,
  GRENADE_TOSS = 58,
  HEAD_SHOT = 59,
  KILLING_SPREE = 60,
  LAST_CHANCE = 61,
  ROTATING_SHIELDS = 62,
  STOMP = 63,
  WALL_JUMP = 64,
  HEAL = 65,
  PHANTOM_ORB = 66,
  TOXIC_RESIST = 67,
  SLOW_RESIST = 68,
  BLEED_RESIST = 69,
  DWARF_FORM = 70,
  UNBREAKABLE_SHOOTER = 71,
  HOLY_ESSENCE = 72,
  // One past the last perk, so it is a size and not a perk. A perk added after HOLY_ESSENCE takes
  // 73 and moves this to 74, and kNames needs its name too.
  COUNT = 73,
};

// The enum name of a perk ("MORE_DAMAGE"), also its sprite's asset address.
std::string_view upgrade_name(int32_t upgrade);
// Empty when no perk has exactly this name.
std::optional<Upgrade> upgrade_from_name(std::string_view name);

}  // namespace vorlash
