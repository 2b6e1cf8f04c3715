// Camera bounds between entry and exit, the 12.5 floor, the approach and the zoom.
#include "engine/core/utils.hpp"
#include "player/camera_follow_player.hpp"
#include "tests/game/player_fixture.hpp"

using vorlash::Camera_FollowPlayer;

TEST(CameraTarget, ClampsBetweenEntryAndExitWhicheverSide) {
  struct Case {
    engine::Vec2 entry, exit;
    float hero_x, want_x;
  };
  // The expected x values fit two limits, entry.x + 5 and exit.x - 5, put in ascending order
  // before the hero's x is clamped. Entry -14 and exit 14 give -9 to 9, entry 10 and exit -10 give
  // -15 to 15, and the narrow room from 0 to 6 gives 5 and 1, so the camera stays between 1 and 5.
  const Case cases[] = {
      {{-14, 0}, {14, 0}, -20, -9}, {{-14, 0}, {14, 0}, 20, 9},    {{-14, 0}, {14, 0}, 3, 3}, {{10, 0}, {-10, 0}, 0, 0},
      {{10, 0}, {-10, 0}, 20, 15},  {{10, 0}, {-10, 0}, -20, -15}, {{0, 0}, {6, 0}, -3, 1},   {{0, 0}, {6, 0}, 8, 5},
  };
  for (const Case& c : cases) {
    engine::Vec2 t = Camera_FollowPlayer::target_for({c.hero_x, 5, 0}, c.entry, c.exit);
    EXPECT_FLOAT_EQ(t.x, c.want_x) << c.hero_x;
    // The camera sits 10 above the hero, so height 5 gives 15.
    EXPECT_FLOAT_EQ(t.y, 15.f);
  }
  // Height 1 would give 11 and height -8 would give 2; both are raised to the floor of 12.5.
  EXPECT_FLOAT_EQ(Camera_FollowPlayer::target_for({0, 1, 0}, {-14, 0}, {14, 0}).y, 12.5f);
  EXPECT_FLOAT_EQ(Camera_FollowPlayer::target_for({0, -8, 0}, {-14, 0}, {14, 0}).y, 12.5f);
}

TEST(CameraZoom, FieldOfViewFromAspect) {
  EXPECT_NEAR(Camera_FollowPlayer::fov_for_aspect(4.f / 3.f), 3.95f, 0.005f);
  EXPECT_NEAR(Camera_FollowPlayer::fov_for_aspect(16.f / 9.f), 3.32f, 0.005f);
  EXPECT_FLOAT_EQ(Camera_FollowPlayer::fov_for_aspect(2.f), 3.f);
  // This aspect, about 2.17, lies beyond 2 and the value keeps falling below 3, so nothing is
  // clamped there.
  EXPECT_NEAR(Camera_FollowPlayer::fov_for_aspect(19.5f / 9.f), 2.76f, 0.005f);
  // A source range of zero width would make plain interpolation divide by zero; the result is the
  // lower output bound instead.
  EXPECT_FLOAT_EQ(engine::Utils::map_into_range(5, 5, 5, 1, 2), 1.f);
}

TEST(UtilsVector, MoveTowardsNeverOvershoots) {
  EXPECT_FLOAT_EQ(engine::Utils::move_towards(0, 1, 5), 1.f);
  EXPECT_FLOAT_EQ(engine::Utils::move_towards(0, -1, 0.25f), -0.25f);
  engine::Vec3 r = engine::Utils::rotate_vector({1, 0, 0}, 90);
  EXPECT_NEAR(r.x, 0, 1e-6f);
  EXPECT_NEAR(r.y, 1, 1e-6f);
}

TEST_F(HeroTest, CameraTeleportsThenApproachesWithoutOvershoot) {
  floor(400);
  spawn({0, 0.02f, 0});
  // With the ends at -50 and 50, the clamp cannot touch the hero's positions 20 and 30 used below.
  vorlash::GI::level.entry = {-50, 0};
  vorlash::GI::level.exit = {50, 0};
  tick();
  auto* follow = hero->transform().parent()->object().get_component_in_children<Camera_FollowPlayer>();
  ASSERT_NE(follow, nullptr);
  hero->teleport_player({20, 0.02f, 0});
  // Passing true places the camera at its target in one call, so the exact position can be checked
  // without a tick.
  follow->follow_player_between_entry_and_exit(true);
  EXPECT_FLOAT_EQ(follow->my_transform->position().x, 20);
  EXPECT_FLOAT_EQ(follow->my_transform->position().y, 12.5f);
  float z = follow->my_transform->position().z;
  hero->teleport_player({30, 0.02f, 0});
  // The camera starts at 20 and the hero now stands at 30, so the first gap may be at most 10.
  float last_gap = 10;
  for (int i = 0; i < 120; ++i) {
    tick();
    float gap = 30 - follow->my_transform->position().x;
    // A negative gap would mean the camera ran past the hero; a gap larger than the last would
    // mean it moved away.
    EXPECT_GE(gap, 0);
    EXPECT_LE(gap, last_gap);
    last_gap = gap;
  }
  EXPECT_LT(last_gap, 0.01f);
  EXPECT_FLOAT_EQ(follow->my_transform->position().z, z);
  // Paused: the camera stands still.
  hero->teleport_player({0, 0.02f, 0});
  engine::Time::set_time_scale(0);
  float x = follow->my_transform->position().x;
  tick(10);
  EXPECT_FLOAT_EQ(follow->my_transform->position().x, x);
  // The time scale is global and would otherwise leave later tests paused.
  engine::Time::set_time_scale(1);
}
