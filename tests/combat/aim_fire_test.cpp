// Targeting and the fire timer: sight against ground, hysteresis, facing, the fire interval and
// what stops the timer.
#include <cmath>

#include "combat/sight.hpp"
#include "player/aim_line.hpp"
#include "tests/combat/combat_fixture.hpp"

using engine::Vec2;
using vorlash::GI;
using vorlash::Upgrade;

TEST_F(CombatTest, AnEnemyBehindGroundIsNotTargetedAFartherVisibleOneIs) {
  hero_on_floor();
  ground({3, 2}, {1, 6});  // a block between the hero and the near enemy
  StandIn* hidden = enemy({5, 0.5f});
  StandIn* seen = enemy({-9, 0.5f});
  EXPECT_EQ(hero->get_nearby_object(pos()), seen);
  tick();
  EXPECT_EQ(hero->target_transform.get(), seen);
  EXPECT_LT(hero->target.x, -0.99f);
  EXPECT_LT(hero->player_gfx->local_scale().z, 0) << "faces the target on its left";
  EXPECT_NE(hero->target_transform.get(), hidden);
}

// The quick "is any enemy in sight" answers as the nearest-enemy search does, as enemies come.
TEST_F(CombatTest, AnyEnemyVisibleAgreesWithTheNearestVisibleEnemy) {
  hero_on_floor();
  ground({3, 2}, {1, 6});
  auto agree = [&](bool want, const char* what) {
    EXPECT_EQ(vorlash::any_enemy_visible(pos()), want) << what;
    EXPECT_EQ(vorlash::nearest_visible_enemy(pos()) != nullptr, want) << what;
  };
  agree(false, "no enemy");
  enemy({5, 0.5f});
  agree(false, "one behind the ground");
  enemy({7, 0.5f});
  agree(false, "another farther behind the ground");
  enemy({-9, 0.5f});
  agree(true, "a farther one in the open");
}

// The target is the nearest enemy in sight, and of enemies as near as each other the one listed
// first, however the room's list is ordered: a crowd on a lattice (so distances tie often) with
// walls between some of them and the hero, checked against a walk over the list in order; more
// enemies than the quick search sorts take the plain walk and must answer the same.
TEST_F(CombatTest, TheTargetIsTheNearestInSightFirstListedAmongEquals) {
  hero_on_floor();
  ground({4, 2}, {1, 3});
  ground({-6, 3}, {1, 4});
  auto nearest_by_walk = [&]() -> vorlash::Unit* {
    vorlash::Unit* best = nullptr;
    float best_d2 = 0;
    for (const auto& ref : GI::level.enemys) {
      vorlash::Unit* u = ref.get();
      if (!u || !u->is_alive() || !vorlash::sees_enemy(pos(), *u)) continue;
      engine::Vec3 v = u->position() - (pos() + engine::Vec3{0, 0.5f, 0});
      float d2 = v.x * v.x + v.y * v.y;
      if (!best || d2 < best_d2) best = u, best_d2 = d2;
    }
    return best;
  };
  uint32_t lcg = 12345;
  auto pick = [&](int n) {
    lcg = lcg * 1664525u + 1013904223u;
    return static_cast<int>((lcg >> 8) % static_cast<uint32_t>(n));
  };
  for (int count : {1, 5, 12, 40, 70}) {
    for (auto& ref : GI::level.enemys)
      if (ref) engine::destroy(&ref->object());
    GI::level.enemys.clear();
    tick();
    for (int i = 0; i < count; ++i) {
      StandIn* e = enemy({static_cast<float>(pick(21) - 10), 0.5f + static_cast<float>(pick(4))}, 0.3f);
      if (pick(5) == 0) e->health = 0;  // the dead are passed by
    }
    tick();
    SCOPED_TRACE(std::to_string(count) + " enemies");
    EXPECT_EQ(vorlash::nearest_visible_enemy(pos()), nearest_by_walk());
  }
}

TEST_F(CombatTest, NoEnemyInSightAimsAheadAndHoldsTheTimer) {
  hero_on_floor();
  ground({3, 2}, {1, 6});
  enemy({5, 0.5f});
  tick(120);
  EXPECT_EQ(hero->fire_t, 0.f);
  EXPECT_EQ(weapon().tally.volleys, 0);
  EXPECT_FALSE(hero->is_aiming());
}

TEST_F(CombatTest, ACloserEnemyTakesTheAimOnlyWhenClearlyCloser) {
  hero_on_floor();
  hero->distance_aim_ignored = 2;
  StandIn* first = enemy({10, 0.5f});
  tick();
  ASSERT_EQ(hero->target_transform.get(), first);
  // Newcomers on the same line as the target, measured from the aim origin 0.5 above the feet.
  const float origin_x = pos().x;
  const float d_first = first->position().x - origin_x;
  StandIn* one_closer = enemy({origin_x + d_first - 1, 0.5f});
  tick();
  EXPECT_EQ(hero->target_transform.get(), first) << "1 unit closer does not steal the aim";
  engine::destroy(&one_closer->object());
  GI::level.enemys.pop_back();
  tick();
  StandIn* three_closer = enemy({origin_x + d_first - 3, 0.5f});
  tick();
  EXPECT_EQ(hero->target_transform.get(), three_closer) << "3 units closer does";
}

TEST_F(CombatTest, DefaultFireIntervalIsPointEightSeconds) {
  EXPECT_FLOAT_EQ(vorlash::fire_interval(vorlash::Shooter{}), 0.8f);
  vorlash::Shooter fast;
  fast.run_upgrades[Upgrade::MORE_ATTACK_SPEED] = 2;
  EXPECT_FLOAT_EQ(vorlash::fire_interval(fast), 1.f / (1.2f * 1.25f));
  vorlash::Shooter gatling;
  gatling.run_upgrades[Upgrade::GATLING] = 1;
  EXPECT_FLOAT_EQ(vorlash::fire_interval(gatling), 1.f / (0.45f * 1.25f));

  hero_on_floor();
  enemy({8, 0.5f});
  int first_volley_tick = -1;
  for (int i = 1; i <= 200 && weapon().tally.volleys < 2; ++i) {
    tick();
    if (first_volley_tick < 0 && weapon().tally.volleys == 1) first_volley_tick = i;
  }
  // 0.8 s is 48 ticks; the remainder carries over, so the second volley is 48 later.
  EXPECT_NEAR(first_volley_tick, 48, 1);
  EXPECT_EQ(hero->shots_count, 2);
}

TEST_F(CombatTest, FrozenStopsTheTimerAndAimsAhead) {
  hero_on_floor();
  enemy({8, 0.5f});
  tick(10);
  float t = hero->fire_t;
  ASSERT_GT(t, 0.f);
  hero->add_condition(vorlash::FROZEN, 2);
  tick(60);
  EXPECT_EQ(hero->fire_t, t);
  EXPECT_EQ(weapon().tally.volleys, 0);
  EXPECT_FALSE(hero->is_aiming());
  EXPECT_NEAR(hero->line_renderer->to.x, pos().x + 10, 1e-3f) << "the aim line points ahead";
}
