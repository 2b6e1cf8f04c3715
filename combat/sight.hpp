#pragma once
// Line of sight to the room's enemies, shared by the hero's aim and the guided missiles.
#include "engine/core/math.hpp"
#include "game/unit.hpp"

namespace vorlash {

// The nearest living enemy of the room seen from 0.5 above `base_pos`, or null. A ray that meets
// ground first hides the enemy; one that meets another enemy first still counts as sight.
Unit* nearest_visible_enemy(engine::Vec3 base_pos);
// Whether nearest_visible_enemy would find one, without looking further once one is seen.
bool any_enemy_visible(engine::Vec3 base_pos);
// Whether `enemy` is in sight from 0.5 above `base_pos`, by the same rule.
bool sees_enemy(engine::Vec3 base_pos, const Unit& enemy);

}  // namespace vorlash
