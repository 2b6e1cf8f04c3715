#pragma once
// What the game instance and the tiers beside it need of the world system: spawning by address,
// the count of loads in flight and the handles to release, and the zone's progression. The world
// system implements it and registers itself as GI::world_system when it wakes.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/asset_store.hpp"
#include "engine/core/math.hpp"
#include "engine/routine/routine.hpp"
#include "engine/scene/object.hpp"

namespace vorlash {

class WorldServices : public engine::Component {
 public:
  // --- Loads in flight (raised when a spawn or image load starts, lowered when it ends) ---
  int32_t loading_addressables = 0;
  int32_t max_loading_addressables = 0;
  std::vector<engine::AssetHandle> list_loaded_addressables;
  // Delayed spawns that must not outlive the room.
  std::vector<engine::RoutineHandle> list_spawn_addressables;

  // Loads `addr` and places a copy at `p`; finishes once the copy is placed or the load failed.
  virtual engine::Routine spawn_addressable(std::string addr, engine::Vec3 p) = 0;
  virtual void start_spawn_addressable_routine(std::string addr, engine::Vec3 p) = 0;
  virtual void prefetch_addr_routine(std::string addr, engine::AssetKind kind) = 0;
  // An enemy of kind `addr` at `p` with velocity `dp`; it keeps the room open while it loads.
  virtual void spawn_enemy_routine(std::string addr, engine::Vec2 p, engine::Vec2 dp) = 0;
  // An enemy that rises at `p` after `delay`: it does not keep the room open, and the opening exit
  // cancels it.
  virtual void schedule_enemy_rise(std::string addr, engine::Vec2 p, float delay) = 0;
  // A bone pile that lasts `time_to_destroy` seconds.
  virtual void spawn_bones_routine(std::string addr, engine::Vec3 p, float time_to_destroy) = 0;

  // Starts the run routine for the current room of GI::current_world.
  virtual void play_world() = 0;
  // Moves to the zone's next room; false once the zone is complete.
  virtual bool advance_current_level() = 0;
};

}  // namespace vorlash
