// Rooms with their real enemies, played headless through the run scene: an idle hero loses the
// run, and killing the enemies clears the room once and opens its exit.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <nlohmann/json.hpp>

#include "enemies/enemy.hpp"
#include "fx/audio.hpp"
#include "fx/audio_player.hpp"
#include "player/player.hpp"
#include "tests/game/world_fixture.hpp"
#include "tests/remote/loopback_server.hpp"
#include "world/level_exit.hpp"
#include "world/remote_config.hpp"
#include "world/zone_start.hpp"

namespace vorlash {
namespace {

class EnemyRoomTest : public WorldTest {
 protected:
  Level_Exit* exit() {
    engine::Object* o = engine::World::current().find("level_exit");
    return o ? o->get_component<Level_Exit>() : nullptr;
  }
  // Zero loading counters alone would not prove that enemies were placed, so the list must hold
  // some too. That makes this a test for entering a room: it turns false again once the last enemy
  // is gone.
  bool room_ready() {
    return exit() && ws->loading_addressables <= 0 && GI::player && GI::loading_count == 0 &&
           engine::SceneManager::active_scene() == kRunScene && !GI::level.enemys.empty();
  }
};

TEST_F(EnemyRoomTest, AnIdleHeroDiesInZoneOneAndTheRunIsLost) {
  GI::last_unlocked_world = 1;
  GI::lives = 3;  // a new run needs one
  int lives = GI::lives, runs = GI::totalRuns, won = GI::wonRuns;
  resume_or_start_zone(1);
  ASSERT_TRUE(tick_until([&] { return room_ready(); }));
  engine::Time::set_time_scale(1);  // past the starting perk, which nobody answers here
  float full = GI::player->health;
  ASSERT_GT(full, 0);
  AudioPlayer* audio =
      Audio::audioPlayer ? Audio::audioPlayer : engine::create_object("audio_player")->add_component<AudioPlayer>();
  const int32_t laments = audio->times_played("run_lost");
  int ticks_to_death = 0;
  bool died = tick_until(
      [&] {
        ++ticks_to_death;
        return bound.stops.revives > 0;
      },
      120 * 60);  // two minutes of game time
  ASSERT_TRUE(died) << "the hero still has " << (GI::player ? GI::player->health : -1) << " of " << full;
  std::printf("idle hero died after %.1f s of game time\n", ticks_to_death / 60.0);
  EXPECT_EQ(bound.stops.revives, 1) << "death ends the run once";
  EXPECT_EQ(GI::lives, lives - 1);
  EXPECT_EQ(GI::totalRuns, runs + 1);
  EXPECT_EQ(GI::wonRuns, won);
  EXPECT_EQ(audio->times_played("run_lost"), laments + 1) << "the lost run is heard, once";
  EXPECT_TRUE(tick_until([] { return engine::SceneManager::active_scene() == 0; }, 300));
}

TEST_F(EnemyRoomTest, ArmageddonOnAFullRoomPaysTheRoomOnce) {
  GI::last_unlocked_world = 1;
  resume_or_start_zone(1);
  ASSERT_TRUE(tick_until([&] { return room_ready(); }));
  engine::Time::set_time_scale(1);
  Player* hero = Player::current();
  ASSERT_NE(hero, nullptr);
  hero->weapon = nullptr;  // only the power kills
  ASSERT_GE(GI::level.enemys.size(), 2u) << "several die in the same frame";
  GI::level.sc = 30;
  GI::level.xp = 10;
  const int32_t gold = hero->sc, xp = hero->accumulated_xp;
  GI::power_uses_left[ARMAGEDDON] = 1;
  AudioPlayer* audio =
      Audio::audioPlayer ? Audio::audioPlayer : engine::create_object("audio_player")->add_component<AudioPlayer>();
  const int32_t clears_heard = audio->times_played("room_clear");
  const int32_t deaths_heard = audio->times_played("death_sound");
  hero->use_power(ARMAGEDDON);
  ticks(120);  // deaths finishing, drops loading and the exit opening each ask for the clear
  EXPECT_TRUE(GI::level.enemys.empty());
  EXPECT_TRUE(GI::level.room_clear_latched);
  EXPECT_EQ(audio->times_played("room_clear"), clears_heard + 1) << "the clear is heard, once";
  EXPECT_GT(audio->times_played("death_sound"), deaths_heard) << "the deaths are heard";
  // The product is cut to a whole number before it is added: a multiplier of 1.25 would make 37.5
  // and pay 37. A second payment would show as twice that.
  EXPECT_EQ(hero->sc, gold + static_cast<int32_t>(hero->sc_mult() * 30)) << "paid once";
  EXPECT_EQ(hero->accumulated_xp, xp + static_cast<int32_t>(hero->xp_mult() * 10));
}

TEST_F(EnemyRoomTest, ARemoteRecordScalesTheRoomsEnemies) {
  test_support::LoopbackServer server;
  server.server().Get("/config", [&](const httplib::Request&, httplib::Response& res) {
    // The value under a kind's name is itself JSON held in a string, with its numbers as strings
    // too, so it takes a second parse.
    nlohmann::json body = {{"e_bat", R"({"mult":"2","hp":"999","crit":".5","dmg":"77","fr":"2"})"}};
    res.set_content(body.dump(), "application/json");
    // Keeps no idle connection open after the reply, which the server would have to wait out when
    // it stops.
    res.set_header("Connection", "close");
  });
  RemoteConfigService::settings = {};
  RemoteConfigService::settings.url = server.url("/config");
  RemoteConfigService::settings.connect_timeout_ms = 10000;
  RemoteConfigService::settings.total_timeout_ms = 20000;
  // Added only after the static settings are filled in, so the service has its url from the start.
  GI::remote_config = GI::go->add_component<RemoteConfigService>();
  GI::last_unlocked_world = 1;
  WorldSystem::first_room = "1_1";  // a room with bats
  resume_or_start_zone(1);
  // The fetch runs on a worker thread against a real socket: tick on wall time too.
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!room_ready() && std::chrono::steady_clock::now() < end) {
    eng->tick();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(room_ready());
  EXPECT_EQ(GI::persistentRunData.level_name, "1_1");
  float difficulty = GI::current_world->level_sequences[static_cast<size_t>(GI::current_level_sequence)].difficulty;
  int bats = 0;
  for (auto& u : GI::level.enemys) {
    auto* e = dynamic_cast<Enemy*>(u.get());
    ASSERT_NE(e, nullptr);
    if (e->object().name != "e_bat") continue;
    ++bats;
    // Health and damage take both factors: 999 times mult 2 is 1998, then times the difficulty of
    // the sequence being played.
    EXPECT_FLOAT_EQ(e->max_health, 999 * 2 * difficulty);
    EXPECT_FLOAT_EQ(e->damage, 77 * 2 * difficulty);
    // The record's 2 arrives as 0.5, one over the value, and neither mult nor difficulty touches
    // it or the crit chance.
    EXPECT_FLOAT_EQ(e->fire_rate, 0.5f);
    EXPECT_FLOAT_EQ(e->crit_chance, 0.5f);
  }
  // Without a bat the loop would check nothing and the test would pass.
  EXPECT_GT(bats, 0);
  // The settings are static and would point later tests at a server that ends with this one.
  RemoteConfigService::settings = {};
}

TEST_F(EnemyRoomTest, KillingEveryEnemyPaysTheRoomOnceAndOpensTheExit) {
  GI::last_unlocked_world = 1;
  resume_or_start_zone(1);
  ASSERT_TRUE(tick_until([&] { return room_ready(); }));
  engine::Time::set_time_scale(1);
  Hero* hero = GI::player.get();
  hero->conditions[INVINCIBLE] = -1;  // the fight is not what this test watches
  int sc = hero->sc, room_sc = GI::level.sc;
  // With nothing to pay, the checks for a single payment would prove nothing.
  ASSERT_GT(room_sc, 0);
  EXPECT_FALSE(exit()->is_active());
  // Every enemy takes a killing hit through the interface the hero's weapon will use.
  std::vector<engine::Ref<Unit>> enemies = GI::level.enemys;
  for (auto& e : enemies)
    if (e) e->take_damage(1e9f, false);
  EXPECT_TRUE(GI::level.enemys.empty());
  // The drops are still loading, so the room is paid once they are placed.
  EXPECT_TRUE(tick_until([&] { return exit()->is_active(); }, 120));
  EXPECT_TRUE(GI::level.room_clear_latched);
  EXPECT_EQ(hero->sc, sc + room_sc);
  EXPECT_GE(hero->spawned_coins, 3 * static_cast<int>(enemies.size()));
  ticks(30);
  EXPECT_EQ(hero->sc, sc + room_sc) << "paid once";
}

}  // namespace
}  // namespace vorlash

