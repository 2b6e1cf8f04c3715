// What a bullet does on contact: bounces off ground, ricochets, pierces, focus, close combat and
// the essences, plus the pool it comes from and returns to.
#include <cmath>

#include "engine/physics/components/physics.hpp"
#include "fx/damage_text.hpp"
#include "tests/combat/combat_fixture.hpp"

using engine::Vec3;
using vorlash::Bullet;
using vorlash::GI;
using vorlash::Upgrade;

namespace {

class BulletTest : public CombatTest {
 protected:
  void SetUp() override {
    CombatTest::SetUp();
    hero_on_floor();
    // The timer counts up towards the fire interval (0.8 s by default), so a start this far below
    // zero is not made up within a test's ticks.
    hero->fire_t = -1e6f;  // the hero holds fire: each test fires its own bullets
  }
  // `importance` 0 makes a primary bullet, 1 a derived one. `dir` may have any length but zero.
  // Once the bullet is pooled, a later call can hand out the same object, so read an old pointer
  // with care.
  Bullet* fire(Vec3 from, Vec3 dir, float mult = 1, int32_t importance = 0) {
    Bullet* b = weapon().get_free_bullet();
    b->init(&weapon(), vorlash::NORMAL, from, dir.normalized(), mult, 0, nullptr, importance);
    return b;
  }
  // Ticks until `b` goes back to the pool, at most `limit` ticks.
  bool until_pooled(Bullet* b, int limit = 600) {
    // The pool flag is checked before each tick, so an already pooled bullet costs no ticks, and
    // false means the limit ran out.
    for (int i = 0; i < limit && !b->in_pool; ++i) tick();
    return b->in_pool;
  }
};

}  // namespace

TEST(BounceFace, WallOrFloorFromTheFlightPath) {
  const engine::Rect box{{0, 0}, {2, 2}};
  struct Case {
    Vec3 at, facing;
    bool wall;
  };
  // Each point lies 0.1 inside the face that was crossed. In the first case, going back along the
  // flight from (1, 1.9), the top is 0.1 away and the left side 1 away, so it came in through the
  // top.
  const float s = std::sqrt(0.5f);
  for (Case c : {Case{{1, 1.9f, 0}, {s, -s, 0}, false},    // down onto the top
                 Case{{0.1f, 1, 0}, {1, 0, 0}, true},      // into the left side
                 Case{{1.9f, 1, 0}, {-1, 0, 0}, true},     // into the right side
                 Case{{1, 0.1f, 0}, {0, 1, 0}, false}}) {  // up into the bottom
    EXPECT_EQ(Bullet::hits_wall(box, c.at, c.facing), c.wall) << c.at.x << "," << c.at.y;
  }
}

TEST_F(BulletTest, BouncyShotLeavesAFloorAtItsAngleAndAWallReversed) {
  hero->run_upgrades[Upgrade::BOUNCY_SHOT] = 1;
  Bullet* down = fire({6, 2, 0}, {1, -1, 0});
  // The first bounce raises the importance from 0 to 1, which ends the loop; the 60 ticks bound it
  // if no bounce comes.
  for (int i = 0; i < 60 && down->bullet_importance == 0; ++i) tick();
  ASSERT_EQ(down->bullet_importance, 1);
  EXPECT_NEAR(down->facing.x, std::sqrt(0.5f), 1e-4f);
  EXPECT_NEAR(down->facing.y, std::sqrt(0.5f), 1e-4f) << "45 degrees up";
  EXPECT_FLOAT_EQ(down->damage_multipler, 0.5f);

  ground({-20, 5}, {1, 10}, "Ground");
  Bullet* left = fire({-15, 3, 0}, {-1, 0, 0});
  for (int i = 0; i < 60 && left->bullet_importance == 0; ++i) tick();
  EXPECT_NEAR(left->facing.x, 1, 1e-5f);
  EXPECT_NEAR(left->facing.y, 0, 1e-5f);
}

TEST_F(BulletTest, BouncesThreeTimesHalvingThenStops) {
  hero->run_upgrades[Upgrade::BOUNCY_SHOT] = 1;
  ground({-8, 5}, {1, 10}, "Ground");
  ground({8, 5}, {1, 10}, "Ground");
  Bullet* b = fire({0, 4, 0}, {1, 0, 0});
  std::vector<float> mults{b->damage_multipler};
  for (int i = 0; i < 600 && !b->in_pool; ++i) {
    tick();
    // A multiplier is noted only when it changes, and not after pooling. Comparing floats exactly
    // works here because halving 1 down to 0.125 loses nothing.
    if (!b->in_pool && b->damage_multipler != mults.back()) mults.push_back(b->damage_multipler);
  }
  EXPECT_TRUE(b->in_pool) << "the fourth contact returns it";
  EXPECT_EQ(mults, (std::vector<float>{1, 0.5f, 0.25f, 0.125f}));
}

