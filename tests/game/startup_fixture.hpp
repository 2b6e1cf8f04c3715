#pragma once
// A world, a clock and a clean game instance for the start-up, loading and content tests; tick()
// runs the phases of one frame like the engine does.
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/asset_store.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/routine/scheduler.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/canvas.hpp"
#include "game/gi.hpp"
#include "game/loading_screen.hpp"
#include "services/analytics.hpp"
#include "world/world_system.hpp"

class StartupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::World::set_current(&world);
    engine::Time::reset(1.f / 60.f);
    engine::SceneManager::reset();
    engine::AssetStore::instance().clear();
    engine::Input::reset();
    engine::ui::Canvas::reset_pointers();
    vorlash::GI::reset_static_state();
    vorlash::WorldSystem::objects_to_load.clear();
    vorlash::Analytics::reset_local_state();
  }
  void TearDown() override {
    world.clear();
    engine::World::set_current(nullptr);
    vorlash::GI::reset_static_state();
    vorlash::WorldSystem::objects_to_load.clear();
  }
  void tick() {
    engine::Time::begin_tick();
    engine::Input::begin_tick();
    engine::SceneManager::process_pending();
    engine::AssetStore::instance().step();
    world.run_starts();
    world.run_updates();
    world.routines().step();
    world.run_late_updates();
    world.routines().step_end_of_frame();
    world.end_tick();
  }
  void ticks(int n) {
    for (int i = 0; i < n; ++i) tick();
  }
  // Ticks until the predicate holds; false when it did not within `limit` ticks.
  template <class Pred>
  bool tick_until(Pred pred, int limit = 6000) {
    for (int i = 0; i < limit; ++i) {
      if (pred()) return true;
      tick();
    }
    return pred();
  }
  // A host object with a world system, as start-up phase 3 makes it.
  vorlash::WorldSystem* make_host() {
    engine::Object* host = engine::create_object("GI");
    vorlash::GI::go = host;
    auto* world_system = host->add_component<vorlash::WorldSystem>();
    vorlash::GI::world_system = world_system;
    return world_system;
  }
  size_t count_named(const std::string& name) const {
    size_t n = 0;
    world.for_each_object([&](const engine::Object& o) { n += o.name == name ? 1 : 0; });
    return n;
  }
  engine::World world;
};
