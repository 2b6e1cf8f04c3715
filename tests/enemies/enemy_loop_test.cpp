// The per-tick loop: walking with its probes, flying, the contact hit and the shot patterns.
#include <cmath>

#include "enemies/shockwave.hpp"
#include "engine/core/time.hpp"
#include "fx/audio_player.hpp"
#include "tests/enemies/enemy_fixture.hpp"

using namespace vorlash;
using engine::Vec3;

namespace {
// Degrees from -180 to 180, with 0 to the right and 90 straight up.
float angle_of(Vec3 v) { return std::atan2(v.y, v.x) * 180.f / 3.14159265f; }
// Brings an angle into the range above -180 up to 180, so that equal directions compare as equal.
// A shot measured at -170 and expected at 190 differs by -360, which becomes 0.
float wrap(float a) {
  while (a > 180) a -= 360;
  while (a <= -180) a += 360;
  return a;
}
}  // namespace

TEST_F(EnemyTest, AWalkerApproachesItsTopSpeed) {
  ground_floor();
  spawn({-60, 0.02f, 0});
  hero_untouchable();
  Enemy* e = enemy("e_spider", {0, 0.02f, 0}, [](Enemy& d) { d.speed = 1; });
  // The first second lets it gather speed; only the next one is measured.
  tick(60);
  float x0 = e->transform().position().x;
  tick(60);
  EXPECT_NEAR(e->transform().position().x - x0, 100.f / 15.f, 0.05f);  // 6.67 units per second
}

// The hero stands on a block of its own, with a gap from -36 to -4 between the two. At speed 0.3,
// about 2 units a second, the edge at 4 is a second away and the four seconds leave ample time to
// fall.
TEST_F(EnemyTest, LedgesTurnAWalkerUnlessItMayFall) {
  ground({0, -1}, {8, 2}, "Ground");  // a block from x -4 to 4, top at 0
  ground({-40, -1}, {8, 2}, "Ground");
  spawn({-40, 0.02f, 0});
  hero_untouchable();
  Enemy* careful = enemy("e_spider", {2, 0.02f, 0}, [](Enemy& d) { d.speed = 0.3f; });
  tick(240);
  EXPECT_GT(careful->transform().position().y, -0.1f) << "it walked off";
  EXPECT_LT(careful->transform().position().x, 4.f);
  int turns = careful->is_right;
  (void)turns;
  Enemy* bold = enemy("e_spider", {2, 0.02f, 0}, [](Enemy& d) {
    d.speed = 0.3f;
    d.can_fall = true;
  });
  // The walker is expected to be destroyed. This reference then turns false, where the raw pointer
  // would dangle.
  engine::ObjectRef bold_ref = &bold->object();
  tick(240);
  EXPECT_FALSE(bold_ref) << "it should have walked off and died below y -1";
}

TEST_F(EnemyTest, LookAtWalkerNeverTurnsAtAWall) {
  ground_floor();
  ground({3, 1}, {1, 2}, "Ground");  // a wall at x 2.5 .. 3.5
  spawn({40, 0.02f, 0});             // beyond the wall: it keeps facing it
  hero_untouchable();
  Enemy* e = enemy("e_spider", {0, 0.02f, 0}, [](Enemy& d) {
    d.speed = 0.3f;
    d.behaviors.push_back(LOOK_AT);
  });
  // At about 2 units a second it would cover 6 units in this time, so ending between 1.5 and 2.6
  // means the wall held it while it kept facing right.
  tick(180);
  EXPECT_EQ(e->is_right, 1);
  EXPECT_GT(e->transform().position().x, 1.5f);
  EXPECT_LT(e->transform().position().x, 2.6f);
  // The same walker without LOOK_AT turns back within a second.
  Enemy* plain = enemy("e_spider", {0, 0.02f, 0}, [](Enemy& d) { d.speed = 0.3f; });
  tick(60);
  EXPECT_EQ(plain->is_right, -1);
  // Facing left shows as a positive z scale on the graphics.
  EXPECT_LT(plain->gfx->local_scale().z * -1, 0.f);  // mirrored to face left
}

