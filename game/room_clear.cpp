/*
 * Pays the room clear through the hero once no enemies remain and nothing is loading; an unmet
 * condition leaves the latch unset, so a later call can still pay.
 */
#include "game/room_clear.hpp"

#include "fx/audio.hpp"
#include "game/active_level.hpp"
#include "game/gi.hpp"
#include "game/hero.hpp"
#include "game/world_services.hpp"

namespace vorlash {

bool check_room_clear() {
  Active_Level& level = GI::level;
  if (level.room_clear_latched || !level.enemys.empty()) return false;
  if (GI::world_system && GI::world_system->loading_addressables > 0) return false;
  Hero* hero = GI::player.get();
  if (!hero) return false;
  // Set before the hero is called, so a nested check cannot pay twice.
  level.room_clear_latched = true;
  Audio::Play("room_clear");
  hero->all_enemies_died();
  return true;
}

}  // namespace vorlash
