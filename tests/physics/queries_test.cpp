// Rays, ball overlaps, layer masks, ids and placement.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <vector>

#include "engine/core/log.hpp"
#include "tests/physics/scene_helpers.hpp"
#include "tests/support/allocation_counter.hpp"

namespace physics_test {
namespace {

using engine::RayHit;

// The far box is made first and so holds the lower slot; reporting near_box shows that distance
// decides before slot order does. The direction has length 2 on purpose: the distance must still
// be 3 world units and not 1.5 multiples of the direction.
TEST(Raycast, ReturnsTheFirstHitWithPointNormalAndDistance) {
  PhysicsWorld w;
  ColliderId far_box = add_box(w, {6, -1}, {7, 1});
  ColliderId near_box = add_box(w, {3, -1}, {4, 1});
  std::optional<RayHit> hit = w.raycast({0, 0}, {2, 0}, 100, engine::kAllLayers);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, near_box);
  EXPECT_NEAR(hit->point.x, 3, 1e-5f);
  EXPECT_NEAR(hit->point.y, 0, 1e-5f);
  EXPECT_EQ(hit->normal, Vec2(-1, 0));
  EXPECT_NEAR(hit->distance, 3, 1e-5f);
  // The near face is at x = 3, so a reach of 2.9 ends 0.1 short of it and nothing is reported.
  EXPECT_FALSE(w.raycast({0, 0}, {1, 0}, 2.9f));
  // A disabled collider keeps its id but drops out of queries, so the same ray now passes through
  // to the box behind.
  w.set_enabled(near_box, false);
  EXPECT_EQ(w.raycast({0, 0}, {1, 0}, 100)->collider, far_box);
}

// The ball's top is at y = 5 + 1 = 6, so a ray falling from y = 10 travels 4 and meets a normal
// that points straight up.
TEST(Raycast, HitsRoundShapesOnTheirSurface) {
  PhysicsWorld w;
  ColliderId ball = w.create({.shape = ColliderShape::sphere(1)}, {0, 5});
  std::optional<RayHit> down = w.raycast({0, 10}, {0, -1}, 20);
  ASSERT_TRUE(down);
  EXPECT_EQ(down->collider, ball);
  EXPECT_NEAR(down->distance, 4, 1e-5f);
  EXPECT_NEAR(down->normal.y, 1, 1e-5f);

  // A diagonal ray meets the capsule's rounded top, not the corner of its bounds.
  PhysicsWorld w2;
  w2.create({.shape = ColliderShape::capsule(0.5f, 2)}, {0, 0});  // inner segment y in [-0.5, 0.5]
  // The ray runs along y = x + 0.5, through both the corner of the bounds at (0.5, 1) and the cap
  // centre at (0, 0.5). The corner lies about 0.707 from that centre, so a hit on the bounds would
  // fail the 0.5 radius check below.
  Vec2 dir = Vec2{-1, -1}.normalized();
  std::optional<RayHit> diag = w2.raycast(Vec2{3, 3.5f}, dir, 10);
  ASSERT_TRUE(diag);
  Vec2 from_cap_centre = diag->point - Vec2{0, 0.5f};
  EXPECT_NEAR(from_cap_centre.length(), 0.5f, 1e-4f);
  EXPECT_NEAR(diag->normal.x, from_cap_centre.normalized().x, 1e-4f);
  EXPECT_NEAR(diag->normal.y, from_cap_centre.normalized().y, 1e-4f);
}

// The first box surrounds the origin and must not stop the ray, or a query cast from inside a body
// would report that body. Above it the trigger spans y 3.5 to 4.5 and the wall starts at 6, so the
// last argument alone decides which of the two is found.
TEST(Raycast, SkipsColliderHoldingTheOriginTriggersUnlessAskedAndBadRays) {
  PhysicsWorld w;
  add_box(w, {-1, -1}, {1, 1});
  ColliderId trigger = w.create({.shape = ColliderShape::box({0.5f, 0.5f}), .is_trigger = true}, {0, 4});
  ColliderId wall = add_box(w, {-1, 6}, {1, 7});
  EXPECT_EQ(w.raycast({0, 0}, {0, 1}, 10)->collider, wall);
  EXPECT_EQ(w.raycast({0, 0}, {0, 1}, 10, engine::kAllLayers, true)->collider, trigger);
  // A zero direction, a NaN component and a negative reach each give no hit. An infinite reach is
  // a valid request and still finds the wall.
  EXPECT_FALSE(w.raycast({0, 0}, {0, 0}, 10));
  EXPECT_FALSE(w.raycast({0, 0}, {std::nanf(""), 1}, 10));
  EXPECT_FALSE(w.raycast({0, 0}, {0, 1}, -1));
  EXPECT_EQ(w.raycast({0, 0}, {0, 1}, INFINITY)->collider, wall);
}

// Hero drop-through rays start a unit above the feet and look down against platforms only.
TEST(Raycast, DropRayFindsThePlatformUnderfoot) {
  // The ray starts at y = 3 and reaches 1.25 * 1.4 = 1.75 down, to y = 1.25. The platform's top is
  // at 1.9 + 0.1 = 2, so the hit comes at distance 1. The ground box is outside the mask, and its
  // top at y = 0 is beyond the reach too.
  PhysicsWorld w;
  add_box(w, {-10, -1}, {10, 0});
  ColliderId platform = add_platform(w, {0, 1.9f}, 4);
  Vec2 feet{1, 2};
  std::optional<RayHit> hit = w.raycast(feet + Vec2{0, 1}, {0, -1}, 1.25f * kHeroHeight, kPlatformMask);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, platform);
  EXPECT_NEAR(hit->distance, 1, 1e-5f);
}