TEST_F(BulletTest, WithoutBouncyShotGroundEndsTheBullet) {
  ground({6, 5}, {1, 10}, "Ground");
  Bullet* b = fire({0, 4, 0}, {1, 0, 0});
  EXPECT_TRUE(until_pooled(b, 60));
}

TEST_F(BulletTest, RicochetNeverReturnsToItsEnemyAndDoesNotChain) {
  hero->run_upgrades[Upgrade::RICOCHET] = 1;
  // From `a`, `b` is 4.3 away and `c` about 5.9, so the child goes to `b`. From `b`, `c` is only 4
  // away, so a chained ricochet would have a target at hand.
  StandIn* a = enemy({6, 0.7f});
  StandIn* b = enemy({6, 5});
  StandIn* c = enemy({10, 5});
  fire({2, 0.7f, 0}, {1, 0, 0});
  tick(60);
  ASSERT_EQ(a->hits.size(), 1u);
  ASSERT_EQ(b->hits.size(), 1u) << "the child flew to the enemy nearest the first";
  EXPECT_FLOAT_EQ(b->hits[0], 0.5f * a->hits[0]);
  EXPECT_TRUE(c->hits.empty()) << "a ricochet child does not ricochet again";
}

TEST_F(BulletTest, PiercingShotsDealFullHalfQuarter) {
  hero->run_upgrades[Upgrade::PIERCING_SHOTS] = 1;
  StandIn* e[3] = {enemy({4, 0.7f}), enemy({6, 0.7f}), enemy({8, 0.7f})};
  fire({2, 0.7f, 0}, {1, 0, 0});
  tick(30);
  const float base = GI::config.base_damage;
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(e[i]->hits.size(), 1u) << i;
    EXPECT_FLOAT_EQ(e[i]->hits[0], base / static_cast<float>(1 << i)) << i;
  }
}

TEST_F(BulletTest, FocusGrowsOnOneEnemyUpToItsCapAndResetsOnAnother) {
  hero->run_upgrades[Upgrade::FOCUS] = 1;
  StandIn* a = enemy({5, 0.7f});
  StandIn* b = enemy({5, 4});
  auto shoot_at = [&](StandIn* target) {
    // Firing level at the target's own height keeps the other one, over 3 units above or below,
    // out of the path.
    fire({3, target->position().y, 0}, {1, 0, 0});
    tick(10);
  };
  for (int i = 0; i < 4; ++i) {
    shoot_at(a);
    shoot_at(b);
  }
  EXPECT_EQ(weapon().Stack_Focus, 0);
  for (float h : a->hits) EXPECT_FLOAT_EQ(h, GI::config.base_damage) << "alternating never builds focus";
  // The last shot hit `b`, so the next run on `a` starts without focus: `hits[0]` is plain,
  // `hits[1]` has one stack. `hits[9]` can show the full cap only while the cap is at most 9.
  a->hits.clear();
  for (int i = 0; i < 10; ++i) shoot_at(a);
  const int cap = GI::config.upgrade_focus_stacks + 1;
  EXPECT_EQ(weapon().Stack_Focus, cap);
  ASSERT_EQ(a->hits.size(), 10u);
  EXPECT_FLOAT_EQ(a->hits[1], GI::config.base_damage * (1 + GI::config.upgrade_focus_inc));
  EXPECT_FLOAT_EQ(a->hits[9], GI::config.base_damage * (1 + GI::config.upgrade_focus_inc * static_cast<float>(cap)));
}

