// A room's colliders are made while it is built; from then on pooled shots, effects and enemies
// only switch theirs off and on. However many switch on at once, even more than were ever on
// together before, the physics step and its queries then allocate nothing.
#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/physics_world.hpp"
#include "tests/support/allocation_counter.hpp"

namespace {

using engine::ColliderDesc;
using engine::ColliderId;
using engine::ColliderShape;
using engine::PhysicsWorld;

TEST(PhysicsSteady, CollidersSwitchedOnAfterTheRoomIsBuiltAllocateNothing) {
  struct Case {
    const char* name;
    bool trigger;
    int count;
  } cases[] = {
      {"a few shots", true, 40},
      {"more shots than the slots made room for up front", true, 3 * static_cast<int>(PhysicsWorld::kSlotsReserved)},
      {"solid bodies", false, 600},
  };
  for (const Case& c : cases) {
    PhysicsWorld world;
    std::vector<ColliderId> ids;
    // Apart along x, so that no two overlap: only the step's own lists are at stake.
    for (int i = 0; i < c.count; ++i)
      ids.push_back(
          world.create(ColliderDesc{.shape = ColliderShape::sphere(0.4f), .is_trigger = c.trigger, .enabled = i < 4},
                       {2.f * static_cast<float>(i), 0}));
    for (int i = 0; i < 3; ++i) world.step_triggers();
    long before = test_support::allocation_count();
    for (ColliderId id : ids) world.set_enabled(id, true);
    world.step_triggers();
    bool hit = world.raycast({-5, 0}, {1, 0}, 1e4f, engine::kAllLayers, true).has_value();
    EXPECT_EQ(test_support::allocation_count() - before, 0) << c.name;
    EXPECT_TRUE(hit) << c.name << ": the switched-on colliders are really there";
  }
}

}  // namespace
