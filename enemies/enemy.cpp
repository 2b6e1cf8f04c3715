#include "enemies/enemy.hpp"

#include <algorithm>

#include "engine/scene/world.hpp"
#include "game/active_level.hpp"
#include "game/gi.hpp"

namespace vorlash {

void Enemy::setup_characteristics(float base_damage_in, float base_health_in, float base_fire_rate_in,
                                  float base_crit_chance_in, float monster_dificulty_in) {
  base_damage = base_damage_in;
  base_health = base_health_in;
  base_fire_rate = base_fire_rate_in;
  base_crit_chance = base_crit_chance_in;
  monster_dificulty = monster_dificulty_in;
  health = base_health * monster_dificulty;
  characteristics_set = true;
}

void Enemy::take_damage(float amount, bool /*passive_damage*/) {
  if (!is_alive() || !characteristics_set || amount <= 0) return;
  health -= amount;
  if (health > 0) return;
  auto& enemies = GI::level.enemys;
  enemies.erase(std::remove(enemies.begin(), enemies.end(), engine::Ref<Unit>(this)), enemies.end());
  engine::destroy(&object());
}

void Enemy::add_condition(int32_t condition, float /*duration*/) {
  if (condition < 0 || condition >= CONDITIONS_COUNT) return;
  conditions[static_cast<size_t>(condition)] += 1;
}

}  // namespace vorlash
