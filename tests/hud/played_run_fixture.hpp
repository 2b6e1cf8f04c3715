#pragma once
// The headless game as the program has it: the run's screens, the hero rig with its HUD and
// level-up screens, the perk and condition icons and the texts, every interface bound to the
// real screens. Helpers walk the hero and answer the screens as a player does.
#include <array>

#include "tests/hud/run_screens_fixture.hpp"
#include "ui/hud/hud.hpp"
#include "ui/hud/level_up_screen.hpp"
#include "ui/hud/perk_icons.hpp"
#include "ui/hud/run_ui.hpp"
#include "ui/i18n/i18n.hpp"

class PlayedRunTest : public RunScreensTest {
 protected:
  void SetUp() override {
    RunScreensTest::SetUp();
    vorlash::register_player_with_run_ui();
    vorlash::register_perk_icons();
    vorlash::register_condition_icons();
    vorlash::I18N::init_i18n_data();
    for (int i = 0; i < static_cast<int>(vorlash::OfferSource::Count); ++i)
      offers_before[static_cast<size_t>(i)] =
          vorlash::run_screen_bindings().offers.offers(static_cast<vorlash::OfferSource>(i));
  }
  // Offers opened since the test began (the counts are the process's).
  int32_t offered(vorlash::OfferSource source) const {
    return vorlash::run_screen_bindings().offers.offers(source) - offers_before[static_cast<size_t>(source)];
  }
  void TearDown() override {
    vorlash::forget_run_ui();
    RunScreensTest::TearDown();
  }
  static vorlash::LevelUpScreen& level_up() { return *vorlash::run_ui().level_up_menu; }
  static vorlash::LevelUpScreen& merchant() { return *vorlash::run_ui().merchant_menu; }
  static vorlash::HUD& hud() { return *vorlash::run_ui().hud; }

  // Zone 1 from room `room`, loaded, with the hero in it.
  void start_room(const std::string& room) {
    vorlash::WorldSystem::first_room = room;
    vorlash::GI::last_unlocked_world = 1;
    vorlash::resume_or_start_zone(1);
    ASSERT_TRUE(tick_until([&] {
      return vorlash::GI::player && vorlash::GI::loading_count == 0 && !vorlash::GI::is_loading &&
             vorlash::GI::persistentRunData.level_name == room && vorlash::GI::world_system->loading_addressables <= 0;
    }));
  }
  // Takes the first option of an open level-up roulette once it has landed; true when it did.
  bool take_first_option() {
    if (!level_up().is_open()) return false;
    if (!tick_until([] { return level_up().state() == vorlash::LevelUpScreen::State::Choosing; }, 600)) return false;
    click(*level_up().slots[0].root);
    return true;
  }

  std::array<int32_t, static_cast<size_t>(vorlash::OfferSource::Count)> offers_before{};
  engine::ScopedBinding<vorlash::OfferScreens> real_offers{vorlash::run_screen_bindings().offers};
  engine::ScopedBinding<vorlash::RunHud> real_hud{vorlash::run_screen_bindings().hud};
};
