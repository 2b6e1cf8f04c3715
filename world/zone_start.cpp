#include "world/zone_start.hpp"

#include <algorithm>

#include <memory>

#include "engine/core/log.hpp"
#include "engine/routine/scheduler.hpp"
#include "game/gi.hpp"
#include "game/records/worlds.hpp"
#include "game/save/persistent_run_data.hpp"
#include "world/content_loader.hpp"
#include "world/world_system.hpp"

namespace vorlash {
namespace {

// The menu's play-world routine: the zone list bounds the zone, the zone's record is copied, and a
// new run starts at room 1 unless the save's run is resumed.
engine::Routine start_zone(std::optional<int> zone) {
  auto worlds = std::make_shared<Loaded_Object<Worlds>>();
  co_await WorldSystem::load_routine<Worlds>("worlds", worlds);
  const auto& keys = worlds->obj.w;
  if (keys.empty()) {
    engine::Log::error("The zone list is empty; no zone to start");
    co_return;
  }
  GI::Last_world_index = static_cast<int32_t>(keys.size()) - 1;
  GI::last_unlocked_world = std::min(GI::last_unlocked_world, GI::Last_world_index);
  bool new_run = zone.has_value();
  if (new_run) {
    if (*zone < 0 || *zone > GI::Last_world_index) {
      engine::Log::errorf("--zone {} is not a zone (0 to {})", *zone, GI::Last_world_index);
      co_return;
    }
    GI::world_to_play = *zone;
  }
  GI::world_to_play = std::min(GI::world_to_play, GI::Last_world_index);

  auto record = std::make_shared<Loaded_Object<World>>();
  co_await WorldSystem::load_routine<World>(keys[static_cast<size_t>(GI::world_to_play)], record);
  if (!record->obj) {
    engine::Log::errorf("Zone {} has no record", keys[static_cast<size_t>(GI::world_to_play)]);
    co_return;
  }
  GI::current_world = std::make_shared<World>(*record->obj);
  if (new_run) {
    GI::persistentRunData.current_health = 0;  // a new run, not the saved one
    GI::current_world_index = GI::world_to_play;
    GI::current_level_sequence = 0;
    GI::current_level = 1;
    if (!WorldSystem::first_room.empty()) {
      // The run starts in the sequence that holds the requested room, at that sequence's difficulty.
      auto& sequences = GI::current_world->level_sequences;
      bool found = false;
      for (size_t i = 0; i < sequences.size() && !found; ++i)
        if (std::find(sequences[i].levels.begin(), sequences[i].levels.end(), WorldSystem::first_room) !=
            sequences[i].levels.end()) {
          GI::current_level_sequence = static_cast<int32_t>(i);
          GI::current_level = std::max(1, sequences[i].first);
          found = true;
        }
      if (!found) {
        engine::Log::errorf("Room {} is not in zone {}; its rooms are drawn as usual", WorldSystem::first_room,
                            GI::world_to_play);
        WorldSystem::first_room.clear();
      }
    }
    GI::persistentRunData.rooms_completed = 0;
    // The menu would have closed the start-up bracket before its play button could be pressed.
    GI::scene_change_bracket.close();
  }
  GI::world_system->play_world();
}

}  // namespace

bool has_life_for_new_run() { return GI::lives > 0; }

void resume_or_start_zone(std::optional<int> zone) {
  if (!GI::world_system) {
    engine::Log::error("resume_or_start_zone: no world system (start-up phase 3 has not run)");
    return;
  }
  if (!zone && GI::persistentRunData.current_health <= 0) return;  // nothing to resume
  engine::start_routine(GI::world_system, start_zone(zone));
}

}  // namespace vorlash
