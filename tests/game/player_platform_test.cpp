// One-way platforms: up through and land, drop through and restore; wall sliding.
#include "tests/game/player_fixture.hpp"

using engine::Key;
using vorlash::Upgrade;

TEST_F(HeroTest, JumpsUpThroughPlatformAndLandsOnIt) {
  floor();
  engine::Collider* plat = platform(0, 1.5f, 4);  // top at 1.65
  spawn();
  ASSERT_TRUE(settle());
  hero->pressed_jump();
  bool was_open = false;
  for (int i = 0; i < 120; ++i) {
    tick();
    was_open = was_open || hero->active_platform_fall.get() == plat;
  }
  EXPECT_TRUE(was_open);
  EXPECT_TRUE(hero->is_grounded());
  EXPECT_NEAR(pos().y, 1.65f, 0.1f);
  EXPECT_FALSE(hero->fell_platform);
  EXPECT_EQ(hero->active_platform_fall.get(), nullptr);
}

TEST_F(HeroTest, DropThroughPlatformThenItIsSolidAgain) {
  floor();
  engine::Collider* plat = platform(0, 2.5f, 6);  // top at 2.65
  spawn({0, 2.7f, 0});
  ASSERT_TRUE(settle());
  ASSERT_NEAR(pos().y, 2.65f, 0.05f);
  key(Key::S, true);
  tick(2);
  EXPECT_EQ(hero->active_platform_fall.get(), plat);
  key(Key::S, false);
  ASSERT_TRUE(settle(200));
  EXPECT_NEAR(pos().y, 0.f, 0.1f);
  EXPECT_FALSE(hero->fell_platform);
  // Solid again: a jump from the floor lands on it.
  hero->pressed_jump();
  tick(5);
  hero->pressed_jump();
  tick(150);
  EXPECT_NEAR(pos().y, 2.65f, 0.1f);
}

TEST_F(HeroTest, HoldingDropOnStackedPlatformsFallsThroughBoth) {
  floor();
  platform(0, 4.5f, 6);
  platform(0, 2.5f, 6);
  spawn({0, 4.7f, 0});
  ASSERT_TRUE(settle());
  key(Key::S, true);
  tick(150);
  key(Key::S, false);
  tick(2);
  EXPECT_NEAR(pos().y, 0.f, 0.1f);
  // Both are solid again once left behind.
  hero->pressed_jump();
  tick(10);
  hero->pressed_jump();
  tick(150);
  EXPECT_NEAR(pos().y, 2.65f, 0.1f);
}

TEST_F(HeroTest, WallSlideOnlyOnceFallingAtMinusOne) {
  floor();
  ground({1.5f, 5}, {2, 10});  // wall face at x = 0.5
  spawn({0.15f, 0.02f, 0});
  ASSERT_TRUE(settle());
  hero->run_upgrades[Upgrade::WALL_JUMP] = 1;
  hero->pressed_jump();
  tick(3);
  EXPECT_GT(hero->dp.y, 0);
  EXPECT_FALSE(hero->on_the_wall());  // rising along the wall
  hero->dp.y = -0.9f;
  EXPECT_FALSE(hero->on_the_wall());
  hero->dp.y = -1.f;
  EXPECT_TRUE(hero->on_the_wall());
  hero->run_upgrades[Upgrade::WALL_JUMP] = 0;
  EXPECT_FALSE(hero->on_the_wall());
}

TEST_F(HeroTest, WallSlideHoldsSlowFallAndGivesFreshJumps) {
  floor();
  ground({1.5f, 5}, {2, 10});
  spawn({0.15f, 4, 0});
  tick();
  hero->run_upgrades[Upgrade::WALL_JUMP] = 1;
  hero->jump_count = 2;
  tick(40);
  EXPECT_FLOAT_EQ(hero->dp.y, -1.f);
  EXPECT_EQ(hero->jump_count, 0);
}

TEST_F(HeroTest, DoubleJumpsUpThroughTwoStackedPlatformsAndLandsOnTheUpperOne) {
  floor();
  platform(0, 1.5f, 6);  // top at 1.65
  platform(0, 3.3f, 6);  // top at 3.45
  spawn();
  ASSERT_TRUE(settle());
  hero->pressed_jump();
  tick(25);  // near the first apex
  hero->pressed_jump();
  tick(150);
  EXPECT_TRUE(hero->is_grounded());
  EXPECT_NEAR(pos().y, 3.45f, 0.1f);
  EXPECT_FALSE(hero->fell_platform);
}

TEST_F(HeroTest, JumpsFromOnePlatformUpThroughTheNextAndLandsOnIt) {
  floor();
  platform(0, 1.5f, 6);  // top at 1.65
  platform(0, 3.3f, 6);  // top at 3.45, 1.8 above the lower top: inside one jump
  spawn({0, 1.7f, 0});
  ASSERT_TRUE(settle());
  tick(10);
  ASSERT_NEAR(pos().y, 1.65f, 0.06f);
  hero->pressed_jump();
  tick(150);
  EXPECT_TRUE(hero->is_grounded());
  EXPECT_NEAR(pos().y, 3.45f, 0.1f);
}
