#pragma once
// The zone list and the zone records of the built-in content, as records.
#include <string>
#include <vector>

#include "game/records/worlds.hpp"

namespace vorlash {

Worlds builtin_worlds();

struct Builtin_Zone {
  std::string key;
  World world;
};

// "wt", then "w1-1" .. "w4-5" in zone order.
std::vector<Builtin_Zone> builtin_zones();

}  // namespace vorlash
