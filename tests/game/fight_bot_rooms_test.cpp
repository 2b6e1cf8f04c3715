// Every room of every zone fought through by the fight bot, enemies present, each at its zone's
// difficulty and in its zone's setting, through the real run scene, room builder, hero rig and
// exit. Each room ends cleared (its exit completes it) or with the hero dead; a room where the
// bot is still at it when the game-time bound runs out is stuck, and the test names it.
//
// Every room plays, from two seeds, except in the sanitizer builds, where a fixed subset (every
// boss room and every fifth other room) keeps the test short and one seed plays it;
// VORLASH_ALL_ROOMS=1 plays every room there too, VORLASH_ROOMS=1_47,4_42 the rooms it names, and
// VORLASH_SEED=N plays them from that seed alone (scripts/bot-rooms.sh sets these).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bot/auto_player.hpp"
#include "bot/fight_bot.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "fmt/format.h"
#include "game/upgrade.hpp"
#include "tests/game/world_fixture.hpp"
#include "world/builtin/builtin_zones.hpp"
#include "world/level_exit.hpp"

namespace vorlash {
namespace {

// The autoplay player's own budget: a room it has not finished in 3 minutes abandons the run.
const int kRoomTicks = AutoPlayConfig{}.room_ticks;

#ifdef VORLASH_SANITIZED
constexpr bool kAllRoomsByDefault = false;
#else
constexpr bool kAllRoomsByDefault = true;
#endif

// The rooms' own fixture seed, and seed 5, whose run of rooms once left the bot for good a hair
// off a point whose sight grazed a corner, with nothing for the aim.
std::vector<uint64_t> seeds_to_play() {
  if (const char* seed = std::getenv("VORLASH_SEED")) return {std::strtoull(seed, nullptr, 10)};
  if (!kAllRoomsByDefault) return {7};
  return {7, 5};
}

// A hero strong enough that a room's length is the bot's doing, not the hero's damage; rooms late
// in world 4 hold more health than a weak hero shoots away in the budget.
const std::pair<Upgrade, int> kPerks[] = {{MORE_DAMAGE, 6},          {MORE_MAX_HP, 3}, {MORE_ATTACK_SPEED, 4},
                                          {LESS_INCOMING_DAMAGE, 2}, {VAMPIRISM, 1},   {MULTISHOT, 2}};

struct Room {
  std::string key;
  Level_Sequence sequence;  // the room alone, with its zone's setting and difficulty
};

bool is_zone_end(const std::string& key) { return key[0] != 't' && key.size() > 2 && key.ends_with("0"); }

// Every room of every built-in zone, in zone order: all of them, the rooms `only` names
// (comma-separated), or the subset of zone ends and every fifth room.
std::vector<Room> rooms_to_play(bool all, const std::string& only) {
  std::vector<Room> rooms;
  int n = 0;
  for (const Builtin_Zone& zone : builtin_zones())
    for (const Level_Sequence& s : zone.world.level_sequences)
      for (const std::string& key : s.levels) {
        bool keep = only.empty() ? all || is_zone_end(key) || n % 5 == 0
                                 : ("," + only + ",").find("," + key + ",") != std::string::npos;
        ++n;
        if (!keep) continue;
        int at = static_cast<int>(rooms.size()) + 1;
        rooms.push_back({key, {s.env, at, at, s.difficulty, {key}}});
      }
  return rooms;
}

enum class Outcome : uint8_t { Cleared, Dead, Stuck };

class FightBotRoomsTest : public WorldTest, public ::testing::WithParamInterface<uint64_t> {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    engine::Random::seed(GetParam());
    for (auto [perk, stacks] : kPerks) Player::granted_at_run_start[perk] = stacks;
    // Play stands still on a death, as behind the revive screen; the test revives by hand.
    bound.stops.on_revive = [](bool) { engine::Time::set_time_scale(0); };
  }
  void TearDown() override {
    Player::granted_at_run_start.fill(0);
    WorldTest::TearDown();
  }
  Level_Exit* exit() {
    engine::Object* o = engine::World::current().find("level_exit");
    return o ? o->get_component<Level_Exit>() : nullptr;
  }
  bool room_ready(const std::string& key) {
    return exit() && ws->loading_addressables <= 0 && GI::player && GI::loading_count == 0 &&
           engine::SceneManager::active_scene() == kRunScene && GI::persistentRunData.level_name == key;
  }
  static std::string enemies_left() {
    std::string text;
    for (const auto& u : GI::level.enemys)
      if (u) text += fmt::format(" {} ({:.1f}, {:.1f})", u->object().name, u->position().x, u->position().y);
    return text;
  }
  // What is left of a room the hero did not clear goes, as a power would take it, and the hero
  // walks on from the exit.
  void move_on() {
    Player* hero = Player::current();
    hero->health = hero->max_health();
    engine::Time::set_time_scale(1);
    for (auto& e : GI::level.enemys)
      if (e) engine::destroy(&e->object());
    GI::level.enemys.clear();
    hero->teleport_player({GI::level.exit.x, GI::level.exit.y, 0});
  }
};

TEST_P(FightBotRoomsTest, EveryRoomEndsClearedOrWithTheHeroDeadNeverStuck) {
  const char* all_env = std::getenv("VORLASH_ALL_ROOMS");
  const char* only_env = std::getenv("VORLASH_ROOMS");
  bool all = all_env ? std::string(all_env) == "1" : kAllRoomsByDefault;
  std::vector<Room> rooms = rooms_to_play(all, only_env ? only_env : "");
  auto zone = std::make_shared<World>();
  for (const Room& r : rooms) zone->level_sequences.push_back(r.sequence);
  GI::current_world = zone;
  GI::world_to_play = GI::current_world_index = 1;
  GI::current_level = 1;
  GI::current_level_sequence = 0;
  ws->play_world();

  int cleared = 0, dead = 0;
  long cleared_ticks = 0;
  std::vector<std::string> stuck;
  for (const Room& room : rooms) {
    SCOPED_TRACE(room.key);
    ASSERT_TRUE(tick_until([&] { return room_ready(room.key); }, 900)) << "room " << room.key << " was not built";
    ticks(3);
    Player* hero = Player::current();
    ASSERT_NE(hero, nullptr);
    // Each room from full health and at its own difficulty: the test watches each room, not a
    // run's attrition, nor the difficulty a long run of clean rooms adds to the next one.
    hero->health = hero->max_health();
    hero->rooms_cleared_without_taking_damage = 0;
    // A shot that lands while the hero walks out of the last room can kill it between rooms; the
    // death's standstill is lifted with the health.
    engine::Time::set_time_scale(1);
    int deaths = hero->death_menu_count;
    engine::ObjectRef exit_object = &exit()->object();
    auto completed = [&] { return !exit_object || exit_object->get_component<Level_Exit>()->has_collided(); };
    FightBot bot;  // each room from a fresh bot, as each room is judged alone
    bot.begin_room(GI::level.exit);
    Outcome outcome = Outcome::Stuck;
    for (int used = 0; used < kRoomTicks; ++used) {
      // A hit-stop's ticks are not play: the budget counts game time.
      while (engine::Time::held_ticks_left() > 0) eng->tick();
      if (completed()) {
        outcome = Outcome::Cleared;
        cleared_ticks += used;
        break;
      }
      if (hero->death_menu_count != deaths) {
        outcome = Outcome::Dead;
        break;
      }
      bot.step();
      eng->tick();
    }
    bot.release_keys();
    if (outcome == Outcome::Cleared) {
      ++cleared;
      continue;
    }
    if (outcome == Outcome::Dead) {
      ++dead;
      // The fall plays out and the run takes the death as the game does, before the next room.
      ticks(static_cast<int>(Player::kDeathSeconds * 60) + 2);
    } else {
      stuck.push_back(fmt::format("{}: the bot {} at ({:.1f}, {:.1f}){}{}; left:{}", room.key,
                                  fight_mode_name(bot.mode()), hero->position().x, hero->position().y,
                                  bot.nav().failure().empty() ? "" : ", ", bot.nav().failure(), enemies_left()));
    }
    move_on();
    ASSERT_TRUE(tick_until(completed, 240)) << room.key << " did not complete with the hero on its exit";
  }
  std::printf("%zu rooms: %d cleared (%.1f s of game time each), %d with the hero dead, %zu stuck\n", rooms.size(),
              cleared, cleared ? static_cast<double>(cleared_ticks) / cleared / 60.0 : 0.0, dead, stuck.size());
  for (const std::string& s : stuck) ADD_FAILURE() << "stuck until the time limit: " << s;
}

INSTANTIATE_TEST_SUITE_P(Seeds, FightBotRoomsTest, ::testing::ValuesIn(seeds_to_play()),
                         [](const ::testing::TestParamInfo<uint64_t>& info) {
                           return "seed" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace vorlash
