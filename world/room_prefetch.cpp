/*
 * Follows the zone list to each zone's record and on to its room names, awaiting those one by one,
 * while the room loads run side by side and report back through one shared counter.
 */
#include "world/room_prefetch.hpp"

#include <string>
#include <vector>

#include "engine/routine/scheduler.hpp"
#include "game/gi.hpp"
#include "world/content_loader.hpp"
#include "world/world_system.hpp"

namespace vorlash {
namespace {

engine::Routine load_room(std::string key, std::shared_ptr<int> pending) {
  auto loaded = std::make_shared<Loaded_Object<Level>>();
  co_await WorldSystem::load_routine<Level>(std::move(key), loaded);
  // The result is not looked at, so a load that ends without a record still counts down and cannot
  // hold up the final wait.
  --*pending;
}

}  // namespace

engine::Routine prefetch_all_rooms(std::shared_ptr<Room_Prefetch> progress) {
  auto worlds = std::make_shared<Loaded_Object<Worlds>>();
  co_await WorldSystem::load_routine<Worlds>("worlds", worlds);
  auto pending = std::make_shared<int>(0);
  for (const std::string& zone : worlds->obj.w) {
    auto record = std::make_shared<Loaded_Object<World>>();
    co_await WorldSystem::load_routine<World>(zone, record);
    if (!record->obj) continue;
    for (const Level_Sequence& sequence : record->obj->level_sequences)
      for (const std::string& room : sequence.levels) {
        ++progress->rooms;
        ++*pending;
        engine::start_routine(GI::world_system, load_room(room, pending));
      }
  }
  // A plain pointer: the routine's own handle keeps the count alive across the wait.
  const int* left = pending.get();
  // Zones of 3 and 2 rooms add 5 in all, which must fall back to 0; with no rooms the condition
  // holds from the start.
  co_await engine::until([left] { return *left <= 0; });
  progress->done = true;
}

}  // namespace vorlash
