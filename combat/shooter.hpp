#pragma once
// What the weapon needs to know about whoever holds it, handed over as a plain value each tick:
// the perk stacks, the numbers the damage formula reads and where the shooter stands.
#include <array>
#include <cstdint>

#include "engine/core/math.hpp"
#include "game/upgrade.hpp"

namespace vorlash {

struct Shooter {
  std::array<int32_t, Upgrade::COUNT> run_upgrades{};
  float stand_still_time = 0;  // seconds since the last horizontal input
  float health = 1;
  float max_health = 1;
  int32_t rooms_cleared_without_taking_damage = 0;
  int32_t killing_spree_count = 0;
  bool no_damage = false;  // a test switch: every shot deals 0
  engine::Vec3 position{};

  int32_t stacks(Upgrade u) const { return run_upgrades[static_cast<size_t>(u)]; }
  bool has(Upgrade u) const { return stacks(u) > 0; }
};

}  // namespace vorlash
