// SUMMONER: one enemy at the chosen point every `time_between_invocation` seconds, the first on
// the enemy's first frame; each later one announced by a double-size portal at its point.
#include "enemies/enemy.hpp"
#include "engine/assets/asset_store.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "game/gi.hpp"
#include "game/world_services.hpp"

namespace vorlash {
namespace {

// Why a summoner cannot summon, or null when it can.
const char* summon_fault(const Enemy& e) {
  if (e.positions.empty()) return "has no summon positions";
  if (e.summmoner_name_enemy.empty() ||
      !engine::AssetStore::instance().has(e.summmoner_name_enemy, engine::AssetKind::Template))
    return "summons an unknown kind";
  return nullptr;
}

}  // namespace

void Enemy::handle_sumonner_behavior() {
  if (summoner_stopped) return;
  if (const char* fault = summon_fault(*this)) {
    // Once: a broken record must not flood the log every frame.
    engine::Log::errorf("Enemy {} {} (\"{}\"); it stops summoning", object().name, fault, summmoner_name_enemy);
    summoner_stopped = true;
    return;
  }
  if (time_invocation_counter <= 0) {
    if (WorldServices* ws = GI::world_system) ws->spawn_enemy_routine(summmoner_name_enemy, summon_position[0], {0, 0});
    time_invocation_counter = time_between_invocation;
    is_summon_portal_spawned = false;
    summon_position[0] = positions[static_cast<size_t>(engine::Random::range(0, static_cast<int>(positions.size())))];
  } else {
    time_invocation_counter -= dt;
  }
  if (!is_summon_portal_spawned && time_invocation_counter <= time_to_activate_portal) {
    is_summon_portal_spawned = true;
    if (EnemyHooks::spawn_effect)
      EnemyHooks::spawn_effect("summon_portal", {summon_position[0].x, summon_position[0].y, 0}, nullptr, 2, 0);
  }
}

}  // namespace vorlash
