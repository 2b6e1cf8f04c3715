#pragma once
// The one data-driven enemy class. For now it holds what the spawner hands it: the remote tuning
// (base damage, health, fire rate, critical chance, difficulty multiplier) and the spawn impulse.
// Behaviour, attacks and death arrive with the enemy model.
#include "engine/core/math.hpp"
#include "engine/scene/object.hpp"

namespace vorlash {

class Enemy : public engine::Component {
 public:
  float base_damage = 0;
  float base_health = 0;
  float base_fire_rate = 0;
  float base_crit_chance = 0;
  float monster_dificulty = 1;
  bool characteristics_set = false;
  engine::Vec2 dp{};  // velocity in units per second, set to the spawn impulse

  // Called by the spawner right after the copy is placed, before its first frame.
  void setup_characteristics(float base_damage_in, float base_health_in, float base_fire_rate_in,
                             float base_crit_chance_in, float monster_dificulty_in) {
    base_damage = base_damage_in;
    base_health = base_health_in;
    base_fire_rate = base_fire_rate_in;
    base_crit_chance = base_crit_chance_in;
    monster_dificulty = monster_dificulty_in;
    characteristics_set = true;
  }
};

}  // namespace vorlash
