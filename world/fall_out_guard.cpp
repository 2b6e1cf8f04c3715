/*
 * Works out the height below which something has left the room, and checks the hero and the
 * enemies against it on every update outside loading. The hero is moved back, while enemies are
 * destroyed and dropped from the level's list.
 */
#include "world/fall_out_guard.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/scene/world.hpp"
#include "game/active_level.hpp"
#include "game/gi.hpp"
#include "game/hero.hpp"

namespace vorlash {

float Fall_Out_Guard::out_height(std::span<const engine::Vec4> grounds, engine::Vec2 entry, engine::Vec2 exit) {
  if (grounds.empty()) return std::min(entry.y, exit.y) - kDepthWithoutGround;
  // A ground's y is its centre, so half the height leads to its bottom: y 0 and height 4 give -2,
  // and with the margin an out height of -4.
  float lowest = grounds.front().y - grounds.front().w * 0.5f;
  for (const engine::Vec4& g : grounds) lowest = std::min(lowest, g.y - g.w * 0.5f);
  return lowest - kMargin;
}

void Fall_Out_Guard::update() {
  if (GI::is_loading) return;
  if (Hero* hero = GI::player.get(); hero && hero->position().y < out_below_y) {
    engine::Log::infof("FALL: the hero fell out of the room at x {:.1f}; back at the entry", hero->position().x);
    hero->put_back({GI::level.entry.x, GI::level.entry.y, 0});
  }
  auto& enemies = GI::level.enemys;
  auto gone = [this](const engine::Ref<Unit>& ref) {
    Unit* unit = ref.get();
    if (!unit) return false;  // a dead entry is its owner's to remove
    if (unit->position().y >= out_below_y) return false;
    engine::Log::infof("FALL: {} fell out of the room", unit->object().name);
    engine::destroy(&unit->object());
    return true;
  };
  // remove_if applies the predicate exactly once per entry, so each fallen enemy is logged and
  // destroyed once.
  enemies.erase(std::remove_if(enemies.begin(), enemies.end(), gone), enemies.end());
}

}  // namespace vorlash
