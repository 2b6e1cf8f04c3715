// The capsule controller against the situations a room puts the hero and the walkers in.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "tests/physics/scene_helpers.hpp"

namespace physics_test {
namespace {

// One floor layout. Its name also becomes the test's suffix, so it must be unique and use only
// letters, digits and underscores.
struct FloorCase {
  std::string name;
  std::vector<engine::Rect> boxes;  // floor pieces, tops at y = 0
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FloorCase; it makes failures show the name instead of raw bytes.
void PrintTo(const FloorCase& c, std::ostream* os) { *os << c.name; }

class FlatFloor : public ::testing::TestWithParam<FloorCase> {};

// Seams between floor pieces must not stop or lift the capsule: the classic snag is a corner of
// the next box pushing back while the capsule sinks a little under gravity.
TEST_P(FlatFloor, WalksAcrossSeamsWithoutSnagging) {
  PhysicsWorld w;
  for (const engine::Rect& r : GetParam().boxes) add_box(w, r.min, r.max);
  ColliderId hero = add_hero(w, {0.5f, 0});
  Walker walker{w, hero};
  const float speed = 6.67f;
  for (int frame = 0; frame < 60; ++frame) {
    engine::MoveResult r = walker.frame(speed);
    ASSERT_TRUE(r.below) << "frame " << frame;
    ASSERT_FALSE(r.sides) << "frame " << frame << " x " << w.position(hero).x;
    // Lost ground at a seam would show here even if no side contact were reported.
    ASSERT_NEAR(r.moved.x, speed * kDt, 1e-4f) << "frame " << frame;
    ASSERT_NEAR(w.position(hero).y, 0, 1e-4f) << "frame " << frame;
  }
  // Stricter than the frame checks: 60 errors of just under 1e-4 could add up to almost 6e-3,
  // while the whole walk may be off by only 1e-3.
  EXPECT_NEAR(w.position(hero).x, 0.5f + 60 * speed * kDt, 1e-3f);
}

// Lays count boxes of width step side by side from x = 0, with their tops at y = 0. With a step of
// 0.1, float rounding can leave neighbouring edges slightly apart or overlapping, which is the
// kind of seam the walk should survive.
std::vector<engine::Rect> unit_boxes(int count, float step) {
  std::vector<engine::Rect> out;
  for (int i = 0; i < count; ++i) out.push_back({{i * step, -1}, {i * step + step, 0}});
  return out;
}

// Both box rows cover 0 to 20, once with 20 boxes and once with 200. The overlapping case also
// buries side faces inside the neighbouring piece, where they must not act as walls.
INSTANTIATE_TEST_SUITE_P(
    Floors, FlatFloor,
    ::testing::Values(FloorCase{"one_piece", {{{-1, -1}, {20, 0}}}}, FloorCase{"unit_boxes", unit_boxes(20, 1)},
                      FloorCase{"tenth_boxes", unit_boxes(200, 0.1f)},
                      FloorCase{"overlapping", {{{-1, -1}, {3.05f, 0}}, {{3, -2}, {6, 0}}, {{5.9f, -0.5f}, {20, 0}}}}),
    [](const auto& info) { return info.param.name; });

TEST(Controller, WalksAcrossScaledPlatformsLaidEndToEnd) {
  PhysicsWorld w;
  // Centres at 0, 3, 6 and 9 with a width of 3 make one strip from -1.5 to 10.5. A centre of -0.1
  // puts the tops of the 0.2 thick platforms at y = 0.
  for (int i = 0; i < 4; ++i) add_platform(w, {i * 3.f, -0.1f}, 3, engine::kLayerGround);
  ColliderId hero = add_hero(w, {-1, 0});
  Walker walker{w, hero};
  for (int frame = 0; frame < 60; ++frame) {
    ASSERT_NEAR(walker.frame(6.67f).moved.x, 6.67f * kDt, 1e-4f) << "frame " << frame;
  }
  EXPECT_NEAR(w.position(hero).y, 0, 1e-4f);
}

// The rounded bottom must roll off a ledge: no frame may hang on the corner.
TEST(Controller, WalksOffABoxEdgeAndFalls) {
  PhysicsWorld w;
  add_box(w, {-5, -1}, {0, 0});
  ColliderId hero = add_hero(w, {-1, 0});
  Walker walker{w, hero};
  for (int frame = 0; frame < 60; ++frame) {
    engine::MoveResult r = walker.frame(3);
    // Only a lower bound, because the corner may push the rounded bottom outwards and add to the
    // walking speed.
    ASSERT_GE(r.moved.x, 3 * kDt - 1e-4f) << "frame " << frame;
  }
  EXPECT_LT(w.position(hero).y, -1.f);
  EXPECT_FALSE(w.is_grounded(hero));
}

// Resting on the very corner is unstable: the contact leans outwards, so the capsule creeps off
// (slowly at first, since only the small downward push of standing gravity drives it) and drops.
TEST(Controller, StandingPastAnEdgeSlidesOffTheCorner) {
  PhysicsWorld w;
  add_box(w, {-5, -1}, {0, 0});
  ColliderId hero = add_hero(w, {0.1f, 0});
  Walker walker{w, hero};
  float last_x = w.position(hero).x;
  for (int frame = 0; frame < 120; ++frame) {
    walker.frame(0);
    // The walker asks for no sideways motion, so any change in x comes from the corner, and it may
    // only lead away from the box.
    ASSERT_GE(w.position(hero).x, last_x) << "frame " << frame;
    last_x = w.position(hero).x;
  }
  // The edge is at x = 0, so a centre further out than the radius means that the capsule is clear
  // of it.
  EXPECT_GT(w.position(hero).x, kHeroRadius);
  EXPECT_LT(w.position(hero).y, -0.5f);
}

struct WallCase {
  std::string name;
  std::vector<engine::Rect> pieces;  // wall face at x = 2
};
void PrintTo(const WallCase& c, std::ostream* os) { *os << c.name; }

class Wall : public ::testing::TestWithParam<WallCase> {};

// Pushes into the wall while falling, then while rising. The blocked x part must be cut without
// taking anything from the y part, or the hero would stick to walls.
TEST_P(Wall, StopsHorizontalMotionButKeepsVertical) {
  PhysicsWorld w;
  for (const engine::Rect& r : GetParam().pieces) add_box(w, r.min, r.max);
  ColliderId hero = add_hero(w, {2 - kHeroRadius - 0.01f, 5});
  for (int frame = 0; frame < 60; ++frame) {
    engine::MoveResult r = w.move_controller(hero, {0.1f, -0.05f});
    ASSERT_NEAR(r.moved.y, -0.05f, 1e-5f) << "frame " << frame;
    // The capsule starts 0.01 short of the wall, so side contact is required only from the second
    // frame on.
    if (frame > 0) {
      ASSERT_TRUE(r.sides) << "frame " << frame;
    }
    ASSERT_FALSE(r.below);
  }
  EXPECT_NEAR(w.position(hero).x, 2 - kHeroRadius, 1e-4f);
  // Rising along the wall works the same way.
  engine::MoveResult up = w.move_controller(hero, {0.1f, 0.2f});
  EXPECT_NEAR(up.moved.y, 0.2f, 1e-5f);
  EXPECT_NEAR(up.moved.x, 0, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Walls, Wall,
    ::testing::Values(WallCase{"one_piece", {{{2, -5}, {3, 10}}}},
                      WallCase{"stacked_boxes",
                               {{{2, -5}, {3, 0}}, {{2, 0}, {3, 1}}, {{2, 1}, {3, 2}}, {{2, 2}, {3, 10}}}}),
    [](const auto& info) { return info.param.name; });

TEST(Controller, HitsCeilingAndKeepsSlidingSideways) {
  PhysicsWorld w;
  add_box(w, {-5, 3}, {5, 4});
  ColliderId hero = add_hero(w, {0, 1});
  engine::MoveResult r{};
  // Rises until the ceiling is touched. The limit of ten frames keeps a missed ceiling from
  // looping forever, and the assertion after it reports the miss.
  for (int frame = 0; frame < 10 && !r.above; ++frame) r = w.move_controller(hero, {0.05f, 0.3f});
  ASSERT_TRUE(r.above);
  EXPECT_NEAR(w.bounds(hero).max.y, 3, 1e-4f);
  // This move starts already in contact, so it must be stopped upwards at once and still slide its
  // full 0.05 sideways.
  r = w.move_controller(hero, {0.05f, 0.3f});
  EXPECT_TRUE(r.above);
  EXPECT_NEAR(r.moved.x, 0.05f, 1e-5f);
  EXPECT_NEAR(r.moved.y, 0, 1e-4f);
}

// A stomp falls at 80 units/s, over a unit per frame: thinner than that must still hold.
TEST(Controller, LandsOnAThinPlatformFromAFastFall) {
  PhysicsWorld w;
  ColliderId platform = add_platform(w, {0, 1.9f}, 4);  // top at y = 2, 0.2 thick
  ColliderId hero = add_hero(w, {0.3f, 6});
  engine::MoveResult r{};
  // One step is longer than the platform is thick, so testing for overlap only where the move ends
  // could miss it; the path in between has to count.
  for (int frame = 0; frame < 10 && !r.below; ++frame) r = w.move_controller(hero, {0, -80 * kDt});
  ASSERT_TRUE(r.below);
  EXPECT_TRUE(w.is_grounded(hero));
  EXPECT_NEAR(w.position(hero).y, w.bounds(platform).max.y, 1e-4f);
}

// What the hero's drop-through and jump-through do to a one-way platform.
TEST(Controller, OneWayPlatformFallsThroughWhileSwitchedOffAndHoldsWhenBackOn) {
  PhysicsWorld w;
  add_box(w, {-10, -1}, {10, 0});
  ColliderId platform = add_platform(w, {0, 1.9f}, 4);
  ColliderId hero = add_hero(w, {0, 2});
  Walker walker{w, hero};
  // One frame under gravity makes the contact that is_grounded reports; the hero is only placed at
  // that height before it.
  walker.frame(0);
  ASSERT_TRUE(w.is_grounded(hero));
  ASSERT_NEAR(w.position(hero).y, 2, 1e-4f);

  w.ignore_collision(hero, platform, true);
  // Asked with the two colliders the other way round, because an ignored pair has no order.
  EXPECT_TRUE(w.is_collision_ignored(platform, hero));
  for (int frame = 0; frame < 60; ++frame) walker.frame(0);
  EXPECT_NEAR(w.position(hero).y, 0, 1e-4f) << "fell through to the floor";

  // Jumping up through it while still switched off, then switched back on above it: lands on top.
  walker.vy = 9;
  // Stops once the feet are 0.3 above the platform's top. Switching collision back on while still
  // overlapping would test being pushed out instead of landing.
  for (int frame = 0; frame < 40 && w.position(hero).y < 2.3f; ++frame) walker.frame(0);
  ASSERT_GT(w.position(hero).y, 2.1f);
  w.ignore_collision(hero, platform, false);
  for (int frame = 0; frame < 60; ++frame) walker.frame(0);
  EXPECT_NEAR(w.position(hero).y, 2, 1e-4f);
  EXPECT_TRUE(w.is_grounded(hero));
}

TEST(Controller, OtherCapsulesBlockUnlessLayerOrPairSaysOtherwise) {
  // Each row sets at most one of the two switches, so either must be enough by itself to let the
  // hero pass.
  struct Case {
    const char* name;
    bool layers_off;
    bool pair_ignored;
    bool blocked;
  };
  for (const Case& c : {Case{"blocked", false, false, true}, Case{"layer_matrix_off", true, false, false},
                        Case{"pair_ignored", false, true, false}}) {
    PhysicsWorld w;
    ColliderId hero = add_hero(w, {0, 0});
    ColliderId enemy = w.create({.shape = ColliderShape::capsule(0.4f, 1), .layer = engine::kLayerEnemy}, {1.5f, 0.5f});
    if (c.layers_off) w.set_layer_collision(engine::kLayerPlayer, engine::kLayerEnemy, false);
    if (c.pair_ignored) w.ignore_collision(enemy, hero);
    // Asks for 20 * 0.1 = 2 units. Unblocked, the hero ends at x = 2; blocked, it stops where the
    // two radii touch, at 1.5 - 0.4 - kHeroRadius.
    for (int frame = 0; frame < 20; ++frame) w.move_controller(hero, {0.1f, 0});
    if (c.blocked) {
      EXPECT_NEAR(w.position(hero).x, 1.5f - 0.4f - kHeroRadius, 1e-4f) << c.name;
    } else {
      EXPECT_NEAR(w.position(hero).x, 2, 1e-4f) << c.name;
    }
    EXPECT_EQ(w.position(enemy).x, 1.5f) << c.name << ": the other capsule is not pushed";
  }
}

TEST(Controller, TriggersAndDisabledCollidersDoNotBlock) {
  PhysicsWorld w;
  w.create({.shape = ColliderShape::box({0.5f, 2}), .layer = engine::kLayerGround, .is_trigger = true}, {1, 0});
  w.create({.shape = ColliderShape::box({0.5f, 2}), .layer = engine::kLayerGround, .enabled = false}, {2, 0});
  ColliderId hero = add_hero(w, {0, 0});
  // A single move of 3 crosses both colliders, the trigger at 1 and the disabled one at 2, so
  // blocking by either would shorten it.
  EXPECT_NEAR(w.move_controller(hero, {3, 0}).moved.x, 3, 1e-4f);
}

TEST(Controller, StartingInsideABoxIsPushedOut) {
  PhysicsWorld w;
  add_box(w, {-2, -1}, {2, 0});
  ColliderId hero = add_hero(w, {0, -0.2f});
  // A zero move still resolves overlap: the feet start 0.2 deep and must come up to the surface
  // and report ground.
  engine::MoveResult r = w.move_controller(hero, {0, 0});
  EXPECT_TRUE(r.below);
  EXPECT_NEAR(w.position(hero).y, 0, 1e-4f);
}

// Refused moves return a zero displacement and leave the position alone. The cases are a box, a
// NaN displacement, a disabled capsule and a default id.
TEST(Controller, RefusesBadMovesWithoutMoving) {
  PhysicsWorld w;
  // Created before the first refused move, so that the error it logs is captured.
  engine::LogCapture log;
  ColliderId box = add_box(w, {0, 0}, {1, 1});
  ColliderId hero = add_hero(w, {5, 0});
  EXPECT_EQ(w.move_controller(box, {1, 0}).moved, Vec2{});
  EXPECT_EQ(w.position(box), Vec2(0.5f, 0.5f));
  // NaN must be stopped before it reaches the position: a sum with NaN is NaN, so the hero could
  // never be moved back.
  EXPECT_EQ(w.move_controller(hero, {std::nanf(""), 0}).moved, Vec2{});
  EXPECT_EQ(w.position(hero), Vec2(5, 0));
  w.set_enabled(hero, false);
  EXPECT_EQ(w.move_controller(hero, {1, 0}).moved, Vec2{});
  EXPECT_EQ(w.move_controller(ColliderId{}, {1, 0}).moved, Vec2{});
  EXPECT_TRUE(log.contains(engine::LogLevel::Error, "Physics: only capsules"));
}

// The hero's ground probe: a ball of 0.15 centred 0.05 above the feet, two result slots.
TEST(HeroProbe, FindsTheFloorWhileStandingAndNothingAfterWalkingOffALedge) {
  PhysicsWorld w;
  ColliderId ground = add_box(w, {-5, -1}, {0, 0});
  w.set_tag(ground, w.intern_tag("IceGround"));
  ColliderId hero = add_hero(w, {-2, 0.5f});
  Walker walker{w, hero};
  for (int frame = 0; frame < 30; ++frame) walker.frame(0);  // settle onto the floor
  // The probe writes its hits here and returns how many there are. Only entries below that count
  // may be read.
  std::array<ColliderId, 2> found{};
  ASSERT_EQ(probe_ground(w, hero, found), 1u);
  EXPECT_EQ(found[0], ground);
  EXPECT_TRUE(w.has_tag(found[0], "IceGround"));

  int frames_in_air = 0;
  for (int frame = 0; frame < 120; ++frame) {
    walker.frame(4);
    if (probe_ground(w, hero, found) == 0) ++frames_in_air;
  }
  // Shows that the hero really left the box, whose edge is at x = 0; otherwise the count of empty
  // probes would say little.
  EXPECT_GT(w.position(hero).x, 1.f);
  EXPECT_GT(frames_in_air, 30);
  EXPECT_EQ(probe_ground(w, hero, found), 0u);
}

TEST(HeroProbe, SeesAPlatformWhoseCollisionIsSwitchedOff) {
  // Queries ignore the pair switch: the hero code discounts the fallen platform itself.
  PhysicsWorld w;
  ColliderId platform = add_platform(w, {0, -0.1f}, 4);
  ColliderId hero = add_hero(w, {0, 0});
  w.ignore_collision(hero, platform);
  std::array<ColliderId, 2> found{};
  // The platform is still found although it no longer holds the hero up, so a hit alone does not
  // mean that the hero is standing on it.
  ASSERT_EQ(probe_ground(w, hero, found), 1u);
  EXPECT_EQ(found[0], platform);
}

// The point given to add_hero is the middle of the feet, not the capsule's centre: bounds start at
// its y and are centred on its x.
TEST(Controller, ControllerBoundsGiveItsHeight) {
  PhysicsWorld w;
  ColliderId hero = add_hero(w, {3, 1});
  engine::Rect b = w.bounds(hero);
  EXPECT_NEAR(b.size().y, kHeroHeight, 1e-6f);
  EXPECT_NEAR(b.min.y, 1, 1e-6f);
  EXPECT_NEAR(b.center().x, 3, 1e-6f);
}

}  // namespace
}  // namespace physics_test
