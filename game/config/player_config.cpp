/*
 * Prices talents, checks experience tables and builds the default tables that serve as member
 * initialisers of Player_Config. talent_price and reachable_talent_total rest on the same price
 * line past the table's end, so a change to one formula must be made in the other.
 */
#include "game/config/player_config.hpp"

#include <algorithm>
#include <limits>

namespace vorlash {

// With the 48 default prices, the last of them 23000, and a step of 25: 48 + (2147483647 - 23000)
// / 25 = 85898473.
int32_t reachable_talent_total(const Player_Config& config) {
  const int64_t len = static_cast<int64_t>(config.perm_upgrade_cost.size());
  const int64_t last = len ? config.perm_upgrade_cost.back() : 0;
  const int64_t top = std::numeric_limits<int32_t>::max();
  // A flat price sets no such limit, and the division below needs a step above 0.
  if (config.inc_upgrade_cost <= 0) return static_cast<int32_t>(std::min(len, top));
  // Price at total T >= len is last + inc * (T - len + 1); the last affordable T is then owned + 1.
  return static_cast<int32_t>(std::min(top, len + (top - last) / config.inc_upgrade_cost));
}

// By default total 47 reads the last entry, 23000, and total 48 costs 23000 + 25 * 1 = 23025.
int64_t talent_price(const Player_Config& config, int64_t total) {
  const auto& table = config.perm_upgrade_cost;
  if (table.empty()) return std::numeric_limits<int64_t>::max();
  const int64_t len = static_cast<int64_t>(table.size());
  if (total < 0) total = 0;
  if (total < len) return std::max(0, table[static_cast<size_t>(total)]);
  // Counters are bounded by the save's checks, so the product stays far inside 64 bits.
  return std::max<int64_t>(0, table.back() + int64_t{config.inc_upgrade_cost} * (total - len + 1));
}

// Equal neighbours fail, as in {50, 50}; an empty table passes.
bool experience_table_rises(const std::vector<int>& table) {
  for (size_t i = 0; i < table.size(); ++i)
    if (table[i] <= (i == 0 ? 0 : table[i - 1])) return false;
  return true;
}

std::vector<int> Player_Config::default_perm_upgrade_cost() {
  std::vector<int> cost = {250, 350, 500};
  for (int price = 1000; price <= 23000; price += 500) cost.push_back(price);
  return cost;
}

std::vector<int> Player_Config::default_xp_to_level_up() {
  return {50,    250,   500,   750,   1350,  2050,  2850,  3750,  4750,  5850,  7050,  8350,
          9750,  11250, 12850, 14550, 16350, 18250, 20250, 22350, 24550, 26850, 29250, 31750,
          34350, 37050, 39850, 42750, 45750, 48850, 52050, 55350, 58750, 62250, 69450};
}

std::vector<int> Player_Config::default_xp_to_level_up_in_run() {
  return {50, 100, 150, 200, 300, 500, 700, 900, 1150, 1350};
}

std::vector<Level_Up_Prizes> Player_Config::default_prizes() {
  return std::vector<Level_Up_Prizes>(5, Level_Up_Prizes(-1, 0, 10, 50, 0));
}

}  // namespace vorlash
