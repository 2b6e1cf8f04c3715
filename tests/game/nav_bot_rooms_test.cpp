// Every built-in room played from its entry to its exit by the navigation bot, through the real
// run scene, room builder, hero rig and exit, with the room's enemies removed as a power would.
// The bot drives the hero by keys only; a room counts when its exit completes it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bot/nav_bot.hpp"
#include "enemies/enemy.hpp"
#include "engine/core/embedded.hpp"
#include "fmt/format.h"
#include "game/records/worlds.hpp"
#include "tests/game/world_fixture.hpp"
#include "world/level_exit.hpp"

namespace vorlash {
namespace {

constexpr int kRoomTicks = 3600;  // 60 s of game time per room

// Every room the game carries, from the embedded layouts.
std::vector<std::string> all_room_keys() {
  constexpr std::string_view kPrefix = "content/rooms/", kSuffix = ".json";
  std::vector<std::string> keys;
  for (std::string_view path : engine::embedded_files(kPrefix)) {
    std::string_view name = path.substr(kPrefix.size());
    if (name.size() > kSuffix.size() && name.substr(name.size() - kSuffix.size()) == kSuffix &&
        name.find('/') == std::string_view::npos)
      keys.emplace_back(name.substr(0, name.size() - kSuffix.size()));
  }
  return keys;
}

// The environment the zone tables give a room: forest, graveyard, dungeon, then the first forest
// again for world 4's first zone and the frost forest after it.
std::string env_of(const std::string& key) {
  if (key[0] == 't') return fmt::format("env_forest_{}", key.substr(1));
  int world = key[0] - '0';
  int zone = (std::stoi(key.substr(2)) - 1) / 10 + 1;
  if (world == 4 && zone == 1) return "env_forest_1";
  const char* setting = world == 2 ? "graveyard" : world == 3 ? "dungeon" : world == 4 ? "frost" : "forest";
  return fmt::format("env_{}_{}", setting, zone);
}

std::string world_of(const std::string& key) { return key[0] == 't' ? "tutorial" : fmt::format("world {}", key[0]); }

class NavBotRoomsTest : public WorldTest {
 protected:
  Level_Exit* exit() {
    engine::Object* o = engine::World::current().find("level_exit");
    return o ? o->get_component<Level_Exit>() : nullptr;
  }
  bool room_ready() {
    return exit() && ws->loading_addressables <= 0 && GI::player && GI::loading_count == 0 &&
           engine::SceneManager::active_scene() == kRunScene;
  }
  void remove_enemies() {
    for (auto& e : GI::level.enemys)
      if (e) engine::destroy(&e->object());
    GI::level.enemys.clear();
  }
};

TEST_F(NavBotRoomsTest, EveryBuiltInRoomIsWalkedFromEntryToExit) {
  std::vector<std::string> keys = all_room_keys();
  auto zone = std::make_shared<World>();
  for (size_t i = 0; i < keys.size(); ++i) {
    int n = static_cast<int>(i) + 1;
    zone->level_sequences.push_back({env_of(keys[i]), n, n, 1, {keys[i]}});
  }
  GI::current_world = zone;
  GI::world_to_play = GI::current_world_index = 1;
  GI::current_level = 1;
  GI::current_level_sequence = 0;
  ws->play_world();

  struct Tally {
    int done = 0, total = 0;
    long ticks = 0;
  };
  std::map<std::string, Tally> per_world;
  std::vector<std::string> failures;
  NavBot bot({.max_ticks = kRoomTicks});
  long total_ticks = 0, replans = 0;
  for (size_t i = 0; i < keys.size(); ++i) {
    ASSERT_TRUE(tick_until([&] { return room_ready() && GI::persistentRunData.level_name == keys[i]; }, 600))
        << "room " << keys[i] << " was not built";
    ticks(3);
    remove_enemies();
    // Hazards hurt: a whole game of rooms in one run would outlast any health, and this test
    // watches the walking, so each room starts at full health.
    Player::current()->health = Player::current()->max_health();
    ticks(1);
    Level_Exit* room_exit = exit();
    ASSERT_NE(room_exit, nullptr);
    bot.begin_room(GI::level.exit);
    int used = 0;
    engine::ObjectRef exit_object = &room_exit->object();
    auto completed = [&] { return !exit_object || exit_object->get_component<Level_Exit>()->has_collided(); };
    while (!completed() && bot.status() != NavStatus::Failed && used < kRoomTicks + 10) {
      bot.step();
      eng->tick();
      ++used;
    }
    Tally& tally = per_world[world_of(keys[i])];
    ++tally.total;
    replans += bot.replans();
    if (completed()) {
      ++tally.done;
      tally.ticks += used;
      total_ticks += used;
    } else {
      failures.push_back(fmt::format("{}: {}", keys[i], bot.failure()));
      bot.release_keys();
      // Move on: the hero is put at the exit so the run goes to the next room.
      engine::Vec2 at = GI::level.exit;
      Player::current()->teleport_player({at.x, at.y, 0});
      ASSERT_TRUE(tick_until(completed, 120)) << keys[i] << " did not complete with the hero on its exit";
    }
  }
  int done = 0;
  for (const auto& [world, t] : per_world) {
    std::printf("%-9s %3d / %3d rooms, %.1f s of game time per room\n", world.c_str(), t.done, t.total,
                t.done ? static_cast<double>(t.ticks) / t.done / 60.0 : 0.0);
    done += t.done;
  }
  std::printf("all       %3d / %3zu rooms, %.1f s per room, %ld replans\n", done, keys.size(),
              done ? static_cast<double>(total_ticks) / done / 60.0 : 0.0, replans);
  for (const std::string& f : failures) ADD_FAILURE() << f;
}

}  // namespace
}  // namespace vorlash
