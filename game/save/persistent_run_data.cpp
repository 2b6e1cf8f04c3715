#include "game/save/persistent_run_data.hpp"

#include <algorithm>

#include "game/gi.hpp"
#include "game/hero.hpp"

namespace vorlash {

void PersistentRunData::CopyData() {
  Hero* player = GI::player.get();
  if (!player) return;  // no hero: nothing to copy, keep the last room's state
  current_health = player->health;
  xp = player->xp;
  sc = player->sc;
  accumulated_xp = player->accumulated_xp;
  xp_not_leveled_up = player->xp_not_leveled_up;
  // A record that never went through load or create has no perk array yet; give it one.
  if (run_upgrades.empty()) run_upgrades.assign(Upgrade::COUNT, 0);
  size_t n = std::min(run_upgrades.size(), player->run_upgrades.size());
  std::copy_n(player->run_upgrades.begin(), n, run_upgrades.begin());
  rooms_cleared_without_taking_damage = player->rooms_cleared_without_taking_damage;
  run_level = player->run_level;
}

void PersistentRunData::CopyHealthIfNegativeData() {
  Hero* player = GI::player.get();
  if (player && player->health < current_health) current_health = player->health;
}

}  // namespace vorlash
