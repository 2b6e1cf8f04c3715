// The run's screens go with the hero rig when a run ends, while the bot and the perk picker that
// press them live on: a run that ends with the roulette open, or with the hero fallen in the tick
// its room was cleared, must leave them nothing to press. Played in the headless game with the
// real menu scene, whose start takes the rig away.
#include <gtest/gtest.h>

#include <vector>

#include "bot/perk_picker.hpp"
#include "bot/screen_presser.hpp"
#include "game/active_level.hpp"
#include "game/gi.hpp"
#include "tests/hud/run_screens_fixture.hpp"
#include "ui/hud/level_up_screen.hpp"
#include "ui/hud/run_screen_bindings.hpp"
#include "ui/hud/run_ui.hpp"
#include "ui/i18n/i18n.hpp"
#include "ui/menu/main_menu.hpp"

namespace vorlash {
namespace {

class RunEndScreens : public RunScreensTest {
 protected:
  void SetUp() override {
    RunScreensTest::SetUp();
    I18N::init_i18n_data();
    with_the_game();
  }
  // The hero rig with its screens, the real menu, and a purse with lives but no crystals (a revive
  // costs crystals: the bot cannot buy one and quits).
  void with_the_game() {
    register_player_with_run_ui();
    engine::SceneManager::register_scene(0, "menu", build_menu_scene);
    GI::lives = 5;
    GI::crystals = 0;
  }
  void TearDown() override {
    forget_run_ui();
    RunScreensTest::TearDown();
  }

  static bool level_up_open() {
    LevelUpScreen* s = run_ui().level_up_menu.get();
    return s && s->is_open();
  }
  // Every tick the presser presses first, as the autoplay player has it.
  void press_every_tick(ScreenPresser& presser) {
    eng->on_tick_begin = [&presser](uint64_t) { held = presser.tick(false); };
  }
  static inline bool held = false;
  // The real level-up screen and HUD over the recorders.
  engine::ScopedBinding<OfferScreens> real_offers{run_screen_bindings().offers};
  engine::ScopedBinding<RunHud> real_hud{run_screen_bindings().hud};
};

TEST_F(RunEndScreens, TheBotLetsGoOfTheScreensThatGoWithTheRunAndPlaysOn) {
  const struct Case {
    const char* how;
    bool under_the_roulette;  // else the hero falls in the tick the room is cleared
  } cases[] = {
      {"under the starting perk's roulette, still rolling", true},
      {"the hero falls in the tick the room is cleared, and the bot quits the revive", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    restart();
    with_the_game();
    ScreenPresser presser({.revive = RevivePolicy::Never});
    press_every_tick(presser);
    start_zone(1);
    const int runs = GI::totalRuns;
    if (c.under_the_roulette) {
      ASSERT_TRUE(tick_until([] { return level_up_open(); }));
      ticks(2);
      ASSERT_EQ(run_ui().level_up_menu->state(), LevelUpScreen::State::Rolling);
      GI::finished_run(false);  // as the revive's quit and the pause's give-up end it
    } else {
      ASSERT_TRUE(tick_until([] { return !level_up_open() && !GI::level.enemys.empty(); }))
          << "the bot took the starting perk";
      // The room's coins are all out already, so the clear does not wait for their loads (which
      // stand still with the game behind the revive).
      hero().spawned_coins = 20;
      for (const engine::Ref<Unit>& ref : std::vector<engine::Ref<Unit>>(GI::level.enemys))
        if (Unit* enemy = ref.get()) enemy->take_damage(1e9f, false);
      hero().take_damage(1e9f, false);
      ASSERT_TRUE(GI::level.room_clear_latched);
    }
    ASSERT_TRUE(tick_until([] { return !GI::player && MainMenu::Sgt; })) << "the menu took the rig away";
    EXPECT_EQ(GI::totalRuns, runs + 1);
    // The screens are gone for whoever asks, and nothing is pressed on them any more.
    EXPECT_FALSE(run_ui().level_up_menu);
    EXPECT_FALSE(run_ui().merchant_menu);
    EXPECT_FALSE(run_ui().hud);
    int held_ticks = 0;
    size_t pointer_events = 0;
    for (int i = 0; i < 30; ++i) {
      eng->tick();
      held_ticks += held ? 1 : 0;
      pointer_events += engine::Input::pointer_events().size();
    }
    EXPECT_EQ(held_ticks, 0) << "no screen holds play in the menu";
    EXPECT_EQ(pointer_events, 0u);
    eng->on_tick_begin = nullptr;
  }
}

TEST_F(RunEndScreens, ThePerkPickerOutlivesTheRunAndPicksInTheNext) {
  ASSERT_NE(install_perk_picker(PerkPolicy::First), nullptr);
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    start_zone(1);
    ASSERT_TRUE(tick_until([] { return level_up_open(); })) << "the starting perk's roulette";
    ASSERT_TRUE(tick_until([] { return !level_up_open(); })) << "the picker took the starting perk";
    GI::finished_run(false);
    ASSERT_TRUE(tick_until([] { return !GI::player && MainMenu::Sgt; }));
    // The picker looks for a roulette every tick in the menu, and finds none to press.
    size_t pointer_events = 0;
    for (int i = 0; i < 30; ++i) {
      eng->tick();
      pointer_events += engine::Input::pointer_events().size();
    }
    EXPECT_EQ(pointer_events, 0u);
  }
}

}  // namespace
}  // namespace vorlash
