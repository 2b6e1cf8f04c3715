// Damage an enemy takes, its conditions and their ticks, explosions and death with its drops.
#include "enemies/health_bar_enemy.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "fx/comfort.hpp"
#include "game/config/player_config.hpp"
#include "game/room_clear.hpp"
#include "game/world_services.hpp"
#include "tests/enemies/enemy_fixture.hpp"

using namespace vorlash;

namespace {
// A standing target far from the hero.
Enemy* dummy_target(Enemy& e) {
  // Used as an `edit` before the first tick. It changes the enemy passed in, so a test that wants
  // a behaviour must add it after this call, as the kamikaze test does.
  e.type_movement = Movement_Type::KEEP_DISTANCE;
  e.behaviors.clear();
  return &e;
}
}  // namespace

// Follows two points of armour: each hit of 10 takes one point and no health, and a condition is
// refused while a point is left. The third hit is the first to hurt, 100 to 90.
TEST_F(EnemyTest, ArmourAbsorbsExactlyItsHitsAndBlocksConditions) {
  ground_floor();
  spawn({-30, 0.02f, 0});
  Enemy* e = enemy(
      "e_metalon_blue", {0, 0.02f, 0},
      [](Enemy& d) {
        dummy_target(d);
        d.quantity_armor = 2;
      },
      100);
  tick();
  e->add_condition(BURN, 5);
  e->take_damage(10, false);
  // One point of armour is still left here, so WEAK is refused just as BURN was.
  e->add_condition(WEAK, 5);
  e->take_damage(10, false);
  EXPECT_FLOAT_EQ(e->health, 100);
  EXPECT_EQ(e->conditions[BURN], 0);
  EXPECT_EQ(e->conditions[WEAK], 0);
  EXPECT_EQ(e->quantity_armor, 0);
  e->take_damage(10, false);
  EXPECT_FLOAT_EQ(e->health, 90);
  // The same condition now takes hold, which shows that the armour was what blocked it.
  e->add_condition(WEAK, 5);
  EXPECT_EQ(e->conditions[WEAK], 1);
}

// Strength 1 gives the full red, 0 leaves the look white, and 0.5 lies between.
TEST_F(EnemyTest, TheHitBlinkIsAsStrongAsThePlayersHitFlashSetting) {
  ground_floor();
  spawn({-30, 0.02f, 0});
  Enemy* e = enemy(
      "e_spider", {0, 0.02f, 0}, [](Enemy& d) { dummy_target(d); }, 1000);
  tick();
  for (float strength : {1.f, 0.5f, 0.f}) {
    Comfort::flashes = strength;
    e->take_damage(10, false);
    tick();  // an odd tenth: the red half of the blink
    const engine::Color want = mix(engine::Color::white(), engine::Color::rgb(255, 60, 60), strength);
    // Only green and blue are compared: red is at its full 255 in both colours and could not tell
    // them apart.
    EXPECT_NEAR(e->m_material->tint.g, want.g, 1e-5f) << strength;
    EXPECT_NEAR(e->m_material->tint.b, want.b, 1e-5f) << strength;
    // At 60 ticks a second this outlasts the half-second blink, so the next hit starts from a
    // finished one.
    tick(40);
  }
  // The setting is shared by the whole program, and the loop leaves it at 0; later tests need it
  // back at full.
  Comfort::flashes = 1;
}

TEST_F(EnemyTest, HitsBlinkShowTheBarAndDarknessAddsToDamage) {
  ground_floor();
  spawn({-30, 0.02f, 0});
  Enemy* e = enemy(
      "e_spider", {0, 0.02f, 0}, [](Enemy& d) { dummy_target(d); }, 1000);
  tick();
  ASSERT_NE(e->health_bar_controller, nullptr);
  EXPECT_FALSE(e->health_bar_controller->shown()) << "hidden until the first hit";
  e->take_damage(100, false);
  EXPECT_TRUE(e->health_bar_controller->shown());
  EXPECT_FLOAT_EQ(e->health_bar_controller->health_bar->fill, 0.9f);
  EXPECT_FLOAT_EQ(e->t_blink, 0.5f);
  tick();  // the blink tints the look red on odd tenths (0.5 s left: 5)
  EXPECT_EQ(e->m_material->tint, engine::Color::rgb(255, 60, 60));
  // Three ticks of 1/60 s take 0.05 s off the half second.
  tick(3);  // 0.45 s left: 4
  EXPECT_EQ(e->m_material->tint, engine::Color::white());
  tick(30);  // its last tenth is white
  EXPECT_EQ(e->m_material->tint, engine::Color::white());
  EXPECT_LE(e->t_blink, 0);
  e->add_condition(DARK, 5);
  // The extra comes from the health before the hit, not the maximum: 900 - 100 - 22.5 = 777.5.
  e->take_damage(100, false);  // + 0.025 x 900
  EXPECT_FLOAT_EQ(e->health, 800 - 22.5f);
  // Healing stops at the maximum of 1000.
  e->heal(10000);
  EXPECT_FLOAT_EQ(e->health, 1000);
  EXPECT_FALSE(e->health_bar_controller->shown()) << "full health hides the bar";
}