TEST_F(EnemyTest, AWalkerWindingUpStandsStillEvenInTheAir) {
  ground_floor();
  spawn({-8, 0.02f, 0});
  hero_untouchable();
  Enemy* e = enemy(
      "e_forest_snake", {0, 3, 0}, [](Enemy& d) { d.time_shoot_counter = 1; }, 100, 10, 10);
  tick();  // start-up puts it on the floor; lift it again
  e->transform().set_position({0, 3, 0});
  // The position was set directly on the transform, so the collider is brought along before the
  // next tick uses it.
  e->m_collider->sync_pose();
  // Puts the firing clock far enough on that the next tick starts a wind-up; the assertion below
  // makes sure it did.
  e->fire_t = 10;
  tick();
  ASSERT_GT(e->time_to_shoot, 0);
  Vec3 at = e->transform().position();
  // Half of the one-second wind-up, so it is still winding up at the end. Its unchanged height
  // shows that it does not fall meanwhile either.
  tick(30);
  EXPECT_NEAR(e->transform().position().x, at.x, 1e-5f);
  EXPECT_NEAR(e->transform().position().y, at.y, 1e-5f);
}

TEST_F(EnemyTest, MovementTypesThatStandStill) {
  ground_floor();
  spawn({-8, 0.02f, 0});
  hero_untouchable();
  // Chasing moves only the flyer here: this walker stays put even at speed 2.
  Enemy* chaser = enemy("e_spider", {0, 0.02f, 0}, [](Enemy& d) {
    d.type_movement = Movement_Type::CHASE_PLAYER;
    d.speed = 2;
  });
  Enemy* bat = enemy("e_forest_bee", {4, 3, 0});  // a flying chaser
  Enemy* frozen = enemy("e_spider", {8, 0.02f, 0}, [](Enemy& d) { d.speed = 0.5f; });
  // The start-up tick may set enemies down on the floor, so the positions to compare are taken
  // after it.
  tick();
  // Ten seconds of cold outlast the one second watched.
  frozen->add_condition(COLD, 10);
  Vec3 c0 = chaser->transform().position(), b0 = bat->transform().position(), f0 = frozen->transform().position();
  tick(60);
  EXPECT_NEAR(chaser->transform().position().x, c0.x, 1e-5f);
  EXPECT_NEAR(frozen->transform().position().x, f0.x, 1e-5f);
  EXPECT_TRUE(frozen->is_freeze);
  EXPECT_LT((bat->transform().position() - hero->position()).length(), (b0 - hero->position()).length() - 1);
}

TEST_F(EnemyTest, ContactHitHurtsPushesAndWaits) {
  ground_floor();
  spawn();
  ASSERT_TRUE(settle());
  float full = hero->health;
  Enemy* e = enemy(
      "e_spider", {0.3f, 0.02f, 0},
      [](Enemy& d) {
        d.speed = 0;
        d.type_movement = Movement_Type::KEEP_DISTANCE;
        d.distance_to_collision = 1;
        d.time_between_collision = 1;
      },
      100, 40);
  // The enemy is 0.3 from the hero with a contact distance of 1, so the hit lands on the first
  // tick.
  tick();
  EXPECT_FLOAT_EQ(hero->health, full - 40);
  EXPECT_LT(hero->dp.x, 0) << "pushed away from the enemy on its right";
  // Half a second is less than the one-second wait between contacts.
  tick(30);
  EXPECT_FLOAT_EQ(hero->health, full - 40) << "the next contact waits time_between_collision";
  (void)e;
}

