// When a jump leaves, what a held jump does, the speed kept against a wall, where the hero stands
// at a room's entry, the dash cooldown in ticks and the facing in rooms with enemies.
#include <cmath>

#include "player/player_controller_mobile.hpp"
#include "tests/game/player_fixture.hpp"

using engine::Key;
using vorlash::Player;
using vorlash::Upgrade;

namespace {
constexpr float kTick = 1.f / 60.f;

// A unit that only stands somewhere in the room's enemy list.
class StandIn : public vorlash::Unit {
 public:
  void take_damage(float, bool) override {}
  void add_condition(int32_t, float) override {}
  bool is_alive() const override { return true; }
};

enum class JumpBy { KeyOnGround, KeyBeforeLanding, TouchBeforeLanding };
}  // namespace

class JumpTakeOff : public HeroTest, public ::testing::WithParamInterface<JumpBy> {};

// Whichever way a jump is asked for, the hero is off the ground on the tick it jumps, one tick of
// take-off speed up, as a press on the ground gives.
TEST_P(JumpTakeOff, LeavesOnTheTickItJumps) {
  floor();
  spawn();
  ASSERT_TRUE(settle());
  tick(10);
  ASSERT_NEAR(pos().y, 0.f, 1e-3f);
  auto* touch = hero->transform().parent()->object().get_component<vorlash::PlayerController_Mobile>();
  ASSERT_NE(touch, nullptr);
  if (GetParam() != JumpBy::KeyOnGround) {
    hero->pressed_jump();
    tick(10);
    hero->pressed_jump();  // both jumps used: the next press can only be buffered
    tick();
    ASSERT_EQ(hero->jump_count, 2);
    int guard = 0;
    while (!(hero->dp.y < 0 && pos().y < 0.6f) && guard++ < 200) tick();
    ASSERT_LT(guard, 200);
    if (GetParam() == JumpBy::KeyBeforeLanding) {
      key(Key::W, true);
      key(Key::W, false);
    } else {
      touch->jump({});
      touch->release_jump_button({});
    }
  } else {
    key(Key::W, true);
  }
  int ticks = 0;
  while (hero->jump_count != 1 && ticks++ < 30) tick();
  ASSERT_EQ(hero->jump_count, 1) << "the jump never came";
  EXPECT_NEAR(pos().y, 8.f * kTick, 1e-3f) << "still on the ground on its jump tick";
  EXPECT_FALSE(hero->is_grounded());
  EXPECT_NEAR(hero->dp.y, 8.f - 16.f * kTick, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Ways, JumpTakeOff,
                         ::testing::Values(JumpBy::KeyOnGround, JumpBy::KeyBeforeLanding, JumpBy::TouchBeforeLanding));

// One rule for the key and the touch button: a press is one jump; holding gives the full height
// and never bounces the hero off again when it lands.
TEST_F(HeroTest, HoldingJumpKeyOrButtonJumpsOnce) {
  for (bool by_touch : {false, true}) {
    SCOPED_TRACE(by_touch ? "touch" : "key");
    eng.reset();
    SetUp();
    floor();
    spawn();
    ASSERT_TRUE(settle());
    auto* touch = hero->transform().parent()->object().get_component<vorlash::PlayerController_Mobile>();
    ASSERT_NE(touch, nullptr);
    if (by_touch)
      touch->jump({});
    else
      key(Key::W, true);
    int jumps = hero->jump_count, last_count = hero->jump_count;
    float apex = 0;
    bool landed = false;
    for (int i = 0; i < 240; ++i) {
      tick();
      if (hero->jump_count > last_count) ++jumps;
      last_count = hero->jump_count;
      apex = std::max(apex, pos().y);
      landed = landed || (i > 10 && hero->is_grounded());
    }
    EXPECT_EQ(jumps, 1);
    EXPECT_TRUE(landed);
    EXPECT_NEAR(apex, 2.f, 0.1f) << "held: the full height";
    EXPECT_TRUE(hero->is_grounded());
    // Let go and press again: a new jump.
    if (by_touch) {
      touch->release_jump_button({});
      tick();
      touch->jump({});
    } else {
      key(Key::W, false);
      tick();
      key(Key::W, true);
    }
    tick();
    EXPECT_EQ(hero->jump_count, 1);
    EXPECT_GT(hero->dp.y, 7.f);
  }
}

TEST_F(HeroTest, PushingAgainstAWallKeepsNoSpeed) {
  floor();
  ground({3, 2}, {2, 4});  // a wall whose face is at x = 2
  spawn();
  ASSERT_TRUE(settle());
  key(Key::D, true);
  tick(90);
  ASSERT_NEAR(pos().x, 2.f - 0.3f, 0.05f) << "the hero stands at the wall";
  // Each tick the input adds at most one tick of acceleration; the wall takes it away again.
  EXPECT_LE(hero->dp.x, 100.f * kTick + 1e-3f);
  // Turning away starts from rest: a tick later it runs left at one tick of acceleration.
  key(Key::D, false);
  key(Key::A, true);
  tick();
  EXPECT_LT(hero->dp.x, 0.f);
  EXPECT_GT(hero->dp.x, -100.f * kTick - 1e-3f);
}

TEST_F(HeroTest, RoomEntryPutsTheHeroOnTheGround) {
  struct Case {
    float entry_y, expected_y;
  } cases[] = {{0.1f, 0.f}, {0.45f, 0.f}, {3.f, 3.f}};  // the last one is in the air on purpose
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry_y);
    eng.reset();
    SetUp();
    floor();
    vorlash::GI::level.entry = {0, c.entry_y};
    vorlash::GI::level.exit = {20, 0};
    spawn({-5, 0.02f, 0});
    tick();
    hero->enter_room({0, c.entry_y, 0});
    EXPECT_NEAR(pos().y, c.expected_y, 1e-4f);
    if (c.expected_y != 0.f) continue;
    float before = pos().y;
    tick(12);
    EXPECT_NEAR(pos().y, before, 0.01f) << "no sinking into place";
    EXPECT_TRUE(hero->is_grounded());
  }
}