TEST_F(BulletTest, CloseCombatBonusFallsToNothingAtSixUnits) {
  hero->run_upgrades[Upgrade::CLOSE_COMBAT] = 1;
  // The hero stands still among the targets instead of being pushed by them.
  engine::Physics::ignore_layer_collision(engine::kLayerPlayer, engine::kLayerEnemy);
  // The expected bonus is 0.35 * (1 - d * d / 36): at 3 units 0.35 * 0.75 = 0.2625, and nothing
  // from 6 on.
  struct Case {
    float distance, bonus;
  };
  const Vec3 feet = pos();
  // Targets float 0.7 above the floor; dx puts them `distance` from the hero's feet.
  for (Case c : {Case{0.7f, 0.35f * (1 - 0.49f / 36)}, Case{3, 0.2625f}, Case{7, 0}}) {
    // For distance 3 this gives sqrt(9 - 0.49), about 2.92. The clamp keeps rounding at distance
    // 0.7 from putting a negative number under the root.
    float dx = std::sqrt(std::fmax(c.distance * c.distance - 0.49f, 0.f));
    StandIn* e = enemy({feet.x + dx, feet.y + 0.7f});
    fire({feet.x + dx - 1.2f, feet.y + 0.7f, 0}, {1, 0, 0});
    tick(10);
    ASSERT_EQ(e->hits.size(), 1u) << c.distance;
    EXPECT_NEAR(e->hits[0], GI::config.base_damage * (1 + c.bonus), 0.05f) << c.distance;
    engine::destroy(&e->object());
    // The list is emptied along with the target, so the next distance is measured with one enemy
    // in the room.
    GI::level.enemys.clear();
    tick();
  }
}

TEST_F(BulletTest, EssencesOnlyFromPrimaryBullets) {
  for (Upgrade u : {Upgrade::DARK_ESSENCE, Upgrade::HOLY_ESSENCE, Upgrade::BOLT_ESSENCE, Upgrade::BURN_ESSENCE,
                    Upgrade::COLD_ESSENCE, Upgrade::POISON_ESSENCE})
    hero->run_upgrades[u] = 1;
  StandIn* primary = enemy({5, 0.7f});
  StandIn* derived = enemy({5, 4});
  fire({3, 0.7f, 0}, {1, 0, 0});
  fire({3, 4, 0}, {1, 0, 0}, 0.4f, 1);
  tick(10);
  for (int32_t c : {vorlash::DARK, vorlash::HOLY, vorlash::BURN, vorlash::COLD, vorlash::POISON}) {
    EXPECT_TRUE(primary->got(c)) << vorlash::condition_name(c);
  }
  // Bolt is checked by its explosion count, as it is not among the conditions looked for above.
  EXPECT_EQ(primary->bolts, 1);
  EXPECT_TRUE(derived->added.empty());
  EXPECT_EQ(derived->bolts, 0);
  ASSERT_EQ(derived->hits.size(), 1u);
  EXPECT_FLOAT_EQ(derived->hits[0], 0.4f * GI::config.base_damage);
}

TEST_F(BulletTest, ABulletGoesBackToThePoolOnceAndIsReusedFromTheFront) {
  StandIn* e = enemy({5, 0.7f});
  Bullet* b = fire({3, 0.7f, 0}, {1, 0, 0});
  tick(10);
  ASSERT_TRUE(b->in_pool);
  EXPECT_EQ(e->hits.size(), 1u);
  size_t idle = weapon().free_bullets.size();
  // A second entry in the list would let two shots share one bullet.
  weapon().destroy_bullet(b);  // a second release changes nothing
  EXPECT_EQ(weapon().free_bullets.size(), idle);
  // Read before the call below, which may change the list; `b` was just pooled, so the list is not
  // empty.
  Bullet* front = weapon().free_bullets.front().get();
  EXPECT_EQ(weapon().get_free_bullet(), front);
}

TEST_F(BulletTest, SteadyFiringReusesTheSameBullets) {
  // Undoes the hold from `SetUp`, so the hero fires by its own timer.
  hero->fire_t = 0;
  enemy({8, 0.7f});
  tick(600);
  size_t made = 0;
  engine::World::current().for_each_object([&](engine::Object& o) { made += o.get_component<Bullet>() != nullptr; });
  const int volleys = weapon().tally.volleys;
  tick(600);
  size_t later = 0;
  engine::World::current().for_each_object([&](engine::Object& o) { later += o.get_component<Bullet>() != nullptr; });
  // Without this, an equal bullet count would also pass if the hero had stopped firing.
  EXPECT_GT(weapon().tally.volleys, volleys);
  EXPECT_EQ(later, made) << "no new bullet objects once the pool has grown";
}

TEST(DamageNumber, ShowsTheWholePart) {
  struct Case {
    const char *shown, *expected;
  };
  // The fraction is cut, not rounded: "0.9" shows "0".
  for (Case c : {Case{"12.7", "12"}, Case{"12", "12"}, Case{"0.9", "0"}}) {
    engine::World world;
    engine::World::set_current(&world);
    auto* t = engine::create_object("text")->add_component<vorlash::Damage_Text>();
    t->init({0, 0, 0}, c.shown, false);
    EXPECT_EQ(t->m_text, c.expected);
    world.clear();
    // `world` dies at the end of each pass, so the current-world pointer must be reset before
    // then.
    engine::World::set_current(nullptr);
  }
}