namespace vorlash {
namespace {

// Kinds spawned by the real spawner into the run scene of a zone-1 room, whose own enemies are
// removed first so the test controls who is left.
class EnemySpawnTest : public EnemyRoomTest {
 protected:
  // The order matters: the room must be complete before its enemies are removed, or late spawns
  // would join the test's own.
  void SetUp() override {
    EnemyRoomTest::SetUp();
    GI::last_unlocked_world = 1;
    resume_or_start_zone(1);
    ASSERT_TRUE(tick_until([&] { return room_ready(); }));
    engine::Time::set_time_scale(1);
    GI::player->conditions[INVINCIBLE] = -1;
    Player::current()->weapon = nullptr;  // the test's enemies die when it says so
    std::vector<engine::Ref<Unit>> own = GI::level.enemys;
    for (auto& e : own)
      if (e) engine::destroy(&e->object());
    GI::level.enemys.clear();
    GI::level.room_clear_latched = false;  // the test's own enemies decide the clear
  }
  // Loading takes ticks, so it waits until the list has grown and no load is pending; the newcomer
  // is then the last entry. Null if no enemy is there.
  Enemy* spawn_kind(const std::string& key, engine::Vec2 at) {
    size_t before = GI::level.enemys.size();
    ws->spawn_addressables_for_enemies_routine(key, {at}, 0, 0, 0);
    tick_until([&] { return GI::level.enemys.size() > before && ws->loading_addressables == 0; }, 60);
    return GI::level.enemys.empty() ? nullptr : dynamic_cast<Enemy*>(GI::level.enemys.back().get());
  }
  int count(const std::string& name) {
    int n = 0;
    engine::World::current().for_each_object([&](engine::Object& o) { n += o.name == name; });
    return n;
  }
};

TEST_F(EnemySpawnTest, AnUndeadRisesFromItsBonesWhileTheRoomFights) {
  // With this other enemy alive, the skeleton's death does not clear the room, and the rise is not
  // cancelled as it is in the next test.
  Enemy* keeper = spawn_kind("e_bud", {5, 3});  // stands where it is put
  Enemy* skeleton = spawn_kind("e_graveyard_skeleton", {0, 1});
  ASSERT_TRUE(keeper && skeleton);
  // Read before the hit, as the skeleton may be gone afterwards.
  float revive = skeleton->time_to_revive;
  skeleton->take_damage(1e9f, false);
  ASSERT_TRUE(tick_until([&] { return count("e_graveyard_skeleton_bones") == 1; }, 30));
  EXPECT_EQ(GI::level.enemys.size(), 1u);
  // Seconds turned into ticks at 60 each, with a small margin: 2 s would wait 130 ticks.
  ticks(static_cast<int>(revive * 60) + 10);
  EXPECT_EQ(count("e_graveyard_skeleton_bones"), 0);
  EXPECT_EQ(GI::level.enemys.size(), 2u) << "it rose again";
}

TEST_F(EnemySpawnTest, TheLastEnemyBeingUndeadClearsTheRoomAndCancelsItsRise) {
  Enemy* skeleton = spawn_kind("e_graveyard_skeleton", {0, 1});
  ASSERT_TRUE(skeleton);
  float revive = skeleton->time_to_revive;
  skeleton->take_damage(1e9f, false);
  // With no other enemy left, bones waiting to rise do not keep the room closed.
  ASSERT_TRUE(tick_until([&] { return exit()->is_active(); }, 60));
  EXPECT_TRUE(GI::level.room_clear_latched);
  // Waits beyond the time of the rise, since checking at once would pass even if it were only
  // still to come.
  ticks(static_cast<int>(revive * 60) + 30);
  EXPECT_TRUE(GI::level.enemys.empty()) << "the opening exit cancelled the rise";
  EXPECT_EQ(count("e_graveyard_skeleton_bones"), 0);
}

TEST_F(EnemySpawnTest, ASwarmReleasesItsCopiesAndTheyKeepTheRoomOpen) {
  Enemy* chewer = spawn_kind("e_graveyard_chewer", {0, 1});
  ASSERT_TRUE(chewer);
  int copies = chewer->swarm_number_copies;
  std::string swarm = chewer->swarm_name_enemy;
  chewer->take_damage(1e9f, false);
  // The list may be empty right after the kill while the copies load, so a finished load count
  // alone is not enough.
  ASSERT_TRUE(tick_until([&] { return ws->loading_addressables == 0 && !GI::level.enemys.empty(); }, 60));
  EXPECT_EQ(static_cast<int>(GI::level.enemys.size()), copies);
  for (auto& e : GI::level.enemys) EXPECT_EQ(e->object().name, swarm);
  EXPECT_FALSE(exit()->is_active());
  // The original's death must not latch the clear, since its copies are still to be fought.
  EXPECT_FALSE(GI::level.room_clear_latched);
}

}  // namespace
}  // namespace vorlash