// layers_found is in the order the colliders are made, which is slot order, and not in order of
// layer number.
struct MaskCase {
  const char* name;
  uint32_t mask;
  std::vector<int> layers_found;
};
// GoogleTest finds this by argument-dependent lookup and prints the case name on failure; without
// it the parameter would be shown as raw bytes.
void PrintTo(const MaskCase& c, std::ostream* os) { *os << c.name; }

class Masks : public ::testing::TestWithParam<MaskCase> {};

// All six spheres share one position, so the ball overlaps each of them and the ray meets them at
// equal distance. That leaves the mask to choose what is found and the slot to choose the order.
TEST_P(Masks, QueriesSeeOnlyTheirLayers) {
  PhysicsWorld w;
  // Layer 0 comes last so that slot order and layer order differ: with all layers asked for, the
  // expected list ends 9, 11, 0. Reordering this array changes the lists in the cases below.
  const int layers[] = {engine::kLayerPlatform, engine::kLayerPlayer, engine::kLayerGround,
                        engine::kLayerEnemy,    engine::kLayerDecoy,  0};
  for (int layer : layers) w.create({.shape = ColliderShape::sphere(0.5f), .layer = layer}, {0, 0});
  // Eight places for six colliders, so the buffer never cuts a result short here.
  std::array<ColliderId, 8> found{};
  size_t n = w.overlap_sphere({0.2f, 0}, 0.5f, GetParam().mask, found);
  std::vector<int> got;
  for (size_t i = 0; i < n; ++i) got.push_back(w.layer(found[i]));
  EXPECT_EQ(got, GetParam().layers_found);

  // The line-of-sight ray agrees: the first layer allowed by the mask is what it reports.
  std::optional<RayHit> hit = w.raycast({-5, 0}, {1, 0}, 10, GetParam().mask);
  // This has to stop the test on a mismatch, because front() below needs a non-empty list whenever
  // there is a hit.
  ASSERT_EQ(hit.has_value(), !GetParam().layers_found.empty());
  if (hit) {
    EXPECT_EQ(w.layer(hit->collider), GetParam().layers_found.front());
  }
}