TEST_F(EnemyTest, TheHealthBarTrailsDownToTheFill) {
  ground_floor();
  spawn({-30, 0.02f, 0});
  Enemy* e = enemy(
      "e_spider", {0, 0.02f, 0}, [](Enemy& d) { dummy_target(d); }, 1000);
  tick();
  // The fill drops to half at once while the trail stays at 1 and follows over the next ticks.
  e->take_damage(500, false);
  HealthBarEnemy* bar = e->health_bar_controller->health_bar;
  EXPECT_FLOAT_EQ(bar->fill, 0.5f);
  EXPECT_FLOAT_EQ(bar->trail, 1);
  tick(30);
  EXPECT_GT(bar->trail, 0.5f);
  EXPECT_LT(bar->trail, 1);
  // After 90 ticks, a second and a half, the trail must rest on the fill and not run past it.
  tick(60);
  EXPECT_FLOAT_EQ(bar->trail, 0.5f);
}

TEST_F(EnemyTest, ConditionRules) {
  ground_floor();
  spawn({-30, 0.02f, 0});
  // Burn and poison scale on the hero's bullet damage, so it needs a known value. The helper
  // writes to the hero and must come after `spawn`.
  weapon_deals(100);
  Enemy* e = enemy(
      "e_spider", {0, 0.02f, 0}, [](Enemy& d) { dummy_target(d); }, 100000);
  tick();
  // Burn stacks to 6, then only refreshes.
  for (int i = 0; i < 7; ++i) e->add_condition(BURN, 3);
  EXPECT_EQ(e->conditions[BURN], 6);
  // Poison never ends and ticks once a second.
  e->add_condition(POISON, 1);
  // -1 marks a condition without an end, whatever duration was asked for.
  EXPECT_EQ(e->conditions[POISON], -1);
  float h = e->health;
  // The five ticks beyond two seconds make sure the second round of damage has landed, while a
  // third is still far off.
  tick(125);  // two seconds and a bit
  // Burn: 100 x 6 x 0.5 = 300 a second; poison 0.3 x 100 = 30 a second.
  EXPECT_NEAR(h - e->health, 2 * (300 + 30), 1.f);
  tick(120);  // burn expired after 3 s; poison goes on
  EXPECT_EQ(e->conditions[BURN], 0);
  EXPECT_EQ(e->conditions[POISON], -1);
  // Holy stacks once; an active holy only refreshes.
  e->add_condition(HOLY, 2);
  e->add_condition(HOLY, 2);
  EXPECT_EQ(e->conditions[HOLY], 1);
  // One holy stack takes a quarter off the enemy's shots: 10 becomes 7.5.
  EXPECT_FLOAT_EQ(e->get_bullet_damage(), e->damage * 0.75f);
}

TEST_F(EnemyTest, FreezingAFrozenEnemyBreaksTheIceAndChills) {
  ground_floor();
  spawn({-30, 0.02f, 0});
  Enemy* e = enemy("e_spider", {0, 0.02f, 0}, [](Enemy& d) { d.speed = 0.4f; });
  tick();
  // The first cold freezes. A second one on a frozen enemy ends the freeze and halves its speed,
  // 0.4 to 0.2.
  e->add_condition(COLD, 5);
  EXPECT_TRUE(e->is_freeze);
  e->add_condition(COLD, 5);
  EXPECT_FALSE(e->is_freeze);
  EXPECT_TRUE(e->is_cold);
  EXPECT_FLOAT_EQ(e->speed, 0.2f);
  e->add_condition(COLD, 5);  // immune while chilled
  EXPECT_FALSE(e->is_freeze);
  // Just over two seconds wear off the chill, which restores the speed and lets cold freeze it
  // again.
  tick(125);
  EXPECT_FALSE(e->is_cold);
  EXPECT_FLOAT_EQ(e->speed, 0.4f);
  e->add_condition(COLD, 1);
  EXPECT_TRUE(e->is_freeze);
  tick(65);  // thaws when its time runs out
  EXPECT_FALSE(e->is_freeze);
  EXPECT_TRUE(e->is_cold);
}

TEST_F(EnemyTest, DeathRunsOnceWithItsDropsAndLeavesTheList) {
  ground_floor();
  spawn({-30, 0.02f, 0});
  Enemy* a = enemy(
      "e_spider", {0, 0.02f, 0}, [](Enemy& d) { dummy_target(d); }, 100);
  // The second enemy shows that only the dead one leaves the list.
  Enemy* b = enemy(
      "e_spider", {5, 0.02f, 0}, [](Enemy& d) { dummy_target(d); }, 100);
  tick();
  int before = GI::enemies_count;
  a->take_damage(200, false);
  a->take_damage(200, false);  // a second killing hit in the same tick
  // No tick has passed since the first killing hit, so the death itself must refuse to run again;
  // otherwise the count would rise by more than one.
  a->death(false);
  EXPECT_EQ(GI::enemies_count, before + 1);
  ASSERT_EQ(GI::level.enemys.size(), 1u);
  EXPECT_EQ(GI::level.enemys[0].get(), b);
}

