#pragma once
// The hero rig with its in-run interface, headless, and helpers that press the screen's options
// through the pointer queue as a finger would.
#include "engine/input/input.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "game/time_stop.hpp"
#include "tests/game/player_fixture.hpp"
#include "ui/hud/hud.hpp"
#include "ui/hud/level_up_screen.hpp"
#include "ui/hud/run_screen_bindings.hpp"
#include "ui/hud/run_screens.hpp"
#include "ui/hud/run_ui.hpp"
#include "ui/i18n/i18n.hpp"
#include "ui/menu/menu_sprites.hpp"

class RunUiTest : public HeroTest {
 protected:
  void SetUp() override {
    HeroTest::SetUp();
    vorlash::TimeStop::reset();
    vorlash::I18N::init_i18n_data();
    vorlash::register_menu_sprites();  // the purse's coin and crystal, as the game's start does
    vorlash::create_run_screens();     // the pause button opens the pause screen
    floor();
    engine::Object* rig = vorlash::build_player_rig({0, 0.02f, 0}, nullptr);
    hero = vorlash::Player::current();
    ui = vorlash::build_run_ui(&rig->transform());
    hero->run_start();
    ASSERT_TRUE(settle());
    screen = ui.level_up_menu.get();
  }
  void TearDown() override {
    vorlash::forget_run_ui();
    HeroTest::TearDown();
    vorlash::TimeStop::reset();
    engine::Time::set_time_scale(1);
  }

  static engine::Vec2 centre_of(engine::Object* o) {
    return o->get_component<engine::ui::RectTransform>()->rect().center();
  }
  // A press on option i, held for `hold_ticks`, then lifted where it was.
  void press_option(int i, int hold_ticks = 1) {
    engine::Vec2 at = centre_of(screen->slots[static_cast<size_t>(i)].root);
    engine::Input::queue_pointer({engine::PointerPhase::Down, 1, at});
    tick(hold_ticks);
    engine::Input::queue_pointer({engine::PointerPhase::Up, 1, at});
    tick();
  }
  void tap(engine::ui::Button* b) {
    engine::Vec2 at = centre_of(&b->object());
    engine::Input::queue_pointer({engine::PointerPhase::Down, 1, at});
    tick();
    engine::Input::queue_pointer({engine::PointerPhase::Up, 1, at});
    tick();
  }
  // Run levels gained as play gains them: "LEVEL UP" over the hero for its moment, then the
  // roulette, which is rolling when this returns.
  void gain_levels(int count) {
    engine::Bound<vorlash::OfferScreens>::get().open_level_ups(count);
    for (int i = 0; i < 60 && screen->state() == vorlash::LevelUpScreen::State::Announcing; ++i) tick();
  }
  // Ticks until the roulette has landed (at most four seconds).
  bool until_choosing() {
    for (int i = 0; i < 240; ++i) {
      if (screen->state() == vorlash::LevelUpScreen::State::Choosing) return true;
      tick();
    }
    return false;
  }
  int total_stacks() const {
    int n = 0;
    for (int32_t s : hero->run_upgrades) n += s;
    return n;
  }

  // The real screens over the recorders.
  engine::ScopedBinding<vorlash::OfferScreens> real_offers{vorlash::run_screen_bindings().offers};
  engine::ScopedBinding<vorlash::RunHud> real_hud{vorlash::run_screen_bindings().hud};
  engine::ScopedBinding<vorlash::RunStops> real_stops{vorlash::run_screen_bindings().stops};
  engine::ScopedBinding<vorlash::PowerBar> real_powers{vorlash::run_screen_bindings().powers};
  vorlash::RunUi ui;
  vorlash::LevelUpScreen* screen = nullptr;
};
