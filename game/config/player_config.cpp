#include "game/config/player_config.hpp"

namespace vorlash {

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
