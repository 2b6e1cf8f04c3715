/*
 * Checks a whole tuning record against a table of allowed ranges and describes the first problem
 * as text, an empty string meaning that none was found. tuning_problem visits the record's fields,
 * looks each one up by key through tuning_range, and picks the scalar, list or prize check by the
 * field's type. Only when every field is within its range are the two experience tables tested for
 * rising from row to row. The table is constant and nothing else is kept between calls.
 */
#include "game/config/player_config_ranges.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <type_traits>
#include <vector>

#include <fmt/format.h>

#include "game/config/player_config_fields.hpp"
#include "game/power.hpp"
#include "game/records/content_limits.hpp"

namespace vorlash {
namespace {

// One row of the table. The key is a view, so it has to point at text that outlives the table, as
// the string literals below do.
struct Entry {
  std::string_view key;
  TuningRange range;
};

// Units as the fields have them: seconds, minutes (the interstitial's cool-down), shares of 1,
// whole counts. A "number" field means every Nth shot, 0 never.
constexpr TuningRange amount(double low, double high) { return {low, high, 0, 0}; }
// Both ends count as inside, so 0 and 1 are allowed. The two zeros are the entry counts, which are
// not read for a single number.
constexpr TuningRange share() { return {0, 1, 0, 0}; }
// `low` and `high` bound each entry, `fewest` and `most` the number of entries; all four are
// inclusive.
constexpr TuningRange list(double low, double high, size_t fewest, size_t most) { return {low, high, fewest, most}; }
// In seconds, so it suits only the fields kept in seconds. The interstitial's week is written out
// in minutes instead: 7 * 24 * 60 = 10080, where 7 * kDay would be 604800.
constexpr double kDay = 86400;
constexpr size_t kMaxRows = 1000;

// Each field the visitor reports needs a row here under exactly its key, or tuning_problem rejects
// every record. The "prizes" row is used for its row count alone, so its 0 to 0 bounds are not
// applied; the dotted "prizes." rows hold the bounds of the members and are looked up by
// prizes_problem. At the limits a revive costs 100000 + 100000 * 10000 = 1000100000, under the
// 32-bit maximum of 2147483647, so raising either cost limit means redoing this sum.
constexpr std::array kRanges = {
    Entry{"pack_hc_1", amount(1, 1e6)},
    Entry{"pack_hc_2", amount(1, 1e6)},
    Entry{"pack_hc_3", amount(1, 1e6)},
    Entry{"pack_hc_4", amount(1, 1e6)},
    Entry{"pack_hc_5", amount(1, 1e6)},
    Entry{"pack_hc_6", amount(1, 1e6)},
    Entry{"pack_sc_1_amount", amount(1, 1e7)},
    Entry{"pack_sc_1_price", amount(1, 1e6)},
    Entry{"pack_sc_2_amount", amount(1, 1e7)},
    Entry{"pack_sc_2_price", amount(1, 1e6)},
    Entry{"pack_sc_3_amount", amount(1, 1e7)},
    Entry{"pack_sc_3_price", amount(1, 1e6)},
    Entry{"pack_sc_4_amount", amount(1, 1e7)},
    Entry{"pack_sc_4_price", amount(1, 1e6)},
    Entry{"starting_sc", amount(0, 1e6)},
    Entry{"starting_hc", amount(0, 1e6)},
    Entry{"starting_lives", amount(1, 100)},
    Entry{"max_recharging_lives", amount(1, 100)},
    Entry{"recharge_life_time", amount(10, 7 * kDay)},
    Entry{"ad_merchand_cooldown", amount(0, kDay)},
    Entry{"interstitial_cooldown", amount(0, 7 * 24 * 60)},
    Entry{"ad_revive_cooldown", amount(0, kDay)},
    Entry{"ad_reroll_cooldown", amount(0, kDay)},
    Entry{"ad_merchant_appear_rate", share()},
    Entry{"intestitial_rate", share()},
    Entry{"ad_revive_rate", share()},
    Entry{"ad_reroll_rate", share()},
    Entry{"sc_OnLevelUp", amount(0, 1e6)},
    Entry{"hc_OnLevelUp", amount(0, 1e6)},
    Entry{"base_health", amount(1, 1e6)},
    Entry{"base_attack_speed", amount(0.05, 20)},
    Entry{"base_damage", amount(1, 1e6)},
    Entry{"base_crit_damage", amount(0, 100)},
    Entry{"base_crit_chance", share()},
    Entry{"base_defense", amount(0.05, 20)},
    Entry{"chance_legendary_roll", amount(0, 1000)},
    Entry{"chance_epic_roll", amount(0, 1000)},
    Entry{"Chance_rare_roll", amount(0, 1000)},
    Entry{"base_orb_heal", amount(0, 1e5)},
    Entry{"perm_upgrade_cost", list(0, 1e8, 1, kMaxRows)},
    Entry{"inc_upgrade_cost", amount(0, 1e6)},
    Entry{"xp_to_level_up", list(1, 1e8, 1, kMaxRows)},
    Entry{"xp_to_level_up_in_run", list(1, 1e7, 1, kMaxRows)},
    // A revive or a reroll costs base + inc x the ones already used (at most 10000 revives in a
    // run), which must fit in 32 bits.
    Entry{"base_revive_cost", amount(0, 1e5)},
    Entry{"inc_revive_cost", amount(0, 1e5)},
    Entry{"base_reroll_cost", amount(0, 1e5)},
    Entry{"inc_reroll_cost", amount(0, 1e5)},
    Entry{"prizes", list(0, 0, 1, kMaxRows)},
    Entry{"prizes.power", amount(-1, POWER_COUNT - 1)},
    Entry{"prizes.powerUses", amount(0, 100)},
    Entry{"prizes.hc", amount(0, 1e5)},
    Entry{"prizes.sc", amount(0, 1e6)},
    Entry{"prizes.lives", amount(0, 100)},
    Entry{"angel_heal", share()},
    Entry{"upgrade_max_hp_inc", amount(0, 10)},
    Entry{"upgrade_attack_speed_inc", amount(0, 10)},
    Entry{"upgrade_damage_inc", amount(0, 10)},
    Entry{"upgrade_crit_damage_inc", amount(0, 10)},
    Entry{"upgrade_crit_chance_inc", share()},
    Entry{"upgrade_max_hp_when_cleared_room_not_taking_damage_inc", amount(0, 10)},
    Entry{"upgrade_damage_when_cleared_room_not_taking_damage_inc", amount(0, 10)},
    Entry{"upgrade_life_per_life_plus", amount(0, 1e5)},
    Entry{"upgrade_tanker_defense_amount", share()},
    Entry{"upgrade_tanker_friction_amount", amount(0, 100)},
    Entry{"upgrade_unbrekable_inc", share()},
    Entry{"upgrade_unbrekable_amount", share()},
    Entry{"upgrade_vampirism_amount", share()},
    Entry{"upgrade_vampirism_inc", share()},
    Entry{"upgrade_attack_inc", amount(0, 10)},
    Entry{"upgrade_rage_amount", amount(0, 10)},
    Entry{"upgrade_fire_rate_plus_inc", amount(0, 10)},
    Entry{"upgrade_focus_inc", amount(0, 10)},
    Entry{"upgrade_focus_stacks", amount(0, 1000)},
    Entry{"upgrade_missiles_number", amount(0, 1000)},
    Entry{"upgrade_missiles_inc", amount(0, 10)},
    Entry{"upgrade_missiles_default_damage", amount(0, 100)},
    Entry{"upgrade_less_incoming_damage_inc", share()},
    Entry{"upgrade_more_xp_from_monsters_inc", amount(0, 10)},
    Entry{"upgrade_more_gold_from_monsters_inc", amount(0, 10)},
    Entry{"upgrade_dodge_change_when_jumping", share()},
    Entry{"upgrade_more_hp_from_orb_inc", amount(0, 1e5)},
    Entry{"upgrade_rifle_number", amount(0, 1000)},
    Entry{"upgrade_rifle_damage_default", amount(0, 100)},
    Entry{"upgrade_rifle_inc", amount(0, 10)},
    Entry{"upgrade_shotgun_number", amount(0, 1000)},
    Entry{"upgrade_shotgun_damage_default", amount(0, 100)},
    Entry{"upgrade_shotgun_inc", amount(0, 10)},
    Entry{"upgrade_grenade_number", amount(0, 1000)},
    Entry{"upgrade_grenade_damage_default", amount(0, 100)},
    Entry{"upgrade_grenade_inc", amount(0, 10)},
    Entry{"upgrade_sneaky_count", amount(0, 1000)},
    Entry{"upgrade_blast_number", amount(0, 1000)},
    Entry{"upgrade_blast_damage_default", amount(0, 100)},
    Entry{"upgrade_blast_inc", amount(0, 10)},
    Entry{"percent_slow", share()},
    Entry{"gatling_fire_rate_multiplier", amount(0.01, 10)},
    Entry{"upgrade_block_cd_per_upgrade", amount(0, 100)},
    Entry{"upgrade_killing_spree_inc", amount(0, 10)},
    Entry{"upgrade_extra_chance_inc", share()},
    Entry{"upgrade_extra_chance_default", share()},
    Entry{"upgrade_death_nova_default", amount(0, 100)},
    Entry{"upgrade_death_nova_inc", amount(0, 100)},
    Entry{"upgrade_bloodseker_percent", share()},
    Entry{"upgrade_fire_circle_percent", amount(0, 100)},
    Entry{"upgrade_ice_circle_percent", amount(0, 100)},
    Entry{"upgrade_holy_circle_percent", amount(0, 100)},
    Entry{"upgrade_bolt_circle_percent", amount(0, 100)},
    Entry{"upgrade_dummy_default_time", amount(0, 600)},
    Entry{"upgrade_dummy_time_inc", amount(0, 600)},
    Entry{"effect_burn_inc", amount(0, 100)},
    Entry{"effect_burn_default", amount(0, 100)},
    Entry{"effect_poison_default", amount(0, 100)},
    Entry{"effect_bolt_default", amount(0, 100)},
    Entry{"effect_dark_default", share()},
    Entry{"upgrade_phantom_orb_chance", share()},
    // By Power value; fewer entries leave the later powers without one.
    Entry{"power_unlock_world", list(0, kMaxZones - 1, 0, POWER_COUNT)},
    Entry{"power_duration", list(0, 3600, 0, POWER_COUNT)},
    Entry{"power_cost", list(0, 1e5, 0, POWER_COUNT)},
};

// The general format keeps six significant digits: a base_damage of 0 gives "base_damage is 0,
// outside 1 to 1e+06".
std::string outside(std::string_view key, double value, const TuningRange& r) {
  return fmt::format("{} is {:g}, outside {:g} to {:g}", key, value, r.low, r.high);
}

// Asks whether the value is inside, not whether it is outside: comparisons with NaN are false, so
// a test for "below low or above high" would let NaN through. Infinities fail too, as the limits
// are finite.
bool within(double value, const TuningRange& r) { return value >= r.low && value <= r.high; }  // NaN is not

// Serves the int and float lists. It stops at the first bad entry and names its index: {250, -5}
// as perm_upgrade_cost gives "perm_upgrade_cost[1] is -5, outside 0 to 1e+08".
template <class T>
std::string list_problem(std::string_view key, const std::vector<T>& values, const TuningRange& r) {
  // Where `fewest` is 0, as for the power lists, an empty list passes here and the loop has
  // nothing to test.
  if (values.size() < r.fewest || values.size() > r.most)
    return fmt::format("{} has {} entries, not {} to {}", key, values.size(), r.fewest, r.most);
  for (size_t i = 0; i < values.size(); ++i)
    if (!within(static_cast<double>(values[i]), r)) return outside(fmt::format("{}[{}]", key, i), values[i], r);
  return {};
}

// Checks the members of each row; the number of rows is tested by the caller beforehand.
std::string prizes_problem(const std::vector<Level_Up_Prizes>& rows) {
  for (size_t i = 0; i < rows.size(); ++i) {
    const Level_Up_Prizes& p = rows[i];
    // The names must match the part after "prizes." in the table. A new member of Level_Up_Prizes
    // goes unchecked until it is added both here and there.
    const std::pair<std::string_view, int> fields[] = {
        {"power", p.power}, {"powerUses", p.powerUses}, {"hc", p.hc}, {"sc", p.sc}, {"lives", p.lives}};
    for (const auto& [name, value] : fields) {
      const std::string key = fmt::format("prizes.{}", name);
      // Dereferenced without a test, which holds only while all five names have their row in
      // kRanges.
      const TuningRange r = *tuning_range(key);
      // The lookup key has no index because all rows share one range, but the message adds it:
      // "prizes[2].lives is 101, outside 0 to 100".
      if (!within(value, r)) return outside(fmt::format("prizes[{}].{}", i, name), value, r);
    }
  }
  return {};
}

}  // namespace

// Compares keys exactly, capitals included ("Chance_rare_roll"), and takes the first match, so a
// second row with the same key would have no effect. An unknown key gives nullopt, not a wide-open
// range.
std::optional<TuningRange> tuning_range(std::string_view key) {
  for (const Entry& e : kRanges)
    if (e.key == key) return e.range;
  return std::nullopt;
}

std::string tuning_problem(const Player_Config& config) {
  std::string problem;
  // Instantiated for each field type, so the `if constexpr` branches below compile only the check
  // that fits the type.
  visit_player_config_fields(config, [&problem](const char* key, const auto& value) {
    using V = std::decay_t<decltype(value)>;
    // The callback returns nothing and so cannot end the visit; skipping the remaining fields
    // keeps the first problem from being overwritten.
    if (!problem.empty()) return;
    std::optional<TuningRange> r = tuning_range(key);
    if (!r) {
      problem = fmt::format("{} has no range", key);  // a field added without one
      return;
    }
    // Takes int and float fields alike; both convert to double without loss, so the comparison
    // sees the stored value.
    if constexpr (std::is_arithmetic_v<V>) {
      if (!within(static_cast<double>(value), *r)) problem = outside(key, static_cast<double>(value), *r);
    } else if constexpr (std::is_same_v<V, std::vector<Level_Up_Prizes>>) {
      // Counts rows first, so an empty or overlong prize table is reported as such before any
      // member is read.
      if (value.size() < r->fewest || value.size() > r->most)
        problem = fmt::format("{} has {} rows, not {} to {}", key, value.size(), r->fewest, r->most);
      else
        problem = prizes_problem(value);
    } else {
      // Whatever is neither a number nor the prize table lands here, so a field of a new type must
      // be a vector of numbers or get its own branch above.
      problem = list_problem(key, value, *r);
    }
  });
  if (!problem.empty()) return problem;
  // The range check sees one row at a time: {50, 40} passes it, as both are at least 1, and fails
  // only here. Neither table can be empty by now, since their ranges ask for at least one row.
  for (const auto& [key, table] :
       {std::pair<const char*, const std::vector<int>&>{"xp_to_level_up", config.xp_to_level_up},
        {"xp_to_level_up_in_run", config.xp_to_level_up_in_run}})
    if (!experience_table_rises(table)) return fmt::format("{} does not rise from entry to entry", key);
  return {};
}

}  // namespace vorlash
