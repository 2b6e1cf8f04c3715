// The world system's life on the host object: it survives scene loads, and on its first frame it
// warms the record cache and, for a new save, grants the starting currencies.
#include "world/world_system.hpp"

#include "engine/routine/scheduler.hpp"
#include "engine/scene/world.hpp"
#include "game/gi.hpp"
#include "game/save/persistent_run_data.hpp"

namespace vorlash {

void WorldSystem::awake() {
  // The shared 0.1 s wait is a static constant (wait_0_1s); nothing to create per instance.
  GI::world_system = this;
  engine::dont_destroy_on_load(&object());
}

void WorldSystem::start() {
  engine::start_routine(this, prefetch_all_worlds());
  if (GI::persistentRunData.newSave) engine::start_routine(this, load_save_when_remote_config_is_done());
}

}  // namespace vorlash
