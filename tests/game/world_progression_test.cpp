// The run routine, the room builder and the exit, played headless with the real templates, the
// built-in content, the hero rig and the save file.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "enemies/enemy.hpp"
#include "game/config/player_config.hpp"
#include "game/records/worlds.hpp"
#include "player/camera_follow_player.hpp"
#include "player/player.hpp"
#include "services/ad_manager.hpp"
#include "services/analytics.hpp"
#include "tests/game/world_fixture.hpp"
#include "tests/support/service_doubles.hpp"
#include "world/level_exit.hpp"
#include "world/zone_start.hpp"

namespace vorlash {
namespace {

class WorldProgressionTest : public WorldTest {
 protected:
  engine::Object* exit_object() { return engine::World::current().find("level_exit"); }
  Level_Exit* exit() {
    engine::Object* o = exit_object();
    return o ? o->get_component<Level_Exit>() : nullptr;
  }
  // The room is built, the hero placed and both loading brackets closed.
  bool room_ready() {
    return exit() && ws->loading_addressables <= 0 && GI::player && GI::loading_count == 0 &&
           engine::SceneManager::active_scene() == kRunScene;
  }
  bool wait_room() {
    bool ok = tick_until([&] { return room_ready(); });
    if (!ok)
      ADD_FAILURE() << "room not ready: exit " << (exit() != nullptr) << " loading " << ws->loading_addressables
                    << " player " << bool(GI::player) << " brackets " << GI::loading_count << " scene "
                    << engine::SceneManager::active_scene() << " room " << GI::persistentRunData.level_name;
    ticks(3);  // the routine's last steps
    return ok;
  }
  // Removes the room's enemies as a power would and pays the room as its clear does.
  void clear_room() {
    for (auto& e : GI::level.enemys)
      if (e) engine::destroy(&e->object());
    GI::level.enemys.clear();
    Player* hero = Player::current();
    hero->sc += GI::level.sc;
    hero->accumulated_xp += GI::level.xp;
    paid_gold += GI::level.sc;
  }
  void walk_onto_exit() {
    engine::Vec3 at = exit_object()->transform().position();
    Player::current()->teleport_player({at.x, at.y - 0.5f, 0});
  }
  // Plays the current room to its exit; returns the room's key.
  std::string play_room() {
    EXPECT_TRUE(wait_room());
    std::string room = GI::persistentRunData.level_name;
    clear_room();
    ticks(2);
    EXPECT_TRUE(exit() && exit()->is_active()) << room;
    walk_onto_exit();
    EXPECT_TRUE(tick_until([&] { return !exit() || exit()->has_collided(); }, 200)) << room;
    return room;
  }
  int paid_gold = 0;
};

TEST_F(WorldProgressionTest, ZonePlaysTenRoomsDrawnWithoutRepetitionAndEnds) {
  int gold_before = GI::gold;
  GI::last_unlocked_world = 1;
  resume_or_start_zone(1);
  std::vector<std::string> rooms;
  for (int i = 0; i < 10; ++i) rooms.push_back(play_room());
  ASSERT_TRUE(tick_until([] { return engine::SceneManager::active_scene() == 0; }, 200));
  std::set<std::string> first(rooms.begin(), rooms.begin() + 4), second(rooms.begin() + 5, rooms.begin() + 9);
  EXPECT_EQ(first, (std::set<std::string>{"1_1", "1_2", "1_3", "1_4"}));
  EXPECT_EQ(rooms[4], "1_5");
  EXPECT_EQ(second, (std::set<std::string>{"1_6", "1_7", "1_8", "1_9"}));
  EXPECT_EQ(rooms[9], "1_10");
  EXPECT_EQ(GI::last_unlocked_world, 2);
  EXPECT_EQ(GI::persistentRunData.current_health, 0);
  EXPECT_GE(GI::gold, gold_before + paid_gold);
  // Only the first room of the zone opened the starting perk; the angel of the fifth room, passed
  // on the way to the exit, made its own offer.
  EXPECT_EQ(bound.offers.starting_perks, 1);
  EXPECT_EQ(bound.offers.angels, 1);
}

// A run's start belongs to its hero: the power counters of the last run are gone, the run has an
// id of its own and an interstitial is loaded for its end. The tutorial keeps the counters.
TEST_F(WorldProgressionTest, ARunStartResetsThePowerCountersMakesItsIdAndLoadsAnInterstitial) {
  struct Case {
    int zone;
    bool resets;
  };
  for (Case c : {Case{1, true}, Case{0, false}}) {
    SCOPED_TRACE(c.zone);
    GI::frost_nova_used = 2;
    GI::armageddon_used = 1;
    GI::invincibility_used = 3;
    Analytics::ResetEventParameters(AnalyticDataPackage::run_started);
    test_support::ScriptedAdNetwork ads;
    test_support::TestBinding<AdNetwork> bound_ads(ads);
    GI::last_unlocked_world = 1;
    resume_or_start_zone(c.zone);
    ASSERT_TRUE(wait_room());
    EXPECT_EQ(GI::frost_nova_used + GI::armageddon_used + GI::invincibility_used, c.resets ? 0 : 6);
    EXPECT_EQ(ads.interstitial_loads, 1);
    const Analytics::ParameterSet& started = Analytics::GetEventParameters(AnalyticDataPackage::run_started);
    ASSERT_TRUE(started.count("run_id"));
    EXPECT_EQ(started.at("run_id"), GI::myGUID);
    EXPECT_EQ(started.count("run_world_zone") ? started.at("run_world_zone") : nlohmann::json(),
              c.resets ? nlohmann::json("1_1") : nlohmann::json());
    shut_down();
    boot();
  }
}

TEST_F(WorldProgressionTest, TutorialOpensNoStartingPerkAndItsExitWaitsForNothing) {
  resume_or_start_zone(0);
  ASSERT_TRUE(wait_room());
  EXPECT_EQ(GI::persistentRunData.level_name, "t1");
  EXPECT_EQ(bound.offers.starting_perks, 0);
  // "t1" places nothing: the exit lights as soon as loading ends.
  ticks(2);
  ASSERT_NE(exit(), nullptr);
  EXPECT_TRUE(exit()->is_active());
}

TEST_F(WorldProgressionTest, SequenceOfOneRoomRepeatsIt) {
  auto zone = std::make_shared<World>();
  zone->level_sequences = {{"env_forest_1", 1, 3, 1, {"1_1"}}};
  GI::current_world = zone;
  GI::world_to_play = GI::current_world_index = 1;
  GI::current_level = 1;
  ws->play_world();
  EXPECT_EQ(play_room(), "1_1");
  EXPECT_EQ(play_room(), "1_1");
  EXPECT_EQ(GI::current_world->level_sequences[0].levels.size(), 1u);
}

TEST_F(WorldProgressionTest, ExitReachIsOneUnitAndWaitsForAPendingLevelUp) {
  resume_or_start_zone(1);
  ASSERT_TRUE(wait_room());
  clear_room();
  ticks(2);
  ASSERT_TRUE(exit()->is_active());
  engine::Vec3 at = exit_object()->transform().position();
  Player* hero = Player::current();
  // A pending run level-up keeps the hero in the room.
  hero->xp_earned_this_zone = hero->get_xp_needed_to_level_up(hero->run_level);
  hero->teleport_player({at.x, at.y, 0});
  ticks(3);
  EXPECT_FALSE(exit()->has_collided());
  hero->xp_earned_this_zone = 0;
  // The exit is moved next to the standing hero, so the distance is exact (x values are whole).
  hero->teleport_player({-10, at.y, 0});
  ticks(30);
  struct Case {
    float distance;
    bool completes;
  };
  for (Case c : {Case{1.01f, false}, Case{1.0f, true}}) {
    for (int i = 0; i < 3 && exit() && !exit()->has_collided(); ++i) {
      engine::Vec3 feet = hero->transform().position();
      exit_object()->transform().set_position({-10 + c.distance, feet.y, 0.5f});
      ticks(1);
    }
    EXPECT_EQ(!exit() || exit()->has_collided(), c.completes) << c.distance;
  }
}

TEST_F(WorldProgressionTest, WhatFallsOutOfTheRoomIsPutBackOrRemoved) {
  resume_or_start_zone(1);
  ASSERT_TRUE(wait_room());
  Player* hero = Player::current();
  auto* follow = hero->transform().parent()->object().get_component_in_children<Camera_FollowPlayer>();
  ASSERT_NE(follow, nullptr);
  engine::Vec2 entry = GI::level.entry;
  // Under the middle of the room, below the floor's blocks: nothing holds the hero up there.
  hero->teleport_player({0, -6.5f, 0});
  int ticks_falling = 0;
  while (hero->transform().position().y < entry.y - 1 && ticks_falling < 300) {
    eng->tick();
    ++ticks_falling;
  }
  ASSERT_LT(ticks_falling, 300) << "the hero falls for ever";
  engine::Vec3 at = hero->transform().position();
  EXPECT_FLOAT_EQ(at.x, entry.x);
  EXPECT_NEAR(at.y, 0.f, 0.02f) << "on the floor below the entry";
  EXPECT_LT(std::fabs(hero->dp.y), 1.f);
  engine::Vec2 target = follow->current_target();
  EXPECT_NEAR(follow->my_transform->position().x, target.x, 0.05f) << "the camera came along at once";
  ticks(30);
  EXPECT_TRUE(hero->is_grounded());

  // Enemies that fall out leave the room and its list; with the last one gone the exit opens.
  ASSERT_FALSE(GI::level.enemys.empty());
  ASSERT_FALSE(exit()->is_active());
  std::vector<engine::ObjectRef> fallen;
  for (auto& e : GI::level.enemys) {
    ASSERT_TRUE(e);
    fallen.emplace_back(&e->object());
    e->transform().set_position({0, -30, 0});
  }
  ticks(3);
  EXPECT_TRUE(GI::level.enemys.empty());
  for (const engine::ObjectRef& o : fallen) EXPECT_FALSE(o);
  EXPECT_TRUE(exit()->is_active());
}

TEST_F(WorldProgressionTest, RestartMidZoneResumesTheSavedRoomAndPausesOnce) {
  GI::last_unlocked_world = 1;
  resume_or_start_zone(1);
  for (int i = 0; i < 6; ++i) play_room();
  ASSERT_TRUE(wait_room());
  std::string saved_room = GI::persistentRunData.level_name;
  auto saved_sequences = GI::persistentRunData.level_sequences;
  int saved_sequence = GI::current_level_sequence;
  float saved_health = GI::persistentRunData.current_health;
  ASSERT_GT(saved_health, 0);
  auto saved_perks = GI::persistentRunData.run_upgrades;

  // The application quits (which saves while a hero exists) and starts again from the save.
  eng->world().broadcast_application_quit();
  save_save();
  shut_down();
  boot();
  load_or_create_save();
  ASSERT_GT(GI::persistentRunData.current_health, 0);
  resume_or_start_zone(std::nullopt);
  ASSERT_TRUE(wait_room());
  EXPECT_EQ(GI::persistentRunData.level_name, saved_room);
  EXPECT_EQ(GI::current_level_sequence, saved_sequence);
  EXPECT_EQ(GI::current_world->level_sequences, saved_sequences);
  EXPECT_TRUE(tick_until([&] { return bound.stops.pauses > 0; }, 60));
  ticks(10);
  EXPECT_EQ(bound.stops.pauses, 1);
  // The resumed hero has the run's health and perks, not a fresh hero's.
  ASSERT_NE(Player::current(), nullptr);
  EXPECT_FLOAT_EQ(Player::current()->health, saved_health);
  EXPECT_EQ(GI::persistentRunData.run_upgrades, saved_perks);
  for (size_t i = 0; i < saved_perks.size() && i < Player::current()->run_upgrades.size(); ++i)
    EXPECT_EQ(Player::current()->run_upgrades[i], saved_perks[i]) << upgrade_name(static_cast<int32_t>(i));

  // The rest of the zone plays on from there and the save shows zone 2 and the banked gold.
  for (int i = 0; i < 4; ++i) play_room();
  ASSERT_TRUE(tick_until([] { return engine::SceneManager::active_scene() == 0; }, 200));
  int gold = GI::gold;
  shut_down();
  boot();
  load_or_create_save();
  EXPECT_EQ(GI::last_unlocked_world, 2);
  EXPECT_EQ(GI::gold, gold);
  EXPECT_EQ(GI::persistentRunData.current_health, 0);
}

}  // namespace
}  // namespace vorlash

namespace vorlash {
namespace {

// Renders the first room of a forest, a graveyard and a dungeon zone to PNG files in the build
// directory, for looking at the templates.
TEST_F(WorldProgressionTest, ScreenshotsOfTheThreeSettings) {
  for (int zone : {1, 6, 11}) {
    shut_down();
    boot();
    GI::last_unlocked_world = zone;
    resume_or_start_zone(zone);
    ASSERT_TRUE(wait_room()) << zone;
    ticks(60);
    std::string path = std::string(VORLASH_BINARY_DIR) + "/world_zone_" + std::to_string(zone) + ".png";
    EXPECT_TRUE(eng->screenshot(path)) << path;
    EXPECT_TRUE(std::filesystem::exists(path));
  }
}

}  // namespace
}  // namespace vorlash
