#pragma once
// A headless engine with the hero rig, and helpers that build room geometry the way the room
// builder does: grounds are boxes on layer 8, platforms 1-unit boxes scaled by their width on
// layer 6 (0.3 thick).
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/components/collider.hpp"
#include "engine/platform/engine.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/touch_controls.hpp"
#include "engine/ui/widget.hpp"
#include "fx/feedback.hpp"
#include "game/active_level.hpp"
#include "game/config/player_config.hpp"
#include "game/gi.hpp"
#include "game/records/level.hpp"
#include "game/save/persistent_run_data.hpp"
#include "game/save/save_system.hpp"
#include "player/player.hpp"
#include "player/player_template.hpp"
#include "tests/support/recorded_bindings.hpp"

class HeroTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vorlash::GI::reset_static_state();
    vorlash::GI::level.clear_room_lists();
    engine::SceneManager::reset();  // a run lost by an earlier test may have asked for the menu
    // A lost run saves: into a folder of the test's own, never the working directory.
    save_dir_ = std::filesystem::temp_directory_path() /
                ("vorlash_hero_" + std::to_string(::getpid()) + "_" +
                 std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(save_dir_);
    vorlash::set_save_directory(save_dir_.string());
    engine::Input::reset();
    engine::ui::Canvas::reset_pointers();
    engine::ui::TouchControls::reset();
    eng = std::make_unique<engine::Engine>(engine::EngineConfig{.headless = true});
    eng->start();
    // The rules are counted in ticks here; a hit-stop would hold some of them (its own tests
    // switch it back on).
    vorlash::Feedback::scale = 0;
    ASSERT_TRUE(engine::Bindings::check()) << "the fixture leaves an interface unbound";
  }
  void TearDown() override {
    vorlash::Feedback::scale = 1;
    eng.reset();
    std::filesystem::remove_all(save_dir_);
    engine::Input::reset();
    engine::ui::Canvas::reset_pointers();
  }

  engine::Object* ground(engine::Vec2 center, engine::Vec2 size, const char* tag = "Untagged") {
    engine::Object* o = engine::create_object("ground");
    o->layer = engine::kLayerGround;
    o->tag = tag;
    o->transform().set_position({center.x, center.y, 0});
    o->add_component<engine::BoxCollider>(size);
    return o;
  }
  engine::Collider* platform(float x, float y, float width, const char* tag = "Untagged") {
    engine::Object* o = engine::create_object("platform");
    o->layer = engine::kLayerPlatform;
    o->tag = tag;
    o->transform().set_position({x, y, 0});
    o->transform().set_local_scale({width, 1, 1});
    return o->add_component<engine::BoxCollider>(engine::Vec2{1, 0.3f});
  }
  // A long floor with its top at y = 0.
  void floor(float width = 200, const char* tag = "Untagged") { ground({0, -1}, {width, 2}, tag); }
  void build_level(const vorlash::Level& level);

  vorlash::Player* spawn(engine::Vec3 at = {0, 0.02f, 0}) {
    vorlash::build_player_rig(at, nullptr);
    hero = vorlash::Player::current();
    return hero;
  }
  void tick(int n = 1) {
    for (int i = 0; i < n; ++i) eng->tick();
  }
  // Ticks until the hero stands (at most `limit` ticks); false if it never does.
  bool settle(int limit = 120) {
    for (int i = 0; i < limit; ++i) {
      tick();
      if (hero->is_grounded() && hero->dp.y == hero->grounded_gravity) return true;
    }
    return false;
  }
  static void key(engine::Key k, bool down) { engine::Input::queue_key(k, down); }
  engine::Vec3 pos() const { return hero->transform().position(); }

  recorded::Bindings bound;  // outlives the engine: objects going down may still call out
  std::unique_ptr<engine::Engine> eng;
  vorlash::Player* hero = nullptr;
  std::filesystem::path save_dir_;
};

inline void HeroTest::build_level(const vorlash::Level& level) {
  for (const engine::Vec4& g : level.grounds) ground({g.x, g.y}, {g.z, g.w});
  for (const engine::Vec3& p : level.plat) platform(p.x, p.y, p.z);
  vorlash::GI::level.entry = level.entr;
  vorlash::GI::level.exit = level.exit;
}
