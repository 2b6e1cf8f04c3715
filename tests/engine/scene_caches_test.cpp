// What the scene keeps between reads: world placements, whether an object is active in its
// hierarchy, and which component types a component is. Each test changes the scene after a read
// has filled what is kept and checks the next read against the answer worked out from the local
// values alone.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine_fixture.hpp"

namespace {

using engine::Object;
using engine::Transform;
using engine::Vec3;

class SceneCachesTest : public EngineTest {};

// A chain top → mid → leaf beside a spare root, all placed off the origin, turned and scaled, so
// that every part of the placement takes part.
struct Chain {
  Object* top;
  Object* mid;
  Object* leaf;
  Object* spare;
};

Chain make_chain(engine::World& world) {
  Chain c{world.create("top"), nullptr, nullptr, world.create("spare")};
  c.mid = world.create("mid", &c.top->transform());
  c.leaf = world.create("leaf", &c.mid->transform());
  c.top->transform().set_local_position({3, 1, 0});
  c.top->transform().set_local_rotation_z(30);
  c.top->transform().set_local_scale({2, 2, 1});
  c.mid->transform().set_local_position({1, -2, 0});
  c.mid->transform().set_local_rotation_z(-45);
  c.leaf->transform().set_local_position({0.5f, 0.25f, 0});
  c.leaf->transform().set_local_scale({1, 3, 1});
  c.spare->transform().set_local_position({-7, 4, 0});
  c.spare->transform().set_local_rotation_z(90);
  return c;
}

// The world placement from the local values up the parent chain, read fresh.
struct Placement {
  Vec3 position;
  float rotation;
  Vec3 scale;
};

Placement from_locals(const Transform& t) {
  std::vector<const Transform*> chain;  // root first
  for (const Transform* a = &t; a; a = a->parent()) chain.insert(chain.begin(), a);
  Placement p{t.local_position(), 0, {1, 1, 1}};
  for (size_t i = 0; i < chain.size(); ++i) {
    p.rotation = i == 0 ? chain[i]->local_rotation_z() : p.rotation + chain[i]->local_rotation_z();
    p.scale = i == 0 ? chain[i]->local_scale() : engine::scale(p.scale, chain[i]->local_scale());
  }
  // A parent maps its child's point through every placement above it (leaf upwards).
  if (t.parent()) p.position = t.parent()->transform_point(t.local_position());
  return p;
}

void expect_placement_fresh(const Transform& t, const std::string& what) {
  Placement want = from_locals(t);
  SCOPED_TRACE(what + ", " + t.object().name);
  EXPECT_EQ(t.position(), want.position);
  EXPECT_EQ(t.rotation_z(), want.rotation);
  EXPECT_EQ(t.lossy_scale(), want.scale);
}

TEST_F(SceneCachesTest, WorldPlacementsFollowEveryChangeAboveThem) {
  struct Case {
    const char* what;
    std::function<void(Chain&)> change;
  } cases[] = {
      {"top moved",
       [](Chain& c) {
         c.top->transform().set_local_position({-5, 2, 0});
       }},
      {"top placed in the world",
       [](Chain& c) {
         c.top->transform().set_position({8, 8, 0});
       }},
      {"top turned", [](Chain& c) { c.top->transform().set_local_rotation_z(120); }},
      {"top turned by", [](Chain& c) { c.top->transform().rotate_z(15); }},
      {"top scaled",
       [](Chain& c) {
         c.top->transform().set_local_scale({0.5f, 4, 1});
       }},
      {"mid moved",
       [](Chain& c) {
         c.mid->transform().set_local_position({2, 2, 0});
       }},
      {"mid turned in the world", [](Chain& c) { c.mid->transform().set_rotation_z(10); }},
      {"leaf placed in the world",
       [](Chain& c) {
         c.leaf->transform().set_position({1, 1, 0});
       }},
      {"mid moved under the spare, keeping its place",
       [](Chain& c) { c.mid->transform().set_parent(&c.spare->transform(), true); }},
      {"mid moved under the spare as it was",
       [](Chain& c) { c.mid->transform().set_parent(&c.spare->transform(), false); }},
      {"mid made a root", [](Chain& c) { c.mid->transform().set_parent(nullptr, false); }},
      {"leaf moved under the spare", [](Chain& c) { c.leaf->transform().set_parent(&c.spare->transform(), false); }},
      {"top made a child of the spare", [](Chain& c) { c.top->transform().set_parent(&c.spare->transform(), false); }},
      {"the spare moved after top went under it",
       [](Chain& c) {
         c.top->transform().set_parent(&c.spare->transform(), false);
         c.leaf->transform().position();
         c.spare->transform().set_local_position({0, 9, 0});
       }},
  };
  for (const Case& k : cases) {
    Chain c = make_chain(world);
    for (Object* o : {c.top, c.mid, c.leaf, c.spare}) expect_placement_fresh(o->transform(), "before");
    k.change(c);
    for (Object* o : {c.top, c.mid, c.leaf, c.spare}) expect_placement_fresh(o->transform(), k.what);
    world.clear();
  }
}

TEST_F(SceneCachesTest, ActiveInHierarchyFollowsEveryChangeAboveIt) {
  auto fresh = [](const Object& o) {
    for (const Transform* t = &o.transform(); t; t = t->parent())
      if (!t->object().active_self()) return false;
    return true;
  };
  struct Case {
    const char* what;
    std::function<void(Chain&)> change;
  } cases[] = {
      {"top off", [](Chain& c) { c.top->set_active(false); }},
      {"top off and on",
       [](Chain& c) {
         c.top->set_active(false);
         c.top->set_active(true);
       }},
      {"mid off, then top off and on",
       [](Chain& c) {
         c.mid->set_active(false);
         c.top->set_active(false);
         c.top->set_active(true);
       }},
      {"mid moved under a switched-off root",
       [](Chain& c) {
         c.spare->set_active(false);
         c.mid->transform().set_parent(&c.spare->transform());
       }},
      {"leaf taken out of a switched-off chain",
       [](Chain& c) {
         c.top->set_active(false);
         c.leaf->transform().set_parent(nullptr);
       }},
      {"mid moved from a switched-off top to a root switched off and on",
       [](Chain& c) {
         c.top->set_active(false);
         c.mid->transform().set_parent(&c.spare->transform());
         c.spare->set_active(false);
         c.spare->set_active(true);
       }},
  };
  for (const Case& k : cases) {
    Chain c = make_chain(world);
    k.change(c);
    for (Object* o : {c.top, c.mid, c.leaf, c.spare}) {
      SCOPED_TRACE(std::string(k.what) + ", " + o->name);
      EXPECT_EQ(o->active_in_hierarchy(), fresh(*o));
    }
    world.clear();
  }
}

// A component on a child under a switched-off parent wakes when the parent comes on, which it
// does only if the child's kept activity was brought up to date first.
struct Waker : engine::Component {
  int enables = 0;
  void on_enable() override { ++enables; }
};

TEST_F(SceneCachesTest, HooksOfAnActivatedSubtreeSeeItActive) {
  struct Peeker : engine::Component {
    Object* watched = nullptr;
    bool saw_active = false;
    void on_enable() override { saw_active = watched->active_in_hierarchy(); }
  };
  Object* top = world.create("top");
  Object* a = world.create("a", &top->transform());
  Object* b = world.create("b", &top->transform());
  top->set_active(false);
  auto* peek = a->add_component<Peeker>();
  peek->watched = b;  // a's hook runs before b is reached in the walk
  auto* waker = b->add_component<Waker>();
  top->set_active(true);
  EXPECT_TRUE(peek->saw_active) << "a sibling later in the walk is already active for the hooks";
  EXPECT_EQ(waker->enables, 1);
}

// Component lookups by type: a type finds its own kind and every kind derived from it, and the
// answer kept for one kind never stands for another.
struct Shape : engine::Component {};
struct Circle : Shape {};
struct Square : Shape {};
struct Label : engine::Component {};
struct Hurtable {  // an interface beside Component
  virtual ~Hurtable() = default;
  virtual int hurt() { return 1; }
};
struct Crate : engine::Component, Hurtable {
  int hurt() override { return 7; }
};

TEST_F(SceneCachesTest, ComponentLookupsFindEachKindByEveryTypeItIs) {
  Object* o = world.create("o");
  EXPECT_EQ(o->get_component<Shape>(), nullptr);
  auto* label = o->add_component<Label>();
  EXPECT_EQ(o->get_component<Shape>(), nullptr) << "a label is no shape";
  auto* circle = o->add_component<Circle>();
  EXPECT_EQ(o->get_component<Shape>(), circle) << "found through its base";
  EXPECT_EQ(o->get_component<Circle>(), circle);
  EXPECT_EQ(o->get_component<Square>(), nullptr);
  EXPECT_EQ(o->get_component<Label>(), label);
  EXPECT_EQ(o->get_component<engine::Component>(), label);

  auto* crate = o->add_component<Crate>();
  Hurtable* h = o->get_component<Hurtable>();
  ASSERT_NE(h, nullptr) << "found through an interface beside Component";
  EXPECT_EQ(h->hurt(), 7);
  EXPECT_EQ(dynamic_cast<Crate*>(h), crate);

  world.destroy(circle);
  EXPECT_EQ(o->get_component<Shape>(), nullptr) << "a destroyed component is not found, even before the tick ends";
  world.end_tick();
  EXPECT_EQ(o->get_component<Circle>(), nullptr);
  auto* square = o->add_component<Square>();
  EXPECT_EQ(o->get_component<Shape>(), square) << "another kind of the same base";
  EXPECT_EQ(o->get_component<Circle>(), nullptr) << "the answer for squares is not the one for circles";

  Object* child = world.create("child", &o->transform());
  auto* deep = child->add_component<Circle>();
  EXPECT_EQ(o->get_component_in_children<Circle>(), deep);
  EXPECT_EQ(child->get_component_in_parent<Label>(), label);
}

TEST_F(SceneCachesTest, ForEachComponentVisitsEveryKindOfTheTypeThatIsOn) {
  Object* a = world.create("a");
  Object* b = world.create("b");
  Object* off = world.create("off");
  a->add_component<Circle>();
  a->add_component<Label>();
  auto* sq = b->add_component<Square>();
  auto* disabled = b->add_component<Circle>();
  disabled->set_enabled(false);
  off->add_component<Square>();
  off->set_active(false);
  auto count = [&] {
    int n = 0;
    world.for_each_component<Shape>([&](Shape&) { ++n; });
    return n;
  };
  EXPECT_EQ(count(), 2) << "a's circle and b's square";
  off->set_active(true);
  EXPECT_EQ(count(), 3);
  world.destroy(sq);
  EXPECT_EQ(count(), 2);
  disabled->set_enabled(true);
  EXPECT_EQ(count(), 3);
  EXPECT_EQ(world.find_component<Square>(), off->get_component<Square>());
}

// A final type is read from its own list: it must give what a walk over every active object gives,
// in the same order, through objects switched off and on, components disabled, destroyed and
// added to objects made earlier, and switches made by the walk itself.
struct Beacon final : engine::Component {
  std::function<void()> when_seen;
};

TEST_F(SceneCachesTest, AFinalTypeIsFoundInTickOrderAsAWalkFindsIt) {
  std::vector<Object*> objects;
  for (int i = 0; i < 6; ++i) objects.push_back(world.create("b" + std::to_string(i)));
  Object* child = world.create("child", &objects[1]->transform());
  for (Object* o : {objects[3], objects[0], child, objects[4], objects[5]}) o->add_component<Beacon>();
  objects[5]->add_component<Label>();
  auto* second = objects[0]->add_component<Beacon>();  // after the others, on the first object
  auto by_walk = [&] {
    std::vector<Beacon*> out;
    world.for_each_object([&](Object& o) {
      if (!o.active_in_hierarchy()) return;
      for (const auto& c : o.components())
        if (auto* b = dynamic_cast<Beacon*>(c.get()); b && !b->is_destroyed() && b->enabled()) out.push_back(b);
    });
    return out;
  };
  auto by_list = [&] {
    std::vector<Beacon*> out;
    world.for_each_component<Beacon>([&](Beacon& b) {
      out.push_back(&b);
      if (b.when_seen) b.when_seen();
    });
    return out;
  };
  struct Case {
    const char* what;
    std::function<void()> change;
  } cases[] = {
      {"as made", [] {}},
      {"a parent switched off", [&] { objects[1]->set_active(false); }},
      {"one disabled", [&] { second->set_enabled(false); }},
      {"the parent back on", [&] { objects[1]->set_active(true); }},
      {"one destroyed", [&] { world.destroy(objects[4]); }},
      {"after the end of the tick", [&] { world.end_tick(); }},
      {"another added to an early object", [&] { objects[2]->add_component<Beacon>(); }},
  };
  for (const Case& k : cases) {
    k.change();
    std::vector<Beacon*> want = by_walk();
    EXPECT_EQ(by_list(), want) << k.what;
    Beacon* first = nullptr;
    world.for_each_object([&](Object& o) {
      if (!first && o.active_in_hierarchy())
        if (auto* b = o.get_component<Beacon>()) first = b;
    });
    EXPECT_EQ(world.find_component<Beacon>(), first) << k.what << ": the first, enabled or not";
  }
  // The walk switches on one ahead of it, off another ahead of it (the child, made last) and off
  // one behind it: it sees the first, not the second, and the third once.
  objects[5]->set_active(false);
  objects[3]->get_component<Beacon>()->when_seen = [&] {
    objects[5]->set_active(true);
    child->set_active(false);
    objects[0]->set_active(false);
  };
  std::vector<Beacon*> seen = by_list();
  auto times = [&](Object* o) { return std::count(seen.begin(), seen.end(), o->get_component<Beacon>()); };
  EXPECT_EQ(times(objects[5]), 1);
  EXPECT_EQ(times(child), 0);
  EXPECT_EQ(times(objects[0]), 1);
}

// The tick calls update only on types that write one, through any class between them and
// Component; and a walk that switches objects on and off goes on in creation order.
struct Counted : engine::Component {
  std::vector<std::string>* log = nullptr;
  std::function<void()> on_update;
  void update() override {
    log->push_back(object().name);
    if (on_update) on_update();
  }
};
struct CountedToo : Counted {};  // its update is the one it inherits

TEST_F(SceneCachesTest, TheUpdateWalkVisitsWhatIsOnWhenItGetsThere) {
  std::vector<std::string> log;
  Object* o[4];
  for (int i = 0; i < 4; ++i) {
    o[i] = world.create("o" + std::to_string(i));
    auto* c = i % 2 ? o[i]->add_component<CountedToo>() : o[i]->add_component<Counted>();
    c->log = &log;
  }
  tick();
  EXPECT_EQ(log, (std::vector<std::string>{"o0", "o1", "o2", "o3"})) << "inherited updates run too";
  o[0]->set_active(false);
  o[2]->set_active(false);
  // o1 switches on o2 (ahead of the walk) and o0 (behind it), and switches off o3 (ahead).
  o[1]->get_component<Counted>()->on_update = [&] {
    o[2]->set_active(true);
    o[0]->set_active(true);
    o[3]->set_active(false);
  };
  log.clear();
  tick();
  EXPECT_EQ(log, (std::vector<std::string>{"o1", "o2"}));
  o[1]->get_component<Counted>()->on_update = [&] { world.create("late")->add_component<Counted>()->log = &log; };
  log.clear();
  tick();
  EXPECT_EQ(log, (std::vector<std::string>{"o0", "o1", "o2"})) << "what the walk creates waits for its start";
  o[1]->get_component<Counted>()->on_update = nullptr;
  log.clear();
  tick();
  EXPECT_EQ(log, (std::vector<std::string>{"o0", "o1", "o2", "late"}));
}

// An update that destroys an object at once, and adds components to objects behind and ahead of
// the walk: the walk goes on after it, the new components wait for their start, and the next tick
// calls every update in creation order, an object's own components in the order they came.
TEST_F(SceneCachesTest, TheUpdateWalkGoesOnPastADestroyAtOnce) {
  std::vector<std::string> log;
  Object* o[4];
  for (int i = 0; i < 4; ++i) {
    o[i] = world.create("o" + std::to_string(i));
    o[i]->add_component<Counted>()->log = &log;
  }
  tick();
  o[1]->get_component<Counted>()->on_update = [&] {
    world.destroy_immediate(o[2]);
    o[0]->add_component<Counted>()->log = &log;
    o[3]->add_component<Counted>()->log = &log;
    o[1]->get_component<Counted>()->on_update = nullptr;
  };
  log.clear();
  tick();
  EXPECT_EQ(log, (std::vector<std::string>{"o0", "o1", "o3"}));
  log.clear();
  tick();
  EXPECT_EQ(log, (std::vector<std::string>{"o0", "o0", "o1", "o3", "o3"}));
}

// A world that keeps no previous positions (a headless run) notes none and draws what it draws
// where things are; switched back on, its next record notes every object again.
TEST_F(SceneCachesTest, AWorldThatKeepsNoPreviousPositionsDrawsWhereThingsAre) {
  Chain c = make_chain(world);
  world.keep_previous_positions(false);
  world.record_previous_positions();
  c.top->transform().set_local_position({9, 9, 0});
  world.record_previous_positions();
  world.for_each_object(
      [&](Object& o) { EXPECT_EQ(o.transform().drawn_position(1), o.transform().position()) << o.name; });
  EXPECT_NE(c.leaf->transform().previous_position(), c.leaf->transform().position()) << "nothing was noted";
  world.keep_previous_positions(true);
  world.record_previous_positions();
  world.for_each_object(
      [&](Object& o) { EXPECT_EQ(o.transform().previous_position(), o.transform().position()) << o.name; });
}

// The start of a tick notes where every live object stands, though it visits only those that
// moved: a moved parent moves its children's notes too, and new objects are noted.
TEST_F(SceneCachesTest, PreviousPositionsAreNotedForEveryObjectThatMoved) {
  Chain c = make_chain(world);
  auto noted_everywhere = [&](const char* what) {
    world.for_each_object([&](Object& o) {
      EXPECT_EQ(o.transform().previous_position(), o.transform().position()) << what << ", " << o.name;
    });
  };
  world.record_previous_positions();
  noted_everywhere("as made");
  struct Case {
    const char* what;
    std::function<void()> change;
  } cases[] = {
      {"top moved",
       [&] {
         c.top->transform().set_local_position({4, 4, 0});
       }},
      {"mid turned", [&] { c.mid->transform().rotate_z(30); }},
      {"leaf moved twice",
       [&] {
         c.leaf->transform().set_local_position({1, 1, 0});
         c.leaf->transform().position();
         c.leaf->transform().set_local_position({2, 1, 0});
       }},
      {"mid re-parented", [&] { c.mid->transform().set_parent(&c.spare->transform(), false); }},
      {"a new object and one destroyed",
       [&] {
         world.create("new", &c.leaf->transform())->transform().set_local_position({0, 3, 0});
         world.destroy(c.spare);
       }},
      {"after the end of the tick",
       [&] {
         world.end_tick();
         c.top->transform().set_position({-1, -1, 0});
       }},
  };
  for (const Case& k : cases) {
    k.change();
    world.record_previous_positions();
    noted_everywhere(k.what);
  }
}

}  // namespace