TEST_F(EnemyTest, KillAllGivesEveryOtherEnemyItsDeath) {
  ground_floor();
  spawn({-30, 0.02f, 0});
  Enemy* king = enemy("e_spider", {0, 0.02f, 0}, [](Enemy& d) {
    dummy_target(d);
    d.kill_all_enemies_when_killed = true;
  });
  for (int i = 0; i < 4; ++i) enemy("e_spider", {3.f + i, 0.02f, 0}, [](Enemy& d) { dummy_target(d); });
  tick();
  int before = GI::enemies_count;
  king->take_damage(1000, false);
  // The king and its four neighbours make five deaths, all within this one call and without a
  // tick.
  EXPECT_EQ(GI::enemies_count, before + 5);
  EXPECT_TRUE(GI::level.enemys.empty());
  EXPECT_TRUE(GI::level.room_clear_latched);
}

TEST_F(EnemyTest, KamikazeAndBurnBlast) {
  ground_floor();
  spawn({0, 0.02f, 0});
  ASSERT_TRUE(settle());
  float full = hero->health;
  weapon_deals(100);
  Enemy* bomb = enemy("e_forest_bee", {1, 0.5f, 0}, [](Enemy& d) {
    dummy_target(d);
    d.radius_kamikaze = 2;
    d.damage_kamikaze = 70;
    d.behaviors = {KAMIKAZE};
    // A tiny contact distance keeps a plain contact hit from adding to the blast's 70.
    d.distance_to_collision = 0.01f;
  });
  Enemy* near = enemy(
      "e_spider", {3, 0.02f, 0}, [](Enemy& d) { dummy_target(d); }, 1000);
  tick();
  for (int i = 0; i < 5; ++i) bomb->add_condition(BURN, 5);
  bomb->death(false);
  // Two blasts go off and each has its own victims: the hero loses just the kamikaze's 70, and the
  // spider just the burn's 25.
  EXPECT_FLOAT_EQ(hero->health, full - 70);
  EXPECT_FLOAT_EQ(near->health, 1000 - 100 * 0.25f) << "a 5-stack burn explodes on death";
}

// A stand-in for the world system's count of loads in flight: the coins are still loading.
struct Loads : WorldServices {
  engine::Routine spawn_addressable(std::string, engine::Vec3) override { co_return; }
  // Counts the request and makes nothing, so the drops can be checked without loading any.
  void start_spawn_addressable_routine(std::string, engine::Vec3) override { ++coins; }
  void prefetch_addr_routine(std::string, engine::AssetKind) override {}
  void spawn_enemy_routine(std::string, engine::Vec2, engine::Vec2) override {}
  void schedule_enemy_rise(std::string, engine::Vec2, float) override {}
  void spawn_bones_routine(std::string, engine::Vec3, float) override {}
  void play_world() override {}
  bool advance_current_level() override { return false; }
  int coins = 0;
};

TEST_F(EnemyTest, TheRoomClearWaitsForTheLastDropsToLoad) {
  ground_floor();
  spawn({-30, 0.02f, 0});
  GI::level.run_xp = 30;
  GI::level.sc = 40;
  Enemy* e = enemy("e_spider", {0, 0.02f, 0}, [](Enemy& d) { dummy_target(d); });
  tick();
  Loads* loads = engine::create_object("ws")->add_component<Loads>();
  GI::world_system = loads;
  // One load in flight must hold back the room clear, so this is set before the death that empties
  // the room.
  loads->loading_addressables = 1;
  e->death(false);
  EXPECT_GE(loads->coins, 3);
  EXPECT_LE(loads->coins, 5);
  EXPECT_FALSE(GI::level.room_clear_latched);
  EXPECT_EQ(hero->sc, 0);
  loads->loading_addressables = 0;
  EXPECT_TRUE(check_room_clear());
  EXPECT_FALSE(check_room_clear()) << "paid once per room";
  EXPECT_EQ(hero->sc, 40);
  GI::world_system = nullptr;
}

// Here the object is destroyed without `death`, yet after a tick the list must hold no entry for
// it.
TEST_F(EnemyTest, ADestroyedEnemyLeavesTheList) {
  ground_floor();
  spawn({-30, 0.02f, 0});
  Enemy* e = enemy("e_spider", {0, 0.02f, 0});
  tick();
  engine::destroy(&e->object());
  tick();
  EXPECT_TRUE(GI::level.enemys.empty());
}
