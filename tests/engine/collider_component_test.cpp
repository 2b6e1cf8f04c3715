// Collider components on objects, driven by the real frame loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/physics/components/collider.hpp"
#include "engine/physics/components/physics.hpp"
#include "engine/platform/engine.hpp"

namespace {

using namespace engine;

// Records trigger callbacks as text so a test can compare their order. The callbacks use `log`
// unchecked, so it must be set before the first tick that can report an overlap.
struct TriggerLog : Component {
  std::vector<std::string>* log = nullptr;
  void on_trigger_enter(Collider& other) override { log->push_back("enter " + other.object().name); }
  void on_trigger_stay(Collider& other) override { log->push_back("stay " + other.object().name); }
  void on_trigger_exit(Collider& other) override { log->push_back("exit " + other.object().name); }
};

class ColliderComponentTest : public ::testing::Test {
 protected:
  ColliderComponentTest() : eng(make_config()) { eng.start(); }
  static EngineConfig make_config() {
    EngineConfig c;
    c.headless = true;
    return c;
  }
  // The box is centred on `at` and `size` is its full extent: a box at y = 2 with height 0.3 has
  // its top at 2.15. Layer and position are set before the collider is added.
  Object* box(const char* name, Vec2 at, Vec2 size, int layer) {
    Object* o = create_object(name);
    o->layer = layer;
    o->transform().set_position({at.x, at.y, 0});
    o->add_component<BoxCollider>(size);
    return o;
  }
  Engine eng;
};

TEST_F(ColliderComponentTest, TriggersReachTheComponentsOfBothObjectsAfterMovement) {
  std::vector<std::string> zone_log, ball_log;
  Object* zone = box("zone", {0, 0}, {2, 2}, 0);
  zone->get_component<BoxCollider>()->set_trigger(true);
  zone->add_component<TriggerLog>()->log = &zone_log;
  Object* ball = create_object("ball");
  ball->transform().set_position({5, 0, 0});
  ball->add_component<SphereCollider>(0.25f);
  ball->add_component<TriggerLog>()->log = &ball_log;

  // The ball's left edge is at 5 - 0.25 = 4.75 and the zone ends at x = 1, so this tick must
  // report nothing.
  eng.tick();
  EXPECT_TRUE(zone_log.empty());
  ball->transform().set_position({0.5f, 0, 0});  // moved by game code during the tick
  eng.tick();
  // Nothing moves before this second tick, so the continuing overlap is reported as a stay and not
  // as another enter.
  eng.tick();
  ball->transform().set_position({5, 0, 0});
  eng.tick();
  EXPECT_EQ(zone_log, (std::vector<std::string>{"enter ball", "stay ball", "exit ball"}));
  EXPECT_EQ(ball_log, (std::vector<std::string>{"enter zone", "stay zone", "exit zone"}));
}

TEST_F(ColliderComponentTest, ControllerLandsOnAPlatformAndFallsThroughWhenThePairIsSwitchedOff) {
  Object* platform = box("platform", {0, 2}, {4, 0.3f}, kLayerPlatform);
  box("floor", {0, -0.5f}, {20, 1}, kLayerGround);
  Object* hero = create_object("hero");
  hero->layer = kLayerPlayer;
  hero->transform().set_position({0, 4, 0});
  auto* controller = hero->add_component<CharacterController>(0.3f, 1.2f);
  eng.tick();
  // Sixty moves of 0.1 offer 6 units of fall, while the platform top is only 4 - 2.15 = 1.85
  // below, so most of them push against the surface. No tick runs in between: move() itself has to
  // resolve the contact and update the transform.
  for (int i = 0; i < 60; ++i) controller->move({0, -0.1f, 0});
  EXPECT_NEAR(hero->transform().position().y, 2.15f, 0.02f) << "stands on the platform top";
  EXPECT_TRUE(controller->is_grounded());

  // Only this pair is switched off. The floor still stops the controller, with its top at -0.5 +
  // 0.5 = 0, and the change has to work without a tick.
  Physics::ignore_collision(platform->get_component<Collider>(), controller, true);
  for (int i = 0; i < 60; ++i) controller->move({0, -0.1f, 0});
  EXPECT_NEAR(hero->transform().position().y, 0.0f, 0.02f) << "fell through onto the floor";

  Physics::ignore_collision(platform->get_component<Collider>(), controller, false);
  // The hero is now below the platform, so it must be lifted above it again before a landing can
  // show that the pair collides.
  hero->transform().set_position({0, 4, 0});
  for (int i = 0; i < 60; ++i) controller->move({0, -0.1f, 0});
  EXPECT_NEAR(hero->transform().position().y, 2.15f, 0.02f) << "solid again once switched back on";
}

TEST_F(ColliderComponentTest, QueriesFilterByLayerAndDisabledObjectsDropOut) {
  Object* ground = box("ground", {0, 0}, {4, 1}, kLayerGround);
  box("enemy_block", {0, 3}, {1, 1}, kLayerEnemy);
  eng.tick();
  // The ray starts at y = 5 and crosses the enemy block, which spans 2.5 to 3.5, before it reaches
  // the ground. Only the layer mask lets it pass through to the ground's top at 0.5.
  auto hit = Physics::raycast({0, 5, 0}, {0, -1, 0}, 10, layer_bit(kLayerGround));
  ASSERT_TRUE(hit);
  EXPECT_EQ(&hit->collider->object(), ground);
  EXPECT_NEAR(hit->point.y, 0.5f, 1e-4);

  Collider* found[2] = {};
  // The sphere's lowest point is 0.6 - 0.15 = 0.45, just under the ground's top at 0.5, so it
  // overlaps by a small margin.
  EXPECT_EQ(Physics::overlap_sphere({0, 0.6f, 0}, 0.15f, found, layer_bit(kLayerGround)), 1u);
  // No tick follows, so the queries below require deactivation to take the collider out at once.
  ground->set_active(false);
  EXPECT_EQ(Physics::overlap_sphere({0, 0.6f, 0}, 0.15f, found, layer_bit(kLayerGround)), 0u);
  EXPECT_FALSE(Physics::raycast({0, 5, 0}, {0, -1, 0}, 10, layer_bit(kLayerGround)));
}

// Colliders are copied into the physics world only when something that places them changed; each
// way of moving one must still reach it by the next tick.
TEST_F(ColliderComponentTest, EveryWayOfMovingAColliderReachesThePhysicsWorld) {
  Object* parent = create_object("rig");
  Object* child = create_object("hand", &parent->transform());
  child->transform().set_local_position({1, 0, 0});
  child->add_component<BoxCollider>(Vec2{1, 1});
  // Stays still throughout as a control, to show that copying one moved collider does not disturb
  // another.
  Object* other = box("other", {5, 0}, {1, 1}, kLayerGround);
  eng.tick();
  Collider* hand = child->get_component<Collider>();
  auto centre_x = [](Collider* c) { return c->bounds().center().x; };
  struct Move {
    const char* name;
    std::function<void()> apply;
    float expected_x;
  };
  // The cases build on each other, so their order matters. The child starts at local x = 1. Moving
  // it gives 2, and a parent at 10 gives 10 + 2 = 12. Turning the parent by 180 degrees gives 10 -
  // 2 = 8, and doubling its scale gives 10 - 4 = 6. Detaching keeps 6, after which a position of
  // -3 is already a world position.
  std::vector<Move> moves = {
      {"own position",
       [&] {
         child->transform().set_local_position({2, 0, 0});
       },
       2},
      {"parent's position",
       [&] {
         parent->transform().set_position({10, 0, 0});
       },
       12},
      {"parent's rotation", [&] { parent->transform().set_rotation_z(180); }, 8},
      {"parent's scale",
       [&] {
         parent->transform().set_local_scale({2, 2, 1});
       },
       6},
      {"re-parented keeping its place", [&] { child->transform().set_parent(nullptr, true); }, 6},
      {"moved once free",
       [&] {
         child->transform().set_position({-3, 0, 0});
       },
       -3},
  };
  for (const Move& m : moves) {
    m.apply();
    // One tick per case, so a change that goes unnoticed shows up under its own name and is not
    // hidden by the next one.
    eng.tick();
    EXPECT_NEAR(centre_x(hand), m.expected_x, 1e-4) << m.name;
  }
  // A layer change alone is copied too.
  child->layer = kLayerEnemy;
  eng.tick();
  // Asks the physics world by id rather than reading the object, whose layer field would be right
  // even if nothing had been copied.
  EXPECT_EQ(Physics::world().layer(hand->id()), kLayerEnemy);
  // Something that did not move keeps its place, whatever else moved around it.
  EXPECT_NEAR(centre_x(other->get_component<Collider>()), 5, 1e-4);
}

TEST_F(ColliderComponentTest, DestroyingCollidersAnywhereLeavesTheOthersFindable) {
  std::vector<Object*> blocks;
  for (int i = 0; i < 8; ++i) blocks.push_back(box("block", {i * 2.f, 0}, {1, 1}, kLayerGround));
  eng.tick();
  // Removes one from the middle, then the first and the last created, to cover each kind of
  // position in the collection. The matching entries of `blocks` must not be followed after the
  // tick, so the loop below lists only the survivors.
  for (int i : {3, 0, 7}) destroy(blocks[static_cast<size_t>(i)]);
  eng.tick();
  std::vector<Collider*> alive;
  for (Collider* c : Collider::all()) alive.push_back(c);
  ASSERT_EQ(alive.size(), 5u);
  for (int i : {1, 2, 4, 5, 6}) {
    Collider* c = blocks[static_cast<size_t>(i)]->get_component<Collider>();
    EXPECT_NE(std::find(alive.begin(), alive.end(), c), alive.end()) << i;
    // The id lookup is checked apart from the list, since a removal could leave one right and the
    // other pointing at the wrong collider.
    EXPECT_EQ(Collider::from_id(c->id()), c) << i;
  }
  // all() is not relied on for order. Blocks were created from left to right, so sorting by
  // registration must give rising x, which shows that removals left the survivors' registration
  // order intact.
  std::sort(alive.begin(), alive.end(), [](Collider* a, Collider* b) { return a->registration() < b->registration(); });
  for (size_t k = 1; k < alive.size(); ++k)
    EXPECT_LT(alive[k - 1]->object().transform().position().x, alive[k]->object().transform().position().x);
}

}  // namespace
