/*
 * Keeps the built-in enemy tuning as a fixed table and turns one row into its JSON text. The
 * values stay strings from the table to the text and are never parsed here, so a mistyped number
 * would pass through unnoticed. The built-in content table formats each row while it is being
 * built, and the row order here becomes the order of its enemy keys.
 */
#include "world/builtin/builtin_enemies.hpp"

#include <fmt/format.h>

namespace vorlash {
namespace {

// All five columns have the same type, so two values in the wrong order would still compile; keep
// to key, hp, crit, dmg, fr. The array takes its size from the rows, so a new row reaches the
// callers without another change in the code. Each key must be unique, since the content table
// answers a repeated key with its first row.
constexpr Builtin_Enemy kEnemies[] = {
    // key, hp, crit, dmg, fr
    {"e_bat_triple", "400", ".05", "70", ".5"},
    {"e_bat_tutorial", "200", ".05", "85", ".4"},
    {"e_bat", "400", ".05", "50", ".4"},
    {"e_bat_radial", "500", ".05", "85", ".5"},
    {"e_bat_mini_boss", "2010", ".05", "150", "2"},
    {"e_ancient_bat", "5000", ".0", "200", ".5"},
    {"e_spider", "400", ".05", "70", ".5"},
    {"e_spider_regent", "500", ".05", "50", "1"},
    {"e_spider_queen", "3500", ".0", "150", "6"},
    {"e_metalon_green", "600", ".05", "100", ".5"},
    {"e_metalon_blue", "600", ".05", "120", ".5"},
    {"e_forest_snake", "400", ".05", "90", ".5"},
    {"e_forest_snake_child", "105", ".05", "50", ".5"},
    {"e_bud", "500", ".1", "90", ".5"},
    {"e_bud_bomber", "450", ".1", "80", ".5"},
    {"e_bud_rose", "5500", ".0", "225", ".5"},
    {"e_forest_bee", "350", ".1", "60", ".5"},
    {"e_forest_queen_bee", "2250", ".1", "150", ".5"},
    {"e_grand_metalon", "6000", ".0", "250", ".5"},
    {"e_forest_wolf", "510", ".1", "90", ".5"},
    {"e_forest_dad_wolf", "1000", ".1", "150", ".5"},
    {"e_alpha_wolf", "5000", ".1", "200", ".4"},
    {"e_graveyard_undead_wolf", "520", ".1", "85", ".5"},
    {"e_graveyard_spider", "480", ".1", "70", ".5"},
    {"e_graveyard_bat", "400", ".1", "60", ".4"},
    {"e_graveyard_bat_child", "150", ".1", "40", ".4"},
    {"e_graveyard_bat_double", "450", ".1", "80", ".5"},
    {"e_graveyard_morguerso", "500", ".1", "60", ".5"},
    {"e_graveyard_morguerso_guided", "500", ".1", "100", ".5"},
    {"e_graveyard_forsaken_morguerso", "4500", ".1", "200", ".5"},
    {"e_spider_toxic_queen", "4200", ".1", "150", ".5"},
    {"e_graveyard_skeleton", "175", ".1", "75", ".5"},
    {"e_graveyard_skeleton_king", "3500", ".1", "110", ".2"},
    {"e_graveyard_priest", "250", ".1", "50", ".2"},
    {"e_graveyard_necromancer", "250", ".1", "80", ".4"},
    {"e_graveyard_flairy", "350", ".1", "85", ".2"},
    {"e_graveyard_deathling", "400", ".1", "1", "999"},
    {"e_graveyard_shinigami", "6000", ".1", "95", ".7"},
    {"e_graveyard_chewer", "450", ".1", "100", ".2"},
    {"e_graveyard_bee", "2500", ".1", "65", ".5"},
    {"e_dungeon_metalon", "500", ".1", "100", ".5"},
    {"e_dungeon_snake", "400", ".1", "80", ".7"},
    {"e_dungeon_flairy", "350", ".1", "90", ".6"},
    {"e_dungeon_morguerso", "400", ".1", "80", ".5"},
    {"e_dungeon_abomination", "200", ".1", "90", ".5"},
    {"e_bud_light", "435", ".1", "65", ".2"},
    {"e_cactrollen_boss", "3000", ".1", "90", ".2"},
    {"e_dungeon_cactrollen", "550", ".1", "100", ".2"},
    {"e_dungeon_basilisk", "7000", ".1", "110", ".8"},
    {"e_mega_abomination", "7250", ".1", "115", ".4"},
    {"e_dungeon_priest", "305", ".1", "60", ".4"},
    {"e_dungeon_knight", "350", ".1", "40", ".4"},
    {"e_dungeon_glaceon_dragon", "700", ".1", "100", ".4"},
    {"e_dungeon_infernum_dragon", "700", ".1", "20", "999"},
    {"e_dungeon_red_eyes_black_dragon", "7000", ".1", "15", "999"},
    {"e_evil_robot_of_deepest_darkness", "7500", ".1", "1", ".1"},
    {"e_spider_queen_undead", "8500", ".1", "150", ".5"},
    {"e_nightfall_bat", "9000", ".1", "130", ".5"},
    {"e_bud_green", "9500", ".1", "155", ".5"},
    {"e_giga_metalon", "10000", ".1", "160", ".5"},
    {"e_frost_alpha_wolf", "5250", ".1", "80", ".5"},
    {"e_frost_wolf", "850", ".1", "155", ".5"},
    {"e_frost_flairy", "800", ".1", "100", ".5"},
    {"e_frost_bud", "750", ".1", "110", ".5"},
    {"e_frost_skeleton", "650", ".1", "100", ".5"},
    {"e_frost_metalon", "850", ".1", "110", ".5"},
};

}  // namespace

// The span points at static storage and the views inside it at string literals, so callers may
// keep both without owning or copying anything.
std::span<const Builtin_Enemy> builtin_enemies() { return kEnemies; }

// Only four values differ between enemies; "mult" and "run_xp" are the same in every text. The
// "e_bat" row gives {"mult":"1","hp":"400","crit":".05","dmg":"50","fr":".4","run_xp":0}.
std::string builtin_enemy_text(const Builtin_Enemy& e) {
  // Doubled braces are how fmt writes a single one. The values go between quotes because a
  // spelling like .05, with no digit before the point, is not a valid JSON number. Nothing is
  // escaped, so a quote or backslash in a row would break the text.
  return fmt::format(R"({{"mult":"1","hp":"{}","crit":"{}","dmg":"{}","fr":"{}","run_xp":0}})", e.hp, e.crit, e.dmg,
                     e.fr);
}

}  // namespace vorlash
