#pragma once
// The one data-driven enemy class. For now it holds what the spawner hands it: the remote tuning
// (base damage, health, fire rate, critical chance, difficulty multiplier) and the spawn impulse.
#include "engine/core/math.hpp"
#include "world/tunable_enemy.hpp"

namespace vorlash {

class Enemy : public Tunable_Enemy {
 public:
  float base_damage = 0;
  float base_health = 0;
  float base_fire_rate = 0;
  float base_crit_chance = 0;
  float monster_dificulty = 1;
  bool characteristics_set = false;
  float health = 0;

  void setup_characteristics(float base_damage_in, float base_health_in, float base_fire_rate_in,
                             float base_crit_chance_in, float monster_dificulty_in) override;
  void take_damage(float amount, bool passive_damage) override;
  void add_condition(int32_t condition, float duration) override;
  bool is_alive() const override { return !object().is_destroyed(); }
};

}  // namespace vorlash
