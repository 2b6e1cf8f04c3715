#pragma once
// What the enemy spawner hands every enemy it places: the remote tuning of its key and the spawn
// impulse. Enemy kinds live a folder up and implement it, so rooms are built without them.
#include "engine/core/math.hpp"
#include "game/unit.hpp"

namespace vorlash {

class Tunable_Enemy : public Unit {
 public:
  engine::Vec2 dp{};  // velocity in units per second, set to the spawn impulse

  // Called right after the copy is placed, before its first frame.
  virtual void setup_characteristics(float base_damage, float base_health, float base_fire_rate, float base_crit_chance,
                                     float monster_dificulty) = 0;
};

}  // namespace vorlash
