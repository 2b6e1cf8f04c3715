#pragma once
// The whole game in this process, headless, as the program starts it: the templates and scenes,
// the start-up phases around loading the menu scene, and a save prepared beforehand in a fresh data
// directory. Helpers work the screens as a player does: pointer presses at a button's place,
// keys and pad buttons through the input queue.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include "app/bindings.hpp"
#include "app/game_app.hpp"
#include "engine/assets/asset_store.hpp"
#include "engine/core/date_time.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/engine.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/navigation.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/safe_area.hpp"
#include "engine/ui/touch_controls.hpp"
#include "fx/audio.hpp"
#include "game/desktop_settings.hpp"
#include "game/gi.hpp"
#include "game/save/persistent_run_data.hpp"
#include "game/save/save_data.hpp"
#include "game/save/save_system.hpp"
#include "player/player.hpp"
#include "services/ad_manager.hpp"
#include "services/settings/terms_of_service.hpp"
#include "ui/menu/main_menu.hpp"
#include "world/world_system.hpp"

struct ScreenShape {
  int width = 1920;
  int height = 1080;
};

class MenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process in the name: the same test may run at once from another build on this machine.
    data_dir = std::filesystem::temp_directory_path() /
               ("vorlash_menu_" + std::to_string(::getpid()) + "_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(data_dir);
    std::filesystem::create_directories(data_dir);
  }
  void TearDown() override {
    shut_down();
    engine::DateTime::set_clock_offset(0);
    engine::DateTime::set_fake_now(0);
    std::filesystem::remove_all(data_dir);
  }

  // A save written as the game writes it, from the state `prepare` leaves in the game instance
  // (which starts as a new save: the tutorial still ahead).
  void write_save(const std::function<void()>& prepare) {
    reset_process();
    vorlash::load_or_create_save();
    prepare();
    vorlash::save_save();
    vorlash::GI::reset_static_state();
  }
  // A player past the tutorial: zone 1 unlocked, 5 lives, the starting purse.
  void write_player_save(const std::function<void()>& more = {}) {
    write_save([&] {
      vorlash::GI::ux_mode = vorlash::UX_Mode::NORMAL;
      vorlash::GI::last_unlocked_world = 1;
      vorlash::GI::world_to_play = 1;
      if (more) more();
    });
  }

  // The program's start on that save, then ticks until the menu takes input. `before_menu` runs
  // once the save is loaded and before the menu's first frame (what a returning run leaves).
  void start(ScreenShape shape = {}, const std::function<void()>& before_menu = {}) {
    boot(shape, before_menu);
    ASSERT_TRUE(tick_until([] {
      return vorlash::MainMenu::Sgt && vorlash::app::title_interactive() && !vorlash::GI::is_loading &&
             !vorlash::GI::loading_screen;
    })) << "the menu never took input";
    ticks(2);
  }
  // The program's start without waiting for the menu (a run resumed at once).
  void boot(ScreenShape shape = {}, const std::function<void()>& before_menu = {}) {
    reset_process();
    eng = std::make_unique<engine::Engine>(
        engine::EngineConfig{.headless = true, .offscreen_width = shape.width, .offscreen_height = shape.height});
    eng->start();
    ASSERT_TRUE(engine::Bindings::check());
    vorlash::app::register_game();
    vorlash::app::start_game();
    if (before_menu) before_menu();
  }
  void shut_down() {
    eng.reset();
    vorlash::GI::reset_static_state();
    engine::SceneManager::reset();
    engine::AssetStore::instance().clear();
    vorlash::MainMenu::first_screen = -1;
  }

  static vorlash::MainMenu& menu() { return *vorlash::MainMenu::Sgt; }

  // The save file as it is on disk now.
  vorlash::Save_Data saved() const {
    std::ifstream in(data_dir / "save.sav", std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto decoded = vorlash::decode_save(bytes);
    EXPECT_TRUE(decoded.data.has_value()) << decoded.error;
    return decoded.data.value_or(vorlash::Save_Data{});
  }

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
  void seconds(float s) { ticks(static_cast<int>(std::lround(s / engine::Time::tick_length()))); }

  // A press and release at the centre of the object's rect.
  void click(const engine::Object& object) {
    auto* rt = object.get_component<engine::ui::RectTransform>();
    ASSERT_NE(rt, nullptr) << object.name;
    ASSERT_TRUE(object.active_in_hierarchy()) << object.name << " is not on screen";
    engine::Vec2 at = rt->rect().center();
    ASSERT_EQ(engine::ui::Canvas::press_receiver_at(at), &object) << object.name << " is covered";
    engine::Input::queue_pointer({engine::PointerPhase::Down, 0, at});
    eng->tick();
    engine::Input::queue_pointer({engine::PointerPhase::Up, 0, at});
    eng->tick();
  }
  void click(const engine::ui::Button* button) {
    ASSERT_NE(button, nullptr);
    click(button->object());
  }
  // The first button named `name` under `root` (a screen's own buttons by their names).
  static engine::ui::Button* button(const engine::Object& root, const std::string& name) {
    engine::ui::Button* found = nullptr;
    visit(root, [&](const engine::Object& o) {
      if (!found && o.name == name) found = o.get_component<engine::ui::Button>();
    });
    return found;
  }
  static const engine::Object* find(const engine::Object& root, const std::string& name) {
    const engine::Object* found = nullptr;
    visit(root, [&](const engine::Object& o) {
      if (!found && o.name == name) found = &o;
    });
    return found;
  }
  static void visit(const engine::Object& o, const std::function<void(const engine::Object&)>& f) {
    f(o);
    for (engine::Transform* child : o.transform().children()) visit(child->object(), f);
  }
  void tap_key(engine::Key key) {
    engine::Input::queue_key(key, true);
    eng->tick();
    engine::Input::queue_key(key, false);
    eng->tick();
  }
  void tap_pad(engine::PadButton b) {
    engine::Input::queue_pad_button(b, true);
    eng->tick();
    engine::Input::queue_pad_button(b, false);
    eng->tick();
  }

  std::filesystem::path data_dir;
  vorlash::app::ProcessBindings bindings;  // outlives the engine, as in the program
  std::unique_ptr<engine::Engine> eng;

 private:
  void reset_process() {
    eng.reset();
    vorlash::GI::reset_static_state();
    vorlash::AdManager::reset();
    vorlash::TermsOfService::reset();
    vorlash::WorldSystem::objects_to_load.clear();
    vorlash::WorldSystem::first_room.clear();
    vorlash::Audio::SFXVolume = 1.0f;
    vorlash::Audio::MusicVolume = 0.8f;
    engine::Input::reset();
    engine::ui::Canvas::reset_pointers();
    engine::ui::Navigation::reset();
    engine::ui::TouchControls::reset();
    engine::ui::SafeArea::set_insets({});
    engine::SceneManager::reset();
    engine::AssetStore::instance().clear();
    engine::Random::seed(7);
    vorlash::set_save_directory(data_dir.string());
    vorlash::DesktopSettings::load();
  }
};
