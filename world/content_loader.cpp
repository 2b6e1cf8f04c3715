/*
 * Checks that everything a zone or a zone list names can be used, and provides the compiled
 * loaders for the four record types. The checks nest: loading a listed zone runs the room check
 * for that zone before it returns. `why` is written only on failure, so the caller must pass it in
 * empty.
 */
#include "world/content_loader.hpp"

#include <algorithm>
#include <vector>

#include <fmt/format.h>

namespace vorlash {

engine::Routine unplayable_part(std::shared_ptr<World> zone, std::shared_ptr<std::string> why) {
  if (!zone) co_return;
  std::vector<std::string> asked;
  for (const Level_Sequence& sequence : zone->level_sequences)
    for (const std::string& room : sequence.levels) {
      // A room named more than once is loaded and checked just once.
      if (std::find(asked.begin(), asked.end(), room) != asked.end()) continue;
      asked.push_back(room);
      auto loaded = std::make_shared<Loaded_Object<Level>>();
      co_await WorldSystem::load_routine<Level>(room, loaded);
      // Looked up after the wait, when the load has stored its verdict in the cache entry.
      const std::string& problem = WorldSystem::objects_to_load[room].problem;
      if (loaded->obj && problem.empty()) continue;
      *why = fmt::format("room {} cannot be built: {}", room, problem.empty() ? "no record" : problem);
      co_return;
    }
}

engine::Routine unplayable_part(Worlds zones, std::shared_ptr<std::string> why) {
  for (size_t i = 0; i < zones.w.size(); ++i) {
    // The list was passed by value and lives in the coroutine, so this reference stays valid
    // across the wait.
    const std::string& key = zones.w[i];
    auto loaded = std::make_shared<Loaded_Object<World>>();
    co_await WorldSystem::load_routine<World>(key, loaded);
    const std::string& problem = WorldSystem::objects_to_load[key].problem;
    if (loaded->obj && problem.empty()) continue;
    *why = fmt::format("zone {} ({}) cannot be played: {}", i, key, problem.empty() ? "no record" : problem);
    co_return;
  }
}

// The header declares these extern, so another record type needs a line in both places.
template engine::Routine WorldSystem::load_routine<Worlds>(std::string, std::shared_ptr<Loaded_Object<Worlds>>, bool);
template engine::Routine WorldSystem::load_routine<World>(std::string, std::shared_ptr<Loaded_Object<World>>, bool);
template engine::Routine WorldSystem::load_routine<Level>(std::string, std::shared_ptr<Loaded_Object<Level>>, bool);
template engine::Routine WorldSystem::load_routine<Player_Config>(std::string,
                                                                  std::shared_ptr<Loaded_Object<Player_Config>>, bool);

}  // namespace vorlash