TEST_F(HeroTest, DashCooldownLastsExactlyTwoSecondsOfTicks) {
  floor();
  spawn();
  ASSERT_TRUE(settle());
  hero->run_upgrades[Upgrade::DASH] = 1;
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    hero->dash();
    tick();  // the dash's own tick counts
    ASSERT_FALSE(hero->dash_enabled);
    int ticks = 1;
    while (!hero->dash_enabled && ticks < 400) {
      tick();
      ++ticks;
    }
    EXPECT_EQ(ticks, 120);  // the dash on the 121st tick after this one works again
  }
}

TEST_F(HeroTest, FacingFollowsMovementWithEnemiesInTheRoomButNoTarget) {
  floor();
  spawn();
  engine::Object* far = engine::create_object("far enemy");
  far->transform().set_position({40, 0, 0});
  vorlash::GI::level.enemys.emplace_back(far->add_component<StandIn>());
  tick();
  ASSERT_FALSE(hero->target_transform);
  key(Key::A, true);
  tick(2);
  EXPECT_FLOAT_EQ(hero->player_gfx->local_scale().z, -1.f);
  key(Key::A, false);
  key(Key::D, true);
  tick(2);
  EXPECT_FLOAT_EQ(hero->player_gfx->local_scale().z, 1.f);
  // Aiming at a target in sight takes the facing over.
  far->layer = engine::kLayerEnemy;
  far->add_component<engine::SphereCollider>(0.5f);
  tick();
  ASSERT_TRUE(hero->target_transform);
  key(Key::D, false);
  key(Key::A, true);
  tick(2);
  EXPECT_FLOAT_EQ(hero->player_gfx->local_scale().z, 1.f);
}
