/*
 * Drives a small world tick by tick and checks when component hooks run, what destruction takes
 * with it, and what survives. Test components append to one global log as their hooks fire, and
 * most tests compare that log with an expected sequence or count entries in it. The fixture
 * supplies the world and the calls that advance it; ending a tick is also called alone, to
 * separate a request to destroy from its effect. The last tests leave the log aside and check
 * references, parented transforms and scene loading.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "engine_fixture.hpp"

namespace {

using engine::Component;
using engine::Object;

std::vector<std::string> g_calls;

struct Recorder : Component {
  std::string id;
  explicit Recorder(std::string name) : id(std::move(name)) {}
  void awake() override { g_calls.push_back(id + ".awake"); }
  void on_enable() override { g_calls.push_back(id + ".on_enable"); }
  void start() override { g_calls.push_back(id + ".start"); }
  void update() override { g_calls.push_back(id + ".update"); }
  void late_update() override { g_calls.push_back(id + ".late_update"); }
  void on_disable() override { g_calls.push_back(id + ".on_disable"); }
  void on_destroy() override { g_calls.push_back(id + ".on_destroy"); }
};

class WorldTest : public EngineTest {
 protected:
  // The log is global and outlives each test, so it is emptied here; otherwise the exact
  // comparisons would see the calls of an earlier test.
  void SetUp() override {
    EngineTest::SetUp();
    g_calls.clear();
  }
};

TEST_F(WorldTest, HooksRunInTheirOrderAndDestroyWaitsForTheEndOfTheTick) {
  Object* o = world.create("a");
  o->add_component<Recorder>("r");
  // Awake and on_enable run inside add_component itself, before any tick. Start is held back until
  // the first tick, where it comes ahead of update.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.awake", "r.on_enable"}));
  tick();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.awake", "r.on_enable", "r.start", "r.update", "r.late_update"}));
  g_calls.clear();

  engine::ObjectRef ref(o);
  world.destroy(o);
  EXPECT_FALSE(ref) << "a destroyed object reads as null at once";
  EXPECT_TRUE(g_calls.empty()) << "hooks wait for the end of the tick";
  world.end_tick();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.on_disable", "r.on_destroy"}));
}

// Destroy hooks that destroy more, now or at the end of the tick, take everything with them in
// the same end of tick, each hook once.
struct Chain : Component {
  // Raw pointers, followed only when the hook runs, so each target must still exist at that
  // moment. The two lists differ in the call they use: destroy_immediate or the deferred destroy.
  std::vector<Object*> next_now, next_later;
  std::string id;
  explicit Chain(std::string name) : id(std::move(name)) {}
  void on_destroy() override {
    g_calls.push_back(id);
    for (Object* o : next_now) object().world().destroy_immediate(o);
    for (Object* o : next_later) object().world().destroy(o);
  }
};

TEST_F(WorldTest, DestroyHooksThatDestroyMoreFinishInTheSameEndOfTick) {
  std::vector<Object*> objects;
  std::vector<Chain*> chains;
  for (const char* name : {"a", "b", "c", "d", "e"}) {
    objects.push_back(world.create(name));
    chains.push_back(objects.back()->add_component<Chain>(name));
  }
  // The chain runs a, then c at once, then e deferred, then b at once. Only a is destroyed from
  // outside, so e and b go in this end of tick only if it also takes up requests made while it is
  // running.
  chains[0]->next_now = {objects[2]};
  chains[2]->next_later = {objects[4]};
  chains[4]->next_now = {objects[1]};
  engine::ObjectRef d(objects[3]);
  world.destroy(objects[0]);
  world.end_tick();
  // Sorting leaves the order of the hooks open and checks only who was destroyed and how often. A
  // hook run twice would still show as an extra entry.
  std::sort(g_calls.begin(), g_calls.end());
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a", "b", "c", "e"}));
  EXPECT_TRUE(d) << "the one nobody destroyed lives on";
  EXPECT_EQ(world.object_count(), 1u);
}

TEST_F(WorldTest, ObjectCreatedDuringUpdateStartsOnTheNextTick) {
  struct Spawner : Component {
    bool done = false;
    void update() override {
      if (done) return;
      done = true;
      world_created = engine::create_object("child");
      world_created->add_component<Recorder>("c");
    }
    Object* world_created = nullptr;
  };
  world.create("spawner")->add_component<Spawner>();
  tick();
  // The child's awake and on_enable ran inside the spawner's update, but the rest of that tick
  // passed it by: no start, and no update or late_update either.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"c.awake", "c.on_enable"}));
  tick();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"c.awake", "c.on_enable", "c.start", "c.update", "c.late_update"}));
}

// An object gone before its first tick leaves nothing for the start pass to reach: neither one
// destroyed at once after creation, nor one a starting neighbour destroys in the same batch.
TEST_F(WorldTest, ObjectsDestroyedBeforeTheirStartAreNeverStarted) {
  Object* early = world.create("early");
  early->add_component<Recorder>("e");
  world.destroy_immediate(early);

  struct Killer : Component {
    Object* victim = nullptr;
    void start() override { object().world().destroy_immediate(victim); }
  };
  // The killer starts first in the batch and frees the victim, whose start is still queued.
  Object* killer = world.create("killer");
  // Added before the victim gets its recorder, which puts this start ahead of the victim's in the
  // queue.
  auto* k = killer->add_component<Killer>();
  k->victim = world.create("victim");
  k->victim->add_component<Recorder>("v");
  // Drops the awake and enable calls made during set-up, so the log holds only what the tick
  // itself does.
  g_calls.clear();
  tick();
  for (const std::string& call : g_calls) EXPECT_EQ(call.find(".start"), std::string::npos) << call;
  // Proves the victim was really destroyed during the tick. Without this, the check above would
  // also pass if no start had run at all.
  EXPECT_NE(std::find(g_calls.begin(), g_calls.end(), "v.on_destroy"), g_calls.end());
}

// A component made and destroyed before its first start (an enemy's health bar in a room that
// is left at once, a start that removes its neighbour) never starts and is never touched again
// once freed; the others still start.
TEST_F(WorldTest, AComponentDestroyedBeforeItsStartNeverStarts) {
  struct Spawner : Component {
    int ticks = 0;
    void update() override {
      // Acts on the first of the three ticks only, so each name is created once and the counts
      // below can be exact.
      if (++ticks != 1) return;
      Object* gone = engine::create_object("gone");
      gone->add_component<Recorder>("gone");
      object().world().destroy(gone);
      Object* part = engine::create_object("part");
      part->add_component<Recorder>("kept");
      // Only the second recorder is destroyed. Its object and the recorder named "kept" stay,
      // which tests that removing one waiting component does not cost its neighbour its start.
      object().world().destroy(part->add_component<Recorder>("part"));
    }
  };
  struct Remover : Component {
    Object* victim = nullptr;
    void start() override { object().world().destroy_immediate(victim); }
  };
  world.create("spawner")->add_component<Spawner>();
  Object* first = world.create("first");
  Object* victim = world.create("victim");
  // The remover is attached before the victim's recorder, so its start comes first and frees a
  // component whose own start is still waiting.
  first->add_component<Remover>()->victim = victim;
  victim->add_component<Recorder>("victim");
  tick();
  tick();
  tick();
  for (const char* never : {"gone.start", "part.start", "victim.start"})
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), never), 0) << never;
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "kept.start"), 1);
  // A component that was awake gets its destroy hook even though it never started.
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "gone.on_destroy"), 1);
}

TEST_F(WorldTest, InactiveObjectsRunNoHooksAndAwakeOnActivation) {
  Object* parent = world.create("parent");
  Object* child = world.create("child", &parent->transform());
  // Switched off before the component is added, so even awake has to wait for activation.
  parent->set_active(false);
  child->add_component<Recorder>("c");
  tick();
  EXPECT_TRUE(g_calls.empty());
  parent->set_active(true);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"c.awake", "c.on_enable"}));
  parent->set_active(false);
  EXPECT_EQ(g_calls.back(), "c.on_disable");
  // Switching the parent off changes what the child inherits, not the child's own flag; that is
  // why the child came back with its parent above.
  EXPECT_FALSE(child->active_in_hierarchy());
  EXPECT_TRUE(child->active_self());
}

TEST_F(WorldTest, DestroyingAParentTakesItsChildren) {
  Object* parent = world.create("parent");
  Object* child = world.create("child", &parent->transform());
  engine::ObjectRef child_ref(child);
  world.destroy(parent);
  world.end_tick();
  EXPECT_FALSE(child_ref);
  EXPECT_EQ(world.object_count(), 0u);
}

TEST_F(WorldTest, ComponentRefsGoNullWithTheComponentAndNeverComeBack) {
  Object* o = world.create("a");
  auto* r = o->add_component<Recorder>("r");
  engine::Ref<Recorder> ref(r);
  EXPECT_EQ(ref.get(), r);
  world.destroy(r);
  world.end_tick();
  EXPECT_FALSE(ref);
  EXPECT_NE(o->get_component<Recorder>(), r);
  // A new object may reuse the slot; the old handle must not see it.
  world.destroy(o);
  world.end_tick();
  engine::ObjectRef stale(nullptr);
  Object* again = world.create("b");
  EXPECT_FALSE(ref);
  EXPECT_TRUE(engine::ObjectRef(again));
}

TEST_F(WorldTest, TransformsComposeWithParents) {
  Object* parent = world.create("parent");
  parent->transform().set_position({10, 0, 0});
  parent->transform().set_local_rotation_z(90);
  parent->transform().set_local_scale({2, 2, 1});
  Object* child = world.create("child", &parent->transform());
  child->transform().set_local_position({1, 0, 0});
  engine::Vec3 p = child->transform().position();
  // Scale, then turn, then move: the local point (1, 0) doubles to (2, 0), a quarter turn makes it
  // (0, 2), and the parent's position brings it to (10, 2).
  EXPECT_NEAR(p.x, 10, 1e-5);
  EXPECT_NEAR(p.y, 2, 1e-5);
  // Setting a world position must undo the parent's placement. Here the local position has to
  // become (0, 5): doubled to (0, 10), turned to (-10, 0), then moved by 10 to the origin.
  child->transform().set_position({0, 0, 0});
  EXPECT_NEAR(child->transform().position().x, 0, 1e-5);
  EXPECT_NEAR(child->transform().position().y, 0, 1e-5);
  // Without a second argument the world placement is kept, so the child takes over the parent's
  // scale of 2 as it becomes a root.
  child->transform().set_parent(nullptr);
  EXPECT_NEAR(child->transform().position().x, 0, 1e-5);
  EXPECT_NEAR(child->transform().lossy_scale().x, 2, 1e-5);
}

TEST_F(WorldTest, SceneLoadKeepsSurvivorsAndDropsTheRest) {
  int built = 0;
  engine::SceneManager::register_scene(0, "menu", [&] {
    world.create("menu_thing");
    ++built;
  });
  engine::SceneManager::register_scene(1, "run", [&] {
    world.create("run_thing");
    ++built;
  });
  // Loaded before the other objects are made, so they belong to the time of scene 0 and the next
  // load has to decide about each of them.
  engine::SceneManager::load_scene_now(0);
  Object* keeper = world.create("keeper");
  Object* keeper_child = world.create("keeper_child", &keeper->transform());
  engine::dont_destroy_on_load(keeper_child);  // marks the root
  world.create("scene_thing");

  auto op = engine::SceneManager::load_scene_async(1);
  tick();
  EXPECT_FALSE(op->is_done()) << "an asynchronous load completes on a later tick";
  // Until the load completes the old scene stays whole, so nothing may vanish during the wait.
  EXPECT_NE(world.find("scene_thing"), nullptr);
  ticks(2);
  ASSERT_TRUE(op->is_done());
  EXPECT_EQ(op->progress(), 1.f);
  EXPECT_EQ(world.find("scene_thing"), nullptr);
  EXPECT_EQ(world.find("menu_thing"), nullptr);
  EXPECT_NE(world.find("keeper"), nullptr);
  EXPECT_NE(world.find("keeper_child"), nullptr);
  EXPECT_NE(world.find("run_thing"), nullptr);
  EXPECT_EQ(engine::SceneManager::active_scene(), 1);
  // One run of each builder: the asynchronous load must not build its scene twice.
  EXPECT_EQ(built, 2);
}

}  // namespace
