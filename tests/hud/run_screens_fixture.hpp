#pragma once
// The headless game of the world tests with the in-run screens on top, and helpers that work the
// screens as a player does: pointer presses at a widget's place on screen, keys and pad buttons.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/input/input.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/rect_transform.hpp"
#include "fx/audio.hpp"
#include "game/controls.hpp"
#include "game/gi.hpp"
#include "services/ad_manager.hpp"
#include "tests/game/world_fixture.hpp"
#include "tests/support/service_doubles.hpp"
#include "ui/hud/pause_screen.hpp"
#include "ui/hud/power_menu.hpp"
#include "ui/hud/revive_screen.hpp"
#include "ui/hud/run_screen_bindings.hpp"
#include "ui/hud/run_screens.hpp"
#include "ui/i18n/i18n.hpp"
#include "ui/menu/menu_sprites.hpp"
#include "world/zone_start.hpp"

class RunScreensTest : public WorldTest {
 protected:
  void SetUp() override {
    vorlash::AdManager::reset();
    WorldTest::SetUp();
    vorlash::I18N::init_i18n_data();   // as the game's start does
    vorlash::register_menu_sprites();  // the coin and the crystal of prices and purses
    vorlash::AdManager::Initialize();
    vorlash::create_run_screens();
  }
  void TearDown() override {
    WorldTest::TearDown();
    vorlash::Controls::bindings = vorlash::KeyBindings::defaults();
    vorlash::AdManager::reset();
    // The volumes are process-wide; the next test starts from the defaults.
    vorlash::Audio::SFXVolume = 1.0f;
    vorlash::Audio::MusicVolume = 0.8f;
  }
  // A new process on the same data directory.
  void restart() {
    shut_down();
    boot();
    vorlash::AdManager::Initialize();
    vorlash::load_or_create_save();
    vorlash::create_run_screens();
  }

  static vorlash::PauseScreen& pause() { return *vorlash::RunScreens::pause_screen(); }
  static vorlash::ReviveScreen& revive() { return *vorlash::RunScreens::revive_screen(); }
  static vorlash::PowerMenu& powers() { return *vorlash::RunScreens::power_menu(); }
  static vorlash::Player& hero() { return *vorlash::Player::current(); }

  // The first room of `zone` is built, the hero placed and loading over.
  void start_zone(int zone) {
    vorlash::GI::last_unlocked_world = std::max(vorlash::GI::last_unlocked_world, zone);
    vorlash::resume_or_start_zone(zone);
    ASSERT_TRUE(tick_until([] {
      return vorlash::GI::player && vorlash::GI::loading_count == 0 && !vorlash::GI::is_loading &&
             engine::SceneManager::active_scene() == vorlash::kRunScene && vorlash::GI::world_system &&
             vorlash::GI::world_system->loading_addressables <= 0;
    }));
    ticks(5);
    // The starting perk would wait for its screen; play goes on without it here.
    engine::Time::set_time_scale(1);
  }

  // A press and release at the centre of the object's rect, through the input queue.
  void click(const engine::Object& object) {
    auto* rt = object.get_component<engine::ui::RectTransform>();
    ASSERT_NE(rt, nullptr) << object.name;
    engine::Vec2 at = rt->rect().center();
    engine::Input::queue_pointer({engine::PointerPhase::Down, 0, at});
    engine::Input::queue_pointer({engine::PointerPhase::Up, 0, at});
    eng->tick();
  }
  void click(const engine::ui::Button* button) {
    ASSERT_NE(button, nullptr);
    click(button->object());
  }
  void press_on(const engine::Object& object) {
    engine::Vec2 at = object.get_component<engine::ui::RectTransform>()->rect().center();
    engine::Input::queue_pointer({engine::PointerPhase::Down, 0, at});
    eng->tick();
  }
  void release_on(const engine::Object& object) {
    engine::Vec2 at = object.get_component<engine::ui::RectTransform>()->rect().center();
    engine::Input::queue_pointer({engine::PointerPhase::Up, 0, at});
    eng->tick();
  }
  void tap_key(engine::Key key) {
    engine::Input::queue_key(key, true);
    engine::Input::queue_key(key, false);
    ticks(2);
  }
  void tap_pad(engine::PadButton button) {
    engine::Input::queue_pad_button(button, true);
    engine::Input::queue_pad_button(button, false);
    ticks(2);
  }
  // The real pause, revive and power screens over the recorders.
  engine::ScopedBinding<vorlash::RunStops> real_stops{vorlash::run_screen_bindings().stops};
  engine::ScopedBinding<vorlash::PowerBar> real_powers{vorlash::run_screen_bindings().powers};
  // The ad network answers when the test says so; no video is available until it says so.
  vorlash::test_support::ScriptedAdNetwork ads;
  vorlash::test_support::TestBinding<vorlash::AdNetwork> bound_ads{ads};

  // Ticks for `seconds` of the clock's tick length (game or unscaled alike: one tick each).
  void seconds(float s) { ticks(static_cast<int>(std::lround(s / engine::Time::tick_length()))); }
};
