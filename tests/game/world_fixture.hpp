#pragma once
// A headless engine with the room templates, the hero template, the run scene, an empty menu scene
// and a host object carrying the world system; the save goes to a fresh temporary directory.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "enemies/enemy_templates.hpp"
#include "engine/assets/asset_store.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/engine.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/touch_controls.hpp"
#include "game/active_level.hpp"
#include "game/gi.hpp"
#include "game/save/persistent_run_data.hpp"
#include "game/save/save_system.hpp"
#include "player/player.hpp"
#include "player/player_template.hpp"
#include "services/ad_manager.hpp"
#include "tests/support/recorded_bindings.hpp"
#include "world/templates/room_templates.hpp"
#include "world/world_system.hpp"

class WorldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process in the name: the same test may run at once from another build on this machine.
    data_dir = std::filesystem::temp_directory_path() /
               ("vorlash_world_" + std::to_string(::getpid()) + "_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(data_dir);
    std::filesystem::create_directories(data_dir);
    boot();
  }
  void TearDown() override {
    shut_down();
    std::filesystem::remove_all(data_dir);
  }

  // A fresh process: static state, engine, templates, scenes and the host object.
  void boot() {
    vorlash::GI::reset_static_state();
    vorlash::AdManager::reset();
    vorlash::WorldSystem::objects_to_load.clear();
    vorlash::WorldSystem::first_room.clear();
    engine::Input::reset();
    engine::ui::Canvas::reset_pointers();
    engine::ui::TouchControls::reset();
    engine::Random::seed(7);
    vorlash::set_save_directory(data_dir.string());
    eng = std::make_unique<engine::Engine>(engine::EngineConfig{.headless = true});
    eng->start();
    engine::SceneManager::reset();
    engine::AssetStore::instance().clear();
    vorlash::register_world_templates();
    vorlash::register_enemy_templates();
    vorlash::register_player_template();
    vorlash::register_run_scene();
    engine::SceneManager::register_scene(0, "menu", [] {});
    engine::Object* host = engine::create_object("GI");
    ws = host->add_component<vorlash::WorldSystem>();
    vorlash::GI::go = host;
    ASSERT_TRUE(engine::Bindings::check()) << "the fixture leaves an interface unbound";
  }
  void shut_down() {
    eng.reset();
    vorlash::GI::reset_static_state();
    engine::SceneManager::reset();
    engine::AssetStore::instance().clear();
  }
  // Ticks until `done` holds or `limit` ticks have passed; true when it held.
  template <class F>
  bool tick_until(F&& done, int limit = 3000) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      eng->tick();
    }
    return done();
  }
  void ticks(int n) {
    for (int i = 0; i < n; ++i) eng->tick();
  }

  std::filesystem::path data_dir;
  recorded::Bindings bound;  // outlives the engine: objects going down may still call out
  std::unique_ptr<engine::Engine> eng;
  vorlash::WorldSystem* ws = nullptr;
};
