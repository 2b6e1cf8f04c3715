// Running, jumping and the jump buffer, driven through the keyboard controller and the hero's
// own interface, on real physics.
#include <cmath>

#include "player/camera_follow_player.hpp"
#include "player/player_controller_mobile.hpp"
#include "tests/game/player_fixture.hpp"

using engine::Key;
using vorlash::Player;

namespace {
constexpr float kTick = 1.f / 60.f;
}  // namespace

TEST_F(HeroTest, TemplateBuildsRigThatRegistersHeroAndSurvivesLoads) {
  floor();
  ASSERT_NE(spawn(), nullptr);
  EXPECT_EQ(hero->object().layer, engine::kLayerPlayer);
  ASSERT_NE(hero->character_controller, nullptr);
  EXPECT_FLOAT_EQ(hero->character_controller->radius(), 0.3f);
  EXPECT_FLOAT_EQ(hero->character_controller->height(), 1.2f);
  // The jump tests below see 16 units/s² act on the speed, half of this value. With a take-off at
  // 8 that gives 8 / 16 = 0.5 s to the top and 8 * 8 / (2 * 16) = 2 units of height.
  EXPECT_FLOAT_EQ(hero->gravity, -32.f);
  EXPECT_FLOAT_EQ(hero->inital_jump_velocity, 8.f);
  // The hero and its camera hang under one root, so keeping the root through a scene load keeps
  // both.
  EXPECT_TRUE(hero->transform().parent()->object().survives_scene_loads());
  EXPECT_NE(hero->transform().parent()->object().get_component_in_children<vorlash::Camera_FollowPlayer>(), nullptr);
  tick();
  EXPECT_FLOAT_EQ(hero->health, hero->max_health());
  EXPECT_FLOAT_EQ(vorlash::GI::persistentRunData.current_health, hero->health);
}

// `expected` is the speed at which the run's push equals friction, push divided by friction rate:
// 100 / 15 = 6.67 on plain ground, 10 / 1.1 = 9.09 on ice. Ice is faster in the end but takes
// longer to get there.
struct TerminalCase {
  const char* tag;
  float expected;
};

class TerminalSpeed : public HeroTest, public ::testing::WithParamInterface<TerminalCase> {};

