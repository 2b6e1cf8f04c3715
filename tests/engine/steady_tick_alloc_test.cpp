// A steady tick allocates nothing: objects update, routines wait, controllers move and triggers
// fire without touching the heap once the buffers have grown.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/physics/components/collider.hpp"
#include "engine/platform/engine.hpp"
#include "engine/routine/scheduler.hpp"
#include "tests/support/allocation_counter.hpp"

namespace {

using namespace engine;

// Turns round whenever a move reports contact at the sides, so the walkers keep travelling and
// colliding for the whole run. The small downward part of each move holds them against the floor.
struct Walker : Component {
  CharacterController* controller = nullptr;
  float dir = 1;
  void start() override { controller = object().get_component<CharacterController>(); }
  void update() override {
    MoveResult r = controller->move({dir * 0.1f, -0.05f, 0});
    if (r.sides) dir = -dir;
  }
};

// Passes through three kinds of wait in each round. The frame keeps a reference to the caller's
// counter across them, so that counter must outlive the routine. The last condition is already
// true when reached, because count was raised first.
Routine pulse(int& count) {
  while (true) {
    ++count;
    co_await next_frame();
    co_await wait_seconds(0.05);
    co_await until([&] { return count > 0; });
  }
}

struct Pulser : Component {
  int count = 0;
  void start() override { start_routine(this, pulse(count)); }
};

struct Toucher : Component {
  int touches = 0;
  void on_trigger_stay(Collider&) override { ++touches; }
};

TEST(SteadyTick, AllocatesNothingOnceWarm) {
  EngineConfig config;
  config.headless = true;
  Engine eng(config);
  eng.start();
  Object* floor = create_object("floor");
  floor->transform().set_position({0, -0.5f, 0});
  floor->add_component<BoxCollider>(Vec2{40, 1});
  for (float x : {-19.5f, 19.5f}) {
    Object* wall = create_object("wall");
    wall->transform().set_position({x, 5, 0});
    wall->add_component<BoxCollider>(Vec2{1, 10});
  }
  for (int i = 0; i < 10; ++i) {
    Object* w = create_object("walker");
    w->transform().set_position({-15.f + 3 * static_cast<float>(i), 0.01f, 0});
    w->add_component<CharacterController>();
    w->add_component<Walker>();
    w->add_component<Pulser>();
  }
  Object* zone = create_object("zone");
  // A trigger ten wide around the origin. The walkers made at x -3, 0 and 3 begin inside it, so
  // stay calls come without waiting for anyone to arrive.
  zone->add_component<BoxCollider>(Vec2{10, 4}, Vec2{}, true);
  auto* toucher = zone->add_component<Toucher>();

  for (int i = 0; i < 300; ++i) eng.tick();  // warm up: buffers reach their size
  long before = test_support::allocation_count();
  for (int i = 0; i < 300; ++i) eng.tick();
  EXPECT_EQ(test_support::allocation_count() - before, 0);
  // Shows that the trigger path really ran; without stay calls, a zero above would say nothing
  // about it.
  EXPECT_GT(toucher->touches, 0);
}

}  // namespace
