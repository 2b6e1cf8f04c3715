// Hazards in built rooms: a pit of a shipped room against the fall-out rescue of the room builder.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "enemies/bone_pile.hpp"
#include "enemies/droppable_movement.hpp"
#include "enemies/enemy.hpp"
#include "enemies/environment_object.hpp"
#include "fx/visual_effects_player.hpp"
#include "game/config/player_config.hpp"
#include "game/records/worlds.hpp"
#include "tests/game/world_fixture.hpp"
#include "world/level_exit.hpp"

namespace vorlash {
namespace {

class RoomHazardsTest : public WorldTest {
 protected:
  bool room_ready() {
    return engine::World::current().find("level_exit") && ws->loading_addressables <= 0 && GI::player &&
           GI::loading_count == 0 && engine::SceneManager::active_scene() == kRunScene;
  }
  // Builds the one room `key` as a zone of its own, with its enemies removed unless kept.
  void play_only(const std::string& key, const std::string& env, bool keep_enemies = false) {
    auto zone = std::make_shared<World>();
    zone->level_sequences.push_back({env, 1, 1, 1, {key}});
    GI::current_world = zone;
    GI::world_to_play = GI::current_world_index = 1;
    GI::current_level = 1;
    GI::current_level_sequence = 0;
    ws->play_world();
    ASSERT_TRUE(tick_until([&] { return room_ready() && GI::persistentRunData.level_name == key; }, 600));
    ticks(3);
    if (keep_enemies) return;
    for (auto& e : GI::level.enemys)
      if (e) engine::destroy(&e->object());
    GI::level.enemys.clear();
    ticks(1);
  }
  std::vector<Droppable_Movement*> coins() const {
    std::vector<Droppable_Movement*> out;
    engine::World::current().for_each_object([&](engine::Object& o) {
      if (auto* c = o.get_component<Droppable_Movement>()) out.push_back(c);
    });
    return out;
  }
};

TEST_F(RoomHazardsTest, CoinsRestWhileEnemiesRemainThenFlyAndTheRoomPaysItsGoldWhateverIsShown) {
  play_only("1_14", "env_forest_2", true);  // eight enemies: more coins than a room shows
  engine::create_object("effects")->add_component<VisualEffectsPlayer>();
  Hero* hero = GI::player.get();
  hero->conditions[INVINCIBLE] = -1;
  std::vector<engine::Ref<Unit>> enemies = GI::level.enemys;
  ASSERT_GE(enemies.size(), 7u);
  int sc = hero->sc, room_sc = GI::level.sc;
  for (size_t i = 0; i + 1 < enemies.size(); ++i)
    if (Unit* e = enemies[i].get()) e->take_damage(1e9f, false);
  ASSERT_EQ(GI::level.enemys.size(), 1u);
  Unit* last = GI::level.enemys.front().get();
  ASSERT_NE(last, nullptr);
  last->transform().set_position({-100, 50, 0});  // out of the fight, still alive
  ticks(4 * 60);
  auto resting = coins();
  EXPECT_EQ(hero->spawned_coins, 20);
  EXPECT_EQ(resting.size(), 20u) << "at most twenty coins a room";
  for (Droppable_Movement* c : resting) {
    EXPECT_FALSE(c->moving_to_player);
    EXPECT_NEAR(c->transform().position().y, 0, 0.05f) << "resting on the floor while an enemy remains";
  }
  EXPECT_EQ(hero->sc, sc);
  last->take_damage(1e9f, false);
  ASSERT_TRUE(tick_until([&] { return GI::level.room_clear_latched; }, 120));
  ticks(1);
  for (Droppable_Movement* c : coins()) EXPECT_TRUE(c->moving_to_player);
  size_t sparkles = 0;
  EXPECT_TRUE(tick_until(
      [&] {
        engine::World::current().for_each_component<EffectLook>(
            [&](EffectLook& e) { sparkles += !e.in_pool && e.recipe && e.recipe->name == "coin_sparkle"; });
        return coins().empty();
      },
      3 * 60))
      << "every coin reaches the hero";
  EXPECT_GT(sparkles, 0u) << "a caught coin sparkles";
  EXPECT_EQ(hero->sc, sc + room_sc) << "the room's gold, whatever number of coins was shown";
}

TEST_F(RoomHazardsTest, APitOfAShippedRoomHurtsAndReturnsTheHeroWhereTheGuardWouldNot) {
  play_only("1_27", "env_forest_3");  // a floor with a gap at x = 3 and its pit
  Player* hero = Player::current();
  ASSERT_NE(hero, nullptr);
  Environment_Object* pit = nullptr;
  engine::World::current().for_each_object([&](engine::Object& o) {
    if (o.name == "e_hole") pit = o.get_component<Environment_Object>();
  });
  ASSERT_NE(pit, nullptr);
  const engine::Vec3 start = GI::player_start_pos;
  hero->health = 300;
  hero->time_to_recover = 0;
  engine::LogCapture log;
  hero->teleport_player({3, 2, 0});
  ASSERT_TRUE(tick_until([&] { return hero->health < 300; }, 120)) << "the hero fell through the pit unhurt";
  ticks(2);
  EXPECT_NEAR(hero->health, 300 - pit->damage * hero->defense(), 1e-3f);
  EXPECT_NEAR(hero->position().x, start.x, 1e-3f);
  EXPECT_FALSE(log.contains("FALL")) << "the pit, not the rescue, caught the fall";
  ticks(60);
  EXPECT_NEAR(hero->health, 300 - pit->damage * hero->defense(), 1e-3f);

  // Whatever leaves the room elsewhere is still rescued, without a pit's damage.
  float health = hero->health;
  hero->teleport_player({-15, -30, 0});
  ticks(2);
  EXPECT_TRUE(log.contains("FALL"));
  EXPECT_GT(hero->position().y, -1.f);
  EXPECT_EQ(hero->health, health);
}

TEST_F(RoomHazardsTest, TheDummyPerkPlacesADecoyOnTheFloorThatNeverOutlivesItsRoom) {
  play_only("1_1", "env_forest_1");
  Hero* hero = GI::player.get();
  ASSERT_EQ(hero->decoy(), nullptr);
  hero->run_upgrades[Upgrade::DUMMY] = 2;
  play_only("1_5", "env_forest_1");
  engine::Object* first = hero->decoy();
  ASSERT_NE(first, nullptr) << "the room starts with a decoy";
  EXPECT_EQ(first->name, "e_dummy");
  EXPECT_NEAR(first->transform().position().y, 0, 0.05f) << "standing on the floor";
  engine::ObjectRef old = first;
  play_only("1_2", "env_forest_1");  // left within its lifetime
  EXPECT_FALSE(old) << "the last room's decoy went with its room";
  engine::Object* second = hero->decoy();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(engine::ObjectRef(second), old);
  ASSERT_TRUE(tick_until([&] { return hero->decoy() == nullptr; }, 5 * 60));
  EXPECT_FALSE(hero->DummyIsActive);
}

// An undead rises from its bones every time it dies while other enemies stand, so a room is
// cleared only by a last blow that leaves no enemy up: then the rises still due are called off and
// the bones crumble.
TEST_F(RoomHazardsTest, AnUndeadRisesAgainEveryTimeItDiesUntilTheRoomIsCleared) {
  play_only("2_34", "env_graveyard_4", true);
  GI::player->conditions[INVINCIBLE] = -1;
  Player::current()->weapon = nullptr;
  auto enemies = [](bool undead) {
    std::vector<Enemy*> out;
    for (auto& u : GI::level.enemys)
      if (auto* e = dynamic_cast<Enemy*>(u.get()); e && e->verify_has_behavior(UNDEAD) == undead) out.push_back(e);
    return out;
  };
  auto bone_piles = [] {
    size_t n = 0;
    engine::World::current().for_each_object([&](engine::Object& o) { n += o.get_component<BonePiles>() != nullptr; });
    return n;
  };
  const size_t undead = enemies(true).size();
  ASSERT_GE(undead, 2u);
  ASSERT_FALSE(enemies(false).empty()) << "the room must stay uncleared while the undead die";
  for (int round = 1; round <= 3; ++round) {
    SCOPED_TRACE(round);
    for (Enemy* e : enemies(true)) e->death(false);
    ticks(1);
    EXPECT_TRUE(enemies(true).empty());
    EXPECT_TRUE(tick_until([&] { return bone_piles() == undead; }, 30)) << "each left its bones";
    ticks(static_cast<int>(6.5f * 60));  // the slowest of them rises after 6 s
    ASSERT_EQ(enemies(true).size(), undead) << "each rose from its bones again";
    EXPECT_EQ(bone_piles(), 0u);
  }
  for (Enemy* e : enemies(false)) e->death(false);
  ticks(2);
  ASSERT_EQ(GI::level.enemys.size(), undead);
  // The last blows: each but the last still leaves bones and a rise, which the clear calls off.
  for (Enemy* e : enemies(true)) e->death(false);
  ticks(2);
  auto* exit = engine::World::current().find("level_exit")->get_component<Level_Exit>();
  EXPECT_TRUE(exit->is_active());
  EXPECT_EQ(bone_piles(), 0u);
  ticks(static_cast<int>(7 * 60));
  EXPECT_TRUE(GI::level.enemys.empty()) << "no undead rose after the room was cleared";
}

// World 4's frost rooms with ice: the blocks the room marks are topped with ice the hero's probe
// reads, and the rest of the room is ordinary ground.
TEST_F(RoomHazardsTest, AnIceFloorOfAFrostRoomIsSlipperyAndTheRestIsNot) {
  play_only("4_16", "env_frost_2");  // the middle floor, between the two pits, is ice
  int ice = 0;
  engine::World::current().for_each_object([&](engine::Object& o) { ice += o.tag == "IceGround"; });
  EXPECT_EQ(ice, 1);
  Player* hero = Player::current();
  struct Case {
    float x;
    bool on_ice;
  };
  for (Case c : {Case{1, true}, Case{-20, false}, Case{15, false}}) {
    hero->teleport_player({c.x, 0.1f, 0});
    ticks(30);
    EXPECT_EQ(hero->on_ice_ground, c.on_ice) << "at x " << c.x;
  }
}

// Pictures of rooms with their hazards, kept in the test's temporary folder to look at: a spike
// trap sunk, about to rise and up, a web, pits and a gargoyle's flame.
TEST_F(RoomHazardsTest, ScreenshotsOfHazardRooms) {
  std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "vorlash_room_hazards";
  std::filesystem::create_directories(dir);
  auto shot = [&](const std::string& name) {
    std::filesystem::path path = dir / (name + ".png");
    EXPECT_TRUE(eng->screenshot(path.string())) << path;
    EXPECT_GT(std::filesystem::file_size(path), 1000u) << path;
  };
  play_only("3_14", "env_dungeon_2");
  Player* hero = Player::current();
  hero->health = 1e6f;
  hero->put_back({-1, 0.1f, 0});
  Environment_Object* spike = nullptr;
  engine::World::current().for_each_object([&](engine::Object& o) {
    if (auto* e = o.get_component<Environment_Object>();
        e && e->movement && std::abs(o.transform().position().x - 1.5f) < 0.5f)
      spike = e;
  });
  ASSERT_NE(spike, nullptr);
  for (auto phase : {std::pair{Spike_State::DOWN, "spike_down"}, std::pair{Spike_State::ANT, "spike_peeking"},
                     std::pair{Spike_State::UP, "spike_up"}}) {
    ASSERT_TRUE(tick_until([&] { return spike->state == phase.first && spike->t > 0.3f; }, 600)) << phase.second;
    shot(phase.second);
  }
  play_only("1_43", "env_forest_5");
  Player::current()->put_back({-16, 0.1f, 0});
  ticks(2);
  shot("web");
  play_only("4_13", "env_frost_2");
  Player::current()->put_back({22, 6.1f, 0});
  ticks(2);
  shot("gargoyle");
  play_only("4_16", "env_frost_2");
  Player::current()->put_back({1, 0.1f, 0});
  ticks(2);
  shot("ice");
  GI::config.ad_merchant_appear_rate = 1;  // always there, for the picture
  GI::last_ad_merchant_time = {};
  Player::current()->run_upgrades[Upgrade::DUMMY] = 1;
  play_only("1_5", "env_forest_1");
  ticks(2);
  shot("merchant_angel_decoy");
}

}  // namespace
}  // namespace vorlash
