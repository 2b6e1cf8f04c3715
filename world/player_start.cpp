/*
 * Starts the spawn of the hero only when none exists, and records the spot in
 * GI::player_start_pos, which stays unchanged when a hero survived or no world system is present.
 */
#include "world/player_start.hpp"

#include "engine/core/log.hpp"
#include "engine/routine/scheduler.hpp"
#include "game/gi.hpp"
#include "world/world_system.hpp"

namespace vorlash {

void Player_Start::start() {
  if (GI::player) return;  // the hero survives scene loads
  engine::Vec3 at = transform().position();
  if (!GI::world_system) {
    engine::Log::error("Player_Start: no world system to spawn the player");
    return;
  }
  engine::start_routine(this, GI::world_system->spawn_addressable("player", at));
  GI::player_start_pos = at;
}

}  // namespace vorlash
