// Dash, the movement conditions and the damage order as far as the hero owns it. The controls act
// on the hero's next tick.
#include "tests/game/player_fixture.hpp"

using engine::Key;
using vorlash::Upgrade;

namespace {
constexpr float kTick = 1.f / 60.f;
}  // namespace

TEST_F(HeroTest, DashWhileStillGrantsInvincibilityAndCooldown) {
  floor();
  spawn();
  ASSERT_TRUE(settle());
  hero->run_upgrades[Upgrade::DASH] = 1;
  float x = pos().x;
  hero->dash();
  tick();
  EXPECT_TRUE(hero->condition_active(vorlash::INVINCIBLE));
  EXPECT_FALSE(hero->dash_enabled);
  EXPECT_NEAR(hero->dash_counter, 2.f - kTick, 1e-5f) << "counted down from 2 s on its own tick";
  tick(20);
  EXPECT_NEAR(pos().x, x, 1e-4f);
  EXPECT_TRUE(hero->condition_active(vorlash::INVINCIBLE));
  tick(15);  // past 0.5 s
  EXPECT_FALSE(hero->condition_active(vorlash::INVINCIBLE));
  hero->dash();  // still cooling down
  tick();
  EXPECT_FALSE(hero->condition_active(vorlash::INVINCIBLE));
  tick(90);  // past 2 s
  EXPECT_TRUE(hero->dash_enabled);
}

TEST_F(HeroTest, DashWhileRunningIsFast) {
  floor();
  spawn();
  ASSERT_TRUE(settle());
  hero->run_upgrades[Upgrade::DASH] = 1;
  key(Key::D, true);
  tick(60);
  hero->dash();
  tick();
  // 60 units/s at the start of the tick, less one tick of friction against the run's push; the
  // run alone covers a ninth of a unit a tick.
  EXPECT_NEAR(hero->dp.x, 60.f + kTick * (100.f - 15.f * 60.f), 0.5f);
  EXPECT_GT(hero->p.x, 0.6f);
}

TEST_F(HeroTest, FrozenStopsInMidAir) {
  floor();
  spawn({0, 3, 0});
  tick(5);
  hero->add_condition(vorlash::FROZEN, 1);
  float y = pos().y;
  tick(30);
  EXPECT_NEAR(pos().y, y, 1e-4f);
  hero->pressed_jump();
  tick();
  EXPECT_LE(hero->dp.y, 0.f);
  EXPECT_NEAR(pos().y, y, 1e-4f) << "a frozen hero does not jump";
  tick(40);
  EXPECT_LT(pos().y, y);  // thawed: falls again
}

TEST_F(HeroTest, SecondFreezeBreaksTheIce) {
  floor();
  spawn();
  tick();
  hero->add_condition(vorlash::FROZEN, 5);
  // The second freeze ends the first instead of extending it.
  hero->add_condition(vorlash::FROZEN, 5);
  EXPECT_FALSE(hero->condition_active(vorlash::FROZEN));
}

TEST_F(HeroTest, RooterFallsButDoesNotMoveSideways) {
  floor();
  spawn({0, 3, 0});
  tick();
  hero->add_condition(vorlash::ROOTER, 2);
  key(Key::D, true);
  tick(60);
  EXPECT_NEAR(pos().x, 0, 1e-4f);
  EXPECT_NEAR(pos().y, 0, 0.05f);
  hero->pressed_jump();
  tick();
  EXPECT_LE(hero->dp.y, 0.f);
}

TEST_F(HeroTest, StunnerIgnoresInputAndCoastsToAStop) {
  floor();
  spawn();
  ASSERT_TRUE(settle());
  hero->run_upgrades[Upgrade::DASH] = 1;
  key(Key::D, true);
  tick(60);
  hero->add_condition(vorlash::STUNNER, 3);
  tick(60);
  EXPECT_NEAR(hero->dp.x, 0, 0.01f);
  hero->pressed_jump();
  tick();
  EXPECT_LE(hero->dp.y, 0.f);
  hero->dp.x = 1;
  hero->dash();  // a dash still works
  tick();
  EXPECT_GT(hero->p.x, 0.5f) << "the dash tick covers half a unit";
}

TEST_F(HeroTest, SlowScalesDisplacement) {
  floor(2000);
  spawn({-900, 0.02f, 0});
  ASSERT_TRUE(settle());
  hero->add_condition(vorlash::SLOW, 100);
  key(Key::D, true);
  // Two seconds to reach a steady speed, so the next second measures distance at that speed alone.
  tick(120);
  float x = pos().x;
  tick(60);
  EXPECT_NEAR(pos().x - x, (100.f / 15.f) * (1 - vorlash::GI::config.percent_slow), 0.1f);
}

TEST_F(HeroTest, DamageGivesRecoveryInvincibilityAndDeathOpensTheReviveOffer) {
  floor();
  spawn();
  tick();
  float full = hero->health;
  hero->take_damage(100, false);
  EXPECT_FLOAT_EQ(hero->health, full - 100);
  hero->take_damage(100, false);  // within the half second
  EXPECT_FLOAT_EQ(hero->health, full - 100);
  tick(40);
  hero->take_damage(10, true);
  hero->take_damage(10, true);  // passive: no recovery invincibility
  EXPECT_FLOAT_EQ(hero->health, full - 120);
  hero->take_damage(10000, false);
  EXPECT_EQ(hero->death_menu_count, 1);
}

TEST_F(HeroTest, RunExperienceTable) {
  floor();
  spawn();
  EXPECT_EQ(hero->get_xp_needed_to_level_up(0), 50);
  EXPECT_EQ(hero->get_xp_needed_to_level_up(4), 100);
  EXPECT_GT(hero->get_xp_needed_to_level_up(50), 0);
  hero->run_level = 0;
  hero->xp_earned_this_zone = 120;
  bound.hud.grants_at_once = false;
  hero->calculate_total_xp_this_zone();
  EXPECT_EQ(hero->run_level, 0);
  EXPECT_EQ(hero->xp_not_leveled_up, 20);
  // The bar fills twice, then stops at 20 of the third level's 50.
  EXPECT_EQ(bound.hud.xp_level_ups, 2);
  EXPECT_FLOAT_EQ(bound.hud.xp_fraction, 20.f / 50);
  hero->calculate_xp_gain_and_maybe_level_up();
  EXPECT_EQ(hero->run_level, 2);
  EXPECT_EQ(hero->xp_earned_this_zone, 20);
}
