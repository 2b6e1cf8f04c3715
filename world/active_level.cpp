/*
 * Empties the four per-room object lists of the level state and touches none of its other fields.
 */
#include "world/active_level.hpp"

namespace vorlash {

Active_Level::Active_Level() = default;

void Active_Level::clear_room_lists() {
  enemys.clear();
  platforms.clear();
  free_enemy_bullets.clear();
  free_texts.clear();
}

}  // namespace vorlash