TEST_F(EnemyTest, PhantomHeroTakesNoContactAndStompKillsFromAbove) {
  ground_floor();
  spawn();
  ASSERT_TRUE(settle());
  float full = hero->health;
  // -1 keeps the phantom state on until the test clears it.
  hero->conditions[PHANTOM] = -1;
  Enemy* e = enemy(
      "e_spider", {0.3f, 0.02f, 0},
      [](Enemy& d) {
        d.type_movement = Movement_Type::KEEP_DISTANCE;
        d.distance_to_collision = 1;
      },
      400, 40);
  tick(5);
  EXPECT_FLOAT_EQ(hero->health, full);
  EXPECT_FLOAT_EQ(hero->dp.x, 0);
  // With the phantom state gone, only the stomp can spare the hero from the contact hit.
  hero->conditions[PHANTOM] = 0;
  hero->run_upgrades[Upgrade::STOMP] = 1;
  hero->teleport_player({0.3f, 3, 0});
  hero->dp.y = -80;
  // The hero is now about 3 units above the enemy, so the contact distance is widened to 4 for the
  // next tick to count as a touch.
  e->distance_to_collision = 4;
  engine::ObjectRef ref = &e->object();
  tick();
  EXPECT_FLOAT_EQ(hero->health, full) << "a stomp takes no contact damage";
  EXPECT_FALSE(ref) << "500 stomp damage kills a 400 health enemy";
}

// There is no floor, and a flyer that keeps its distance would not drop by itself; it starts at -2
// so that its height alone decides its death.
TEST_F(EnemyTest, FallingBelowTheRoomKills) {
  spawn({-20, 5, 0});
  Enemy* e = enemy("e_bat", {0, -2, 0}, [](Enemy& d) { d.type_movement = Movement_Type::KEEP_DISTANCE; });
  engine::ObjectRef ref = &e->object();
  tick(2);
  EXPECT_FALSE(ref);
  EXPECT_TRUE(GI::level.enemys.empty());
}

