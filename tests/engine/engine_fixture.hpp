/*
 * Gives each test a fresh world and resets the engine's static state before it. tick() fixes the
 * order the tests rely on: time and input first, then scene changes and asset loads, then
 * component updates. Routines resume between update and late update, and end-of-frame waits after
 * both.
 */
#pragma once
// A world and a clock for engine tests: tick() runs the phases of one frame.
#include <gtest/gtest.h>

#include "engine/assets/asset_store.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/routine/scheduler.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/scene/world.hpp"

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::World::set_current(&world);
    engine::Time::reset(1.f / 60.f);
    engine::SceneManager::reset();
    engine::AssetStore::instance().clear();
    engine::Input::reset();
  }
  void TearDown() override {
    // Cleared while still the current world, so teardown code that asks for the current world
    // finds this one.
    world.clear();
    engine::World::set_current(nullptr);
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
  engine::World world;
};
