#pragma once
// The hero. Movement, stats, aiming and firing are split by concern into their own files; this
// class holds the state they share.
#include <array>
#include <cstdint>

#include "engine/scene/object.hpp"
#include "game/gi.hpp"

namespace vorlash {

class Player : public engine::Component {
 public:
  // --- Run state kept in the run record (per run) ---
  float health = 0;
  int32_t xp = 0;
  int32_t sc = 0;
  int32_t accumulated_xp = 0;
  int32_t xp_not_leveled_up = 0;
  int32_t xp_earned_this_zone = 0;
  int32_t run_level = 0;
  int32_t rooms_cleared_without_taking_damage = 0;
  std::array<int32_t, kUpgradeCount> run_upgrades{};
  bool took_damage_this_level = true;
  int32_t spawned_coins = 0;
  int32_t selected_world = 0;
  int32_t selected_zone = 0;
};

}  // namespace vorlash