TEST_P(TerminalSpeed, ReachesTerminalSpeedAndIceSlidesAfterRelease) {
  floor(2000, GetParam().tag);
  spawn({-900, 0.02f, 0});
  ASSERT_TRUE(settle());
  key(Key::D, true);
  // Ten seconds suit the slow ice: the gap to its top speed shrinks by exp(-11), far inside 0.02.
  // The hero covers less than 100 units, so the floor, which ends at x = 1000, does not run out.
  tick(600);
  EXPECT_NEAR(hero->dp.x, GetParam().expected, 0.02f);
  key(Key::D, false);
  tick(30);  // half a second after release
  // With no push the speed decays as exp(-friction * time). After half a second ice keeps about 58
  // percent, plain ground under a tenth of a percent.
  float decay = std::string(GetParam().tag) == "IceGround" ? std::exp(-1.1f * 0.5f) : std::exp(-15.f * 0.5f);
  EXPECT_NEAR(hero->dp.x, GetParam().expected * decay, GetParam().expected * 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Surfaces, TerminalSpeed,
                         ::testing::Values(TerminalCase{"Untagged", 100.f / 15.f},
                                           TerminalCase{"IceGround", 10.f / 1.1f}));

TEST_F(HeroTest, FullJumpRisesAboutTwoUnitsInHalfASecond) {
  floor();
  spawn();
  ASSERT_TRUE(settle());
  float start = pos().y, apex = start;
  int apex_tick = 0;
  // W stays down throughout, since letting go while rising would cut the jump short. Holding it
  // counts as one press, so jump_count ends at 1.
  key(Key::W, true);
  for (int i = 1; i <= 60; ++i) {
    tick();
    if (pos().y > apex) {
      apex = pos().y;
      apex_tick = i;
    }
  }
  EXPECT_NEAR(apex - start, 2.f, 0.1f);
  EXPECT_NEAR(apex_tick / 60.f, 0.5f, 0.05f);
  EXPECT_EQ(hero->jump_count, 1);
}

TEST_F(HeroTest, SecondJumpInTheAirThenNoThird) {
  floor();
  spawn();
  ASSERT_TRUE(settle());
  hero->pressed_jump();
  tick(20);
  hero->pressed_jump();
  tick();
  EXPECT_EQ(hero->jump_count, 2);
  // The second jump sets the speed instead of adding to it: about 2.67 is left of the first after
  // 20 ticks, yet the result is 8 - 0.27 = 7.73.
  EXPECT_NEAR(hero->dp.y, 8.f - 16.f * kTick, 1e-4f) << "the take-off speed, less a tick of gravity";
  tick(5);
  float before = hero->dp.y;
  hero->pressed_jump();
  tick();
  EXPECT_EQ(hero->jump_count, 2);
  EXPECT_NEAR(hero->dp.y, before - 16.f * kTick, 1e-4f) << "no third jump: the rise goes on slowing";
}

// Jump twice, then press again `lead` seconds before the landing through the keyboard (press and
// release at once): within the 0.2 s buffer the hero jumps on the landing frame. Each run starts
// from a fresh world, so the same inputs give the same ticks.
class BufferedJump : public HeroTest {
 protected:
  // Ticks after the air jump until the hero touches ground (0 never); presses W at `press_at`.
  int run(int press_at, bool* jumped_on = nullptr, int check_at = -1) {
    // The fixture has already built an engine, so it is destroyed before SetUp makes a new one.
    // Identical starts are what let the landing tick measured in one run be used in the next.
    eng.reset();
    SetUp();
    floor();
    spawn();
    // A failed start returns 0, which the caller's check on the landing tick catches.
    if (!settle()) return 0;
    hero->pressed_jump();
    tick(10);
    hero->pressed_jump();
    for (int i = 1; i < 200; ++i) {
      if (i == press_at) key(Key::W, true);
      if (i == press_at + 1) key(Key::W, false);
      tick();
      // A jump on this tick shows 8 - 0.27 = 7.73, above 7. A jump_count of 1 means it began
      // afresh from the ground.
      if (i == check_at && jumped_on) *jumped_on = hero->dp.y > 7.f && hero->jump_count == 1;
      if (check_at < 0 && hero->is_grounded()) return i;
    }
    return check_at;
  }
};

TEST_F(BufferedJump, PressBeforeLandingJumpsOnLandingFrameOnlyWithinBuffer) {
  int land = run(-1);
  // Keeps the press tick positive: the longer lead goes back 18 ticks.
  ASSERT_GT(land, 30);
  for (float lead : {0.1f, 0.3f}) {
    SCOPED_TRACE(lead);
    bool jumped = false;
    run(land - static_cast<int>(std::lround(lead * 60)), &jumped, land);
    EXPECT_EQ(jumped, lead < 0.2f);
  }
}

TEST_F(HeroTest, ReleaseWhileRisingCutsToAThirdButNotWhileFalling) {
  floor();
  spawn();
  ASSERT_TRUE(settle());
  hero->pressed_jump();
  tick(5);
  float rising = hero->dp.y;
  ASSERT_GT(rising, 0);
  hero->released_jump();
  tick();
  // After 5 ticks the speed is 8 - 5 * 0.27 = 6.67; a third is 2.22, and a tick of gravity leaves
  // 1.96.
  EXPECT_NEAR(hero->dp.y, rising / 3 - 16.f * kTick, 1e-4f);
  for (int i = 0; i < 60 && hero->dp.y > -1; ++i) tick();
  float falling = hero->dp.y;
  ASSERT_LT(falling, -1);
  // On the ground the speed is held at grounded_gravity, so the comparison below needs the hero
  // still in the air.
  ASSERT_FALSE(hero->is_grounded());
  hero->released_jump();
  tick();
  EXPECT_NEAR(hero->dp.y, falling - 16.f * kTick, 1e-4f);
}

TEST_F(HeroTest, TwoThirdsOfJoystickGiveFullSpeed) {
  // The stick is scaled by 1.5 and clamped to -1..1, so 0.4 gives 0.6 and -1 stays -1.
  EXPECT_FLOAT_EQ(vorlash::PlayerController_Mobile::horizontal_input(2.f / 3.f), 1.f);
  EXPECT_FLOAT_EQ(vorlash::PlayerController_Mobile::horizontal_input(-1.f), -1.f);
  EXPECT_FLOAT_EQ(vorlash::PlayerController_Mobile::horizontal_input(0.4f), 0.6f);
  EXPECT_FLOAT_EQ(vorlash::PlayerController_Mobile::horizontal_input(0), 0.f);
}

TEST_F(HeroTest, FacingFollowsInput) {
  floor();
  spawn();
  tick();
  key(Key::A, true);
  tick(2);
  EXPECT_FLOAT_EQ(hero->player_gfx->local_scale().z, -1.f);
  key(Key::A, false);
  key(Key::D, true);
  tick(2);
  EXPECT_FLOAT_EQ(hero->player_gfx->local_scale().z, 1.f);
}
