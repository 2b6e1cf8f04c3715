// The level-up roulette animates without touching the heap once warm: it opens at a zone's first
// room, rolls once, and a reroll rolls its three slots again for two seconds of unscaled time.
#include "engine/core/date_time.hpp"
#include "game/save/persistent_run_data.hpp"
#include "tests/game/world_fixture.hpp"
#include "tests/support/allocation_counter.hpp"
#include "ui/hud/level_up_screen.hpp"
#include "ui/hud/run_screen_bindings.hpp"
#include "ui/hud/run_ui.hpp"
#include "world/zone_start.hpp"

namespace {

using vorlash::GI;
using vorlash::LevelUpScreen;

class LevelUpAlloc : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    vorlash::register_player_with_run_ui();
  }
  void TearDown() override {
    vorlash::forget_run_ui();
    WorldTest::TearDown();
  }
  engine::ScopedBinding<vorlash::OfferScreens> real_offers{vorlash::run_screen_bindings().offers};
  engine::ScopedBinding<vorlash::RunHud> real_hud{vorlash::run_screen_bindings().hud};
};

TEST_F(LevelUpAlloc, TheRouletteAllocatesNothingWhileItRolls) {
  // Every widget is shown once in the first roll (the advertisement button too), so the second
  // roll measures steady animation, not the first start of a button.
  GI::config.ad_reroll_rate = 1;
  GI::last_ad_reroll_time = engine::DateTime::utc_now().plus_seconds(-1000);
  GI::last_unlocked_world = 1;
  vorlash::resume_or_start_zone(1);
  ASSERT_TRUE(tick_until([&] {
    LevelUpScreen* s = vorlash::run_ui().level_up_menu.get();
    return s && s->state() == LevelUpScreen::State::Choosing;
  }));
  LevelUpScreen* s = vorlash::run_ui().level_up_menu.get();
  GI::crystals = 1000;
  s->reroll();
  ASSERT_EQ(s->state(), LevelUpScreen::State::Rolling);
  eng->tick();
  long before = test_support::allocation_count();
  int ticks = 0;
  // Up to the tick before the last slot lands; the landing shows the reroll row.
  while (s->roll_timer() + 2 * engine::Time::tick_length() < LevelUpScreen::kSlotEnds[2] && ticks < 200) {
    eng->tick();
    ++ticks;
  }
  EXPECT_EQ(test_support::allocation_count() - before, 0) << "allocations in " << ticks << " ticks of roulette";
  while (s->state() == LevelUpScreen::State::Rolling && ticks < 300) {
    eng->tick();
    ++ticks;
  }
  EXPECT_GT(ticks, 100);
  EXPECT_EQ(s->state(), LevelUpScreen::State::Choosing);
}

}  // namespace