// The masks are plain numbers so that they also pin the values of the layer constants. For example
// 2432 = 2048 + 256 + 128, which is bits 11, 8 and 7, and 320 = 256 + 64, which is bits 8 and 6.
// The case names become part of the test names, so they may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(GameMasks, Masks,
                         ::testing::Values(MaskCase{"platform", 64, {6}}, MaskCase{"ground_and_platform", 320, {6, 8}},
                                           MaskCase{"player_and_ground", 384, {7, 8}},
                                           MaskCase{"with_decoy", 2432, {7, 8, 11}}, MaskCase{"enemy", 512, {9}},
                                           MaskCase{"none", 0, {}},
                                           MaskCase{"all", engine::kAllLayers, {6, 7, 8, 9, 11, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The five boxes are shifted by 0.1 each, yet all of them span x = 0 and have their top at y = 0,
// so each one touches the ball. A short buffer must receive the lowest slots, and the count
// returned is what was written, not how many overlap.
TEST(OverlapSphere, WritesAtMostTheBufferAndReturnsWhatItWrote) {
  PhysicsWorld w;
  std::vector<ColliderId> ids;
  for (int i = 0; i < 5; ++i) ids.push_back(add_box(w, {i * 0.1f - 1, -1}, {i * 0.1f + 1, 0}));
  std::array<ColliderId, 2> two{};
  EXPECT_EQ(w.overlap_sphere({0, 0}, 0.2f, kGroundMask, two), 2u);
  EXPECT_EQ(two[0], ids[0]);
  EXPECT_EQ(two[1], ids[1]);
  std::array<ColliderId, 8> eight{};
  EXPECT_EQ(w.overlap_sphere({0, 0}, 0.2f, kGroundMask, eight), 5u);
  EXPECT_EQ(w.overlap_sphere({0, 0}, 0.2f, kGroundMask, std::span<ColliderId>()), 0u);
  // The ball's lowest point is 0.3 - 0.2 = 0.1, above the tops at 0.
  EXPECT_EQ(w.overlap_sphere({0, 0.3f}, 0.2f, kGroundMask, eight), 0u) << "a gap above the top";
  EXPECT_EQ(w.overlap_sphere({0, 0}, std::nanf(""), kGroundMask, eight), 0u);
}

// The radii add up to 1.1. The point (0.8, 0.8) is about 1.131 from the centre, just too far,
// while (0.7, 0.7) is about 0.990 away and overlaps.
TEST(OverlapSphere, RoundShapesOverlapByDistanceNotByBounds) {
  PhysicsWorld w;
  w.create({.shape = ColliderShape::sphere(1)}, {0, 0});
  std::array<ColliderId, 2> out{};
  EXPECT_EQ(w.overlap_sphere({0.8f, 0.8f}, 0.1f, engine::kAllLayers, out), 0u) << "inside the bounds' corner";
  EXPECT_EQ(w.overlap_sphere({0.7f, 0.7f}, 0.1f, engine::kAllLayers, out), 1u);
}

// Queries that see triggers get the solids and the triggers of their layers in slot order,
// whatever became of each collider since it was made: the lists they walk must follow along.
TEST(OverlapSphere, TriggersOfTheAskedLayersFollowEveryChange) {
  // Even indices are triggers and layers repeat 0, 1, 2, so both kinds occur on each layer. At
  // first the asked layers 0 and 2 hold indices 0, 2, 3, 5, 6, 8, 9 and 11.
  PhysicsWorld w;
  std::vector<ColliderId> ids;
  for (int i = 0; i < 12; ++i)
    ids.push_back(w.create({.shape = ColliderShape::sphere(0.5f), .layer = i % 3, .is_trigger = i % 2 == 0}, {0, 0}));
  constexpr uint32_t kMask = engine::layer_bit(0) | engine::layer_bit(2);
  // The steps run in order on one world and are not undone, so each starts from what the earlier
  // ones left. Moving ids[4] away at the end, for instance, matters only because the second step
  // put it on an asked layer.
  struct Step {
    const char* what;
    std::function<void()> change;
  } steps[] = {
      {"as made", [] {}},
      {"a trigger moved to an asked layer", [&] { w.set_layer(ids[4], 2); }},
      {"a trigger moved out of the asked layers", [&] { w.set_layer(ids[6], 1); }},
      {"a trigger made solid", [&] { w.set_trigger(ids[0], false); }},
      {"a solid made a trigger", [&] { w.set_trigger(ids[3], true); }},
      {"triggers switched off",
       [&] {
         w.set_enabled(ids[2], false);
         w.set_enabled(ids[8], false);
       }},
      {"one switched on again", [&] { w.set_enabled(ids[8], true); }},
      {"a trigger removed and its slot taken by a new one",
       [&] {
         w.remove(ids[10]);
         // The new id has to replace the old one in ids, since the expected list is built from ids
         // and the removed one no longer stands for a collider.
         ids[10] = w.create({.shape = ColliderShape::sphere(0.5f), .layer = 2, .is_trigger = true}, {0, 0});
       }},
      {"a trigger moved away",
       [&] {
         w.set_position(ids[4], {9, 9});
       }},
  };
  for (const Step& step : steps) {
    step.change();
    // The expectation asks each collider for its present state and does not use a query, so it
    // cannot share a mistake with the lists being tested.
    std::vector<uint32_t> want;  // every enabled one at the origin in an asked layer, by slot
    for (ColliderId id : ids)
      if (w.enabled(id) && (engine::layer_bit(w.layer(id)) & kMask) && w.position(id) == Vec2(0, 0))
        want.push_back(id.index);
    std::sort(want.begin(), want.end());
    std::array<ColliderId, 16> found{};
    size_t n = w.overlap_sphere({0.1f, 0}, 0.2f, kMask, found, true);
    std::vector<uint32_t> got;
    for (size_t i = 0; i < n; ++i) got.push_back(found[i].index);
    EXPECT_EQ(got, want) << step.what;
    // Each sphere still at the origin is met at distance 4.5, so the tie rule alone picks the
    // winner; the one moved to (9, 9) is off the ray's line.
    std::optional<RayHit> hit = w.raycast({-5, 0}, {1, 0}, 10, kMask, true);
    ASSERT_TRUE(hit) << step.what;
    EXPECT_EQ(hit->collider.index, want.front()) << step.what << ": equal distances go to the lowest slot";
  }
}

// A busy frame after warm-up: probes, rays, controller moves and the trigger step allocate nothing.
TEST(Allocation, QueriesMovesAndTriggerStepsAllocateNothingInSteadyState) {
  PhysicsWorld w;
  for (int i = 0; i < 20; ++i) add_box(w, {i * 1.f, -1}, {i + 1.f, 0});
  std::vector<ColliderId> walkers;
  for (int i = 0; i < 10; ++i) walkers.push_back(add_hero(w, {i * 2.f, 0}));
  std::vector<ColliderId> bullets;
  for (int i = 0; i < 50; ++i) {
    bullets.push_back(w.create({.shape = ColliderShape::sphere(0.1f), .is_trigger = true}, {i * 0.4f, 0.5f}));
  }
  std::array<ColliderId, 2> out{};
  // Odd and even frames move by opposite amounts, so bodies swing about their starting places and
  // the load stays much the same. With a steady drift the number of overlaps could change and make
  // buffers grow during the measured frames.
  auto frame = [&](int f) {
    for (ColliderId id : walkers) w.move_controller(id, {(f % 2 ? 0.05f : -0.05f), -0.01f});
    for (ColliderId id : bullets) w.set_position(id, w.position(id) + Vec2{f % 2 ? 0.3f : -0.3f, 0});
    for (ColliderId id : walkers) probe_ground(w, id, out);
    w.raycast({0, 5}, {1, -0.2f}, 30, kGroundMask);
    w.step_triggers();
  };
  // The warm-up frames let storage that is kept between frames reach its working size. The count
  // is read only after them, and just the difference is checked, so earlier allocations do not
  // matter.
  for (int f = 0; f < 4; ++f) frame(f);
  long before = test_support::allocation_count();
  for (int f = 0; f < 100; ++f) frame(f);
  EXPECT_EQ(test_support::allocation_count() - before, 0);
}

// An id must stop working once its collider is removed, even though the next collider takes the
// same index. The index alone is therefore not enough to identify a collider.
TEST(Ids, StaleIdsAreRefusedAndNeverReachTheReusedSlot) {
  PhysicsWorld w;
  ColliderId old_id = add_box(w, {0, 0}, {1, 1});
  w.set_user_data(old_id, 7);
  w.remove(old_id);
  ColliderId new_id = add_box(w, {5, 5}, {6, 6});
  ASSERT_EQ(new_id.index, old_id.index) << "the slot is reused";
  EXPECT_FALSE(w.is_valid(old_id));
  EXPECT_TRUE(w.is_valid(new_id));
  // Each of these calls would damage the new collider if only the index were looked at. The checks
  // after them show its position, enabled state and user data untouched, and a live count of 1
  // shows that the second remove did not take it away.
  w.set_pose(old_id, {100, 100}, {1, 1});
  w.set_enabled(old_id, false);
  w.set_user_data(old_id, 9);
  w.remove(old_id);
  EXPECT_EQ(w.position(new_id), Vec2(5.5f, 5.5f));
  EXPECT_TRUE(w.enabled(new_id));
  EXPECT_EQ(w.user_data(new_id), 0u);
  EXPECT_EQ(w.live_count(), 1u);
  // Reading through a stale id gives neutral values, an empty rectangle and 0, rather than the new
  // collider's data.
  EXPECT_EQ(w.bounds(old_id).size(), Vec2{});
  EXPECT_EQ(w.user_data(old_id), 0u);
  // Ids that were never handed out are refused too: the default one, and one whose index is far
  // beyond the slots in use.
  EXPECT_FALSE(w.is_valid(ColliderId{}));
  EXPECT_FALSE(w.is_valid(ColliderId{12345, 1}));
}

// The platform's top is level with the hero's feet at y = 0. If the switch outlived the removed
// platform, the new one in the same slot would inherit it and the hero would sink through instead
// of reporting contact below.
TEST(Ids, RemovingAColliderDropsItsPairSwitches) {
  PhysicsWorld w;
  ColliderId hero = add_hero(w, {0, 0});
  ColliderId platform = add_platform(w, {0, -0.1f}, 4);
  w.ignore_collision(hero, platform);
  w.remove(platform);
  ColliderId reborn = add_platform(w, {0, -0.1f}, 4);
  ASSERT_EQ(reborn.index, platform.index);
  EXPECT_FALSE(w.is_collision_ignored(hero, reborn));
  EXPECT_TRUE(w.move_controller(hero, {0, -0.05f}).below);
}

// The platform is a unit-wide box, so width 6 gives a half width of 3 and x runs from 2 - 3 = -1
// to 5. The height is scaled by 1 and stays 0.2.
TEST(Placement, ScaleGrowsShapesAndOffsetsTheirCentre) {
  PhysicsWorld w;
  ColliderId platform = add_platform(w, {2, 3}, 6);
  engine::Rect b = w.bounds(platform);
  EXPECT_EQ(b.min, Vec2(-1, 2.9f));
  EXPECT_EQ(b.max, Vec2(5, 3.1f));
  w.set_pose(platform, {0, 0}, {-2, 1});  // a mirrored object keeps its size
  EXPECT_EQ(w.bounds(platform).size().x, 2);

  // The centre offset is scaled along with the shape: 1 * 2 puts the middle at y = 2, and the
  // height 2 * 2 = 4 then spans 0 to 4. The width keeps its x scale of 1.
  ColliderId cap = w.create({.shape = ColliderShape::capsule(0.5f, 2), .center = {0, 1}}, {0, 0}, {1, 2});
  EXPECT_EQ(w.bounds(cap).min, Vec2(-0.5f, 0));
  EXPECT_EQ(w.bounds(cap).max, Vec2(0.5f, 4));
  // A sphere stays round under uneven scale: {3, 1} turns the diameter of 1 into 3 on both axes.
  ColliderId ball = w.create({.shape = ColliderShape::sphere(0.5f)}, {0, 0}, {3, 1});
  EXPECT_EQ(w.bounds(ball).size(), Vec2(3, 3));
}

// A point outside the box is clamped on each axis, so (5, 5) becomes the corner (2, 1). For the
// ball the answer lies on the line to its centre, one radius up from (10, 0).
TEST(Placement, ClosestPointOnShapes) {
  PhysicsWorld w;
  ColliderId box = add_box(w, {0, 0}, {2, 1});
  ColliderId ball = w.create({.shape = ColliderShape::sphere(1)}, {10, 0});
  EXPECT_EQ(w.closest_point(box, {5, 5}), Vec2(2, 1));
  EXPECT_EQ(w.closest_point(box, {1, 0.5f}), Vec2(1, 0.5f)) << "inside stays put";
  Vec2 q = w.closest_point(ball, {10, 4});
  EXPECT_NEAR(q.x, 10, 1e-6f);
  EXPECT_NEAR(q.y, 1, 1e-6f);
}

// A pose is taken whole or not at all: the second call has a finite position, but its infinite
// scale must keep that position from being applied. An out-of-range layer is handled differently,
// as the collider is still made and goes on layer 0.
TEST(Placement, BadNumbersAreLoggedAndIgnored) {
  PhysicsWorld w;
  engine::LogCapture log;
  ColliderId box = add_box(w, {0, 0}, {1, 1});
  w.set_pose(box, {std::nanf(""), 0}, {1, 1});
  w.set_pose(box, {0, 0}, {INFINITY, 1});
  EXPECT_EQ(w.position(box), Vec2(0.5f, 0.5f));
  ColliderId odd = w.create({.layer = 40});
  EXPECT_EQ(w.layer(odd), 0);
  EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "Physics: non-finite pose ignored"));
  EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "Physics: layer 40 out of range, using 0"));
}

// Interning a name twice gives the same id, so tags can be compared as ids. Asking about an
// unknown name must not add it, which is why find_tag still finds no IceGround after has_tag has
// asked for it.
TEST(Tags, InternedOnceAndComparedByName) {
  PhysicsWorld w;
  engine::TagId ground = w.intern_tag("Ground");
  EXPECT_EQ(w.intern_tag("Ground"), ground);
  EXPECT_NE(w.intern_tag("IcePlatform"), ground);
  EXPECT_EQ(w.intern_tag(""), engine::kUntagged);
  EXPECT_EQ(w.tag_name(ground), "Ground");
  ColliderId box = w.create({.tag = ground});
  EXPECT_TRUE(w.has_tag(box, "Ground"));
  EXPECT_FALSE(w.has_tag(box, "IceGround"));
  EXPECT_FALSE(w.find_tag("IceGround"));
  ColliderId plain = w.create({});
  // The empty name interns to kUntagged, yet it does not count as a tag that a plain collider has.
  EXPECT_FALSE(w.has_tag(plain, ""));
}

}  // namespace
}  // namespace physics_test