// Shot patterns: directions and counts from a shooter level with the hero.
TEST_F(EnemyTest, ShotPatternsFireTheirCountsAndDirections) {
  ground_floor();
  spawn({-10, 0.02f, 0});
  hero_untouchable();
  struct Case {
    const char* what;
    Shoot_Type type;
    int32_t count;
    float spread;
    std::vector<float> angles;  // degrees, world
  };
  // The aim from (0, 0.6) to the hero's chest (-10, 0.6) is 180 degrees.
  const std::vector<Case> cases = {
      {"SIMPLE 1 flies at -spread", Shoot_Type::SIMPLE, 1, 20, {160}},
      {"SIMPLE 3 fans from -spread", Shoot_Type::SIMPLE, 3, 30, {150, 170, 190}},
      {"RADIAL 4", Shoot_Type::RADIAL, 4, 0, {90, 180, -90, 0}},
      {"SIMPLE 0 fires nothing", Shoot_Type::SIMPLE, 0, 20, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The count goes into both fields and the shot type decides which one is used, so the table
    // needs one number per case.
    Enemy* e = enemy("e_bud", {0, 0.02f, 0}, [&](Enemy& d) {
      d.behaviors = {RANGED};
      d.type_shoot = c.type;
      d.simple_count = c.count;
      d.radial_count = c.count;
      d.simple_spread = c.spread;
      // Level with the hero's chest, which makes the aim exactly 180 degrees. With a spread of 30,
      // three shots start at 150 and step by 60 / 3 = 20, so the fan ends at 190 and not at 210.
      d.shot_offset = {0, 0.6f, 0};
      d.bullet_speed = 5;
      d.time_shoot_counter = 0;
    });
    tick();
    e->shoot();
    auto shots = bullets();
    // The counts must agree before the loop uses one index for both lists.
    ASSERT_EQ(shots.size(), c.angles.size());
    for (size_t i = 0; i < shots.size(); ++i)
      EXPECT_NEAR(wrap(angle_of(shots[i]->forward) - c.angles[i]), 0, 0.5f) << i;
    // Shots left flying would be counted in the next case, so they go back to the pool before the
    // shooter is removed.
    for (BulletEnemy* b : shots) Enemy::destroy_bullet(b);
    engine::destroy(&e->object());
    tick();
  }
}

// Six shots are spaced 60 degrees apart, which puts the fourth at half a turn. They circle as they
// fly, but their distance from the start still grows by the bullet speed: 3 units after one
// second.
TEST_F(EnemyTest, RadialCircularBulletsSpiralOut) {
  ground_floor();
  spawn({-10, 0.02f, 0});
  hero_untouchable();
  Enemy* e = enemy("e_bat", {0, 4, 0}, [](Enemy& d) {
    d.type_movement = Movement_Type::KEEP_DISTANCE;
    d.type_shoot = Shoot_Type::RADIAL_CIRCULAR;
    d.radial_count = 6;
    d.bullet_speed = 3;
  });
  tick();
  e->shoot();
  auto shots = bullets();
  ASSERT_EQ(shots.size(), 6u);
  EXPECT_NEAR(shots[3]->angular_offset, 3.14159265f, 1e-5f);
  tick(60);
  for (BulletEnemy* b : shots) EXPECT_NEAR((b->transform().position() - Vec3{0, 4, 0}).length(), 3, 0.1f);
}

TEST_F(EnemyTest, ARangedKindWindsUpShootsAndItsShotsHurt) {
  ground_floor();
  spawn({-6, 0.02f, 0});
  ASSERT_TRUE(settle());
  float full = hero->health;
  Enemy* e = enemy(
      "e_bat", {0, 1, 0},
      [](Enemy& d) {
        d.type_movement = Movement_Type::KEEP_DISTANCE;
        d.time_shoot_counter = 0;  // no wind-up still fires
        d.simple_spread = 0;
      },
      100, 25, 1);
  // Only here so that the test can ask how often the shot's sound was played.
  auto* audio = engine::create_object("audio_player")->add_component<AudioPlayer>();
  // Ten ticks more than the two seconds the first shot needs to be fired and to arrive.
  tick(130);  // the first shot after a second, then 6 units at 6 units per second
  EXPECT_GE(audio->times_played("enemy_shot"), 1) << "the volley is heard";
  EXPECT_LT(hero->health, full);
  // The loss must be a whole number of 25-point hits, however many landed.
  EXPECT_FLOAT_EQ(std::fmod(full - hero->health, 25.f), 0.f);
  (void)e;
}

TEST_F(EnemyTest, AProjectileOutlivesItsOwnerWithItsProfile) {
  ground_floor();
  spawn({-6, 0.02f, 0});
  ASSERT_TRUE(settle());
  float full = hero->health;
  Enemy* e = enemy(
      "e_bat", {0, 1, 0},
      [](Enemy& d) {
        d.type_movement = Movement_Type::KEEP_DISTANCE;
        d.simple_spread = 0;
      },
      100, 30);
  Enemy* other = enemy("e_spider", {30, 0.02f, 0});  // keeps the room from being empty
  tick();
  e->shoot();
  ASSERT_EQ(bullets().size(), 1u);
  // The shooter dies with its shot in flight, so the 30 damage must not depend on the owner still
  // being there.
  e->death(false);
  // Longer than the second that 6 units take at 6 units a second.
  tick(80);
  EXPECT_FLOAT_EQ(hero->health, full - 30);
  (void)other;
}

TEST_F(EnemyTest, APooledProjectileIsReleasedOnce) {
  ground_floor();
  spawn({-20, 0.02f, 0});
  Enemy* e = enemy("e_bat", {0, 3, 0});
  tick();
  BulletEnemy* b = e->get_free_bullet();
  ASSERT_NE(b, nullptr);
  b->init(*e, {0, 3, 0}, {1, 0, 0}, {}, true);
  auto& pool = GI::level.free_enemy_bullets["enemy_bullet"];
  // Taken after one projectile has left the pool, so its return should add exactly one.
  size_t before = pool.size();  // the shooter's start-up filled it
  Enemy::destroy_bullet(b);
  Enemy::destroy_bullet(b);  // a hit and the end of its life in one tick
  // If the second release were stored too, the pool would hold one object twice and could hand it
  // out for two shots at once.
  ASSERT_EQ(pool.size(), before + 1);
  EXPECT_EQ(pool.back().get(), &b->object());
  EXPECT_FALSE(b->object().active_self());
}

TEST_F(EnemyTest, BouncyShotsReflectOffGround) {
  ground_floor();
  spawn({-40, 0.02f, 0});
  hero_untouchable();
  Enemy* e = enemy("e_bud", {0, 3, 0}, [](Enemy& d) {
    d.type_movement = Movement_Type::KEEP_DISTANCE;
    d.behaviors = {BOUNCY_SHOTS};
  });
  Enemy* other = enemy("e_spider", {30, 0.02f, 0});
  tick();
  BulletEnemy* b = e->get_free_bullet();
  // A direction of length 1, since 0.36 + 0.64 = 1. From a height of 1 it meets the floor after
  // 1.25 units of flight.
  b->init(*e, {0, 1, 0}, {0.6f, -0.8f, 0}, {}, true);
  tick(30);
  EXPECT_GT(b->forward.y, 0) << "reflected up off the floor";
  EXPECT_FALSE(b->in_pool);
  (void)other;
}

TEST_F(EnemyTest, WalkersThatMeetTurnInsteadOfHeapingUp) {
  ground_floor();
  spawn({-60, 0.02f, 0});
  hero_untouchable();
  Enemy* a = enemy("e_spider", {0, 0.02f, 0}, [](Enemy& d) { d.speed = 0.3f; });
  Enemy* b = enemy("e_spider", {4, 0.02f, 0}, [](Enemy& d) { d.speed = 0.3f; });
  tick();
  // Turned after the first tick. The two close a gap of 4 at about 4 units a second, so they meet
  // after roughly one second of the four.
  b->is_right = -1;  // walking toward each other
  float closest = 100;
  for (int i = 0; i < 240; ++i) {
    tick();
    // The smallest gap is tracked on each tick, because the final positions alone would not show
    // that they had passed through each other.
    closest = std::min(closest, std::fabs(b->transform().position().x - a->transform().position().x));
  }
  EXPECT_GT(closest, 0.5f) << "they must not end on one spot";
  EXPECT_EQ(a->is_right, -1);
  EXPECT_EQ(b->is_right, 1);
}

TEST_F(EnemyTest, AWalkerDoesNotPinTheHeroAgainstAWall) {
  ground_floor();
  // It spans x -4 to -2, so the hero starts half a unit from its face.
  ground({-3, 2}, {2, 4}, "Ground");  // a wall left of the hero
  spawn({-1.5f, 0.02f, 0});
  ASSERT_TRUE(settle());
  hero_untouchable();
  enemy("e_spider", {2, 0.02f, 0}, [](Enemy& d) {
    d.speed = 0.4f;
    d.distance_to_collision = 0.3f;
  });
  tick();
  // The room's list does not hold plain `Enemy` pointers, hence the cast before turning the walker
  // toward the hero.
  dynamic_cast<Enemy*>(GI::level.enemys[0].get())->is_right = -1;
  tick(120);
  // The hero walks out through it: bodies of hero and enemies do not block each other.
  key(engine::Key::D, true);
  // Getting past 4 takes the hero beyond the spot where the walker started, so it was not held
  // against the wall.
  tick(90);
  EXPECT_GT(pos().x, 4.f);
}

TEST_F(EnemyTest, AShockwaveRunsTenUnitsAndHitsTheHeroOnce) {
  ground_floor();
  spawn({-6, 0.02f, 0});
  ASSERT_TRUE(settle());
  float full = hero->health;
  Enemy* e = enemy(
      "e_grand_metalon", {0, 0.02f, 0}, [](Enemy& d) { d.type_movement = Movement_Type::KEEP_DISTANCE; }, 1000, 35);
  tick();
  // Two waves of the same speed run in opposite directions, one with the hero in its path and one
  // with nothing to hit.
  Shockwave* toward = spawn_shockwave(*e, {0, 0.02f, 0}, {-1, 0, 0}, 8);
  Shockwave* away = spawn_shockwave(*e, {0, 0.02f, 0}, {1, 0, 0}, 8);
  ASSERT_TRUE(toward && away);
  // At 8 units a second both have covered 8 units: past the hero at 6, but short of the limit of
  // 10.
  tick(60);
  EXPECT_FLOAT_EQ(hero->health, full - 35);
  EXPECT_FALSE(toward->object().active_self()) << "spent on the hero";
  EXPECT_TRUE(away->object().active_self());
  tick(40);  // past 10 units
  EXPECT_FALSE(away->object().active_self());
  // One tick covers 0.13 units, so the wave may stop slightly beyond 10 and still be within the
  // tolerance.
  EXPECT_NEAR(away->range, 10, 0.2f);
}
