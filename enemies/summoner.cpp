// SUMMONER: one enemy at the chosen point every `time_between_invocation` seconds, the first on
// the enemy's first frame; each later one announced by a double-size portal at its point.
#include "enemies/enemy.hpp"
#include "engine/assets/asset_store.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "game/active_level.hpp"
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

// Whether the room already holds as many of the summoned kind as the summoner allows.
bool room_is_full(const Enemy& e) {
  if (e.summon_limit <= 0) return false;
  int32_t live = 0;
  for (const engine::Ref<Unit>& u : GI::level.enemys)
    if (u && u->object().name == e.summmoner_name_enemy) ++live;
  return live >= e.summon_limit;
}

}  // namespace

void Enemy::handle_sumonner_behavior() {
  if (summoner_stopped) return;
  if (time_invocation_counter <= 0) {
    if (const char* fault = summon_fault(*this)) {
      // Once: a broken record must not flood the log every frame.
      engine::Log::errorf("Enemy {} {} (\"{}\"); it stops summoning", object().name, fault, summmoner_name_enemy);
      summoner_stopped = true;
      return;
    }
    // A full room skips this summon but keeps the rhythm.
    if (WorldServices* ws = GI::world_system; ws && !room_is_full(*this))
      ws->spawn_enemy_routine(summmoner_name_enemy, summon_position[0], {0, 0});
    time_invocation_counter = time_between_invocation;
    is_summon_portal_spawned = false;
    summon_position[0] = positions[static_cast<size_t>(engine::Random::range(0, static_cast<int>(positions.size())))];
  } else {
    time_invocation_counter -= dt;
  }
  if (!is_summon_portal_spawned && time_invocation_counter <= time_to_activate_portal) {
    is_summon_portal_spawned = true;
    // No portal announces a summon that a full room would hold back.
    if (!room_is_full(*this)) show_effect("summon_portal", {summon_position[0].x, summon_position[0].y, 0}, nullptr, 2);
  }
}

}  // namespace vorlash
