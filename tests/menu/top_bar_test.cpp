// The menu's top bar: lives recharge while the menu is shown, one per period after the last life
// came back, up to the maximum, each one saved; the timer counts down to the next one; lives above
// the maximum stay and show as a surplus. The clock may be moved (a changed system clock, a save
// from another machine, the tester's clock offset) and the recharge never goes wrong for it.
#include <fstream>
#include <iterator>

#include "game/config/player_config.hpp"
#include "game/save/save_data.hpp"
#include "tests/menu/menu_fixture.hpp"

namespace {

using vorlash::GI;

constexpr double kPeriod = 1800;  // the default recharge_life_time

class TopBarTest : public MenuTest {
 protected:
  // A player with `lives` whose last life came back `ago` seconds before now.
  void start_with(int lives, double ago) {
    const engine::DateTime now = engine::DateTime::from_civil(2026, 5, 4, 12);
    engine::DateTime::set_fake_now(now.ticks);
    write_player_save([&] {
      GI::lives = lives;
      GI::last_life_time = now.plus_seconds(-ago);
    });
    start();
  }
  static std::string timer() { return menu().lives_timer.get(); }
  static std::string lives() { return menu().lives.get(); }
};

TEST_F(TopBarTest, AnAbsenceOfTwoAndAHalfPeriodsGrantsTwoLivesEachSavedAndTheTimerRestarts) {
  start_with(2, 2.5 * kPeriod);
  EXPECT_EQ(GI::lives, 4);
  EXPECT_EQ(saved().lives, 4) << "the save holds every life granted";
  const engine::DateTime now = engine::DateTime::utc_now();
  EXPECT_EQ(GI::last_life_time, now) << "the remainder of the last period is dropped";
  EXPECT_EQ(saved().last_life_time.ticks, now.ticks);
  EXPECT_EQ(timer(), "30:00");
  engine::DateTime::set_fake_now(now.plus_seconds(61.5).ticks);
  ticks(1);
  EXPECT_EQ(timer(), "28:58") << "the time left, in whole minutes and seconds";
  EXPECT_EQ(lives(), "<color=white>4</color>");
}

TEST_F(TopBarTest, TheLastLifeOfAPeriodComesBackOnlyOnceThePeriodIsOver) {
  start_with(4, kPeriod - 2);
  EXPECT_EQ(GI::lives, 4);
  EXPECT_EQ(timer(), "00:02");
  engine::DateTime::set_fake_now(engine::DateTime::utc_now().plus_seconds(2).ticks);
  ticks(1);
  EXPECT_EQ(GI::lives, 4) << "a whole period is not yet more than a period";
  engine::DateTime::set_fake_now(engine::DateTime::utc_now().plus_seconds(0.5).ticks);
  ticks(1);
  EXPECT_EQ(GI::lives, 5);
  EXPECT_EQ(timer(), "FULL");
}

TEST_F(TopBarTest, LivesAboveTheMaximumShowTheSurplusInGreenAndTheTimerFull) {
  start_with(7, 10 * kPeriod);
  EXPECT_EQ(GI::lives, 7) << "recharging never takes lives away";
  EXPECT_EQ(lives(), "<color=white>5</color><color=#AAF572>+2</color>");
  EXPECT_EQ(timer(), "FULL");
}

TEST_F(TopBarTest, ALastLifeTimeInTheFutureCountsFromNowInsteadOfHoldingLivesBack) {
  // A clock set back three hours since the last life came back.
  start_with(1, -3 * 3600);
  EXPECT_EQ(GI::lives, 1);
  EXPECT_EQ(GI::last_life_time, engine::DateTime::utc_now());
  EXPECT_EQ(timer(), "30:00") << "a whole period to the next life, not nonsense";
  engine::DateTime::set_fake_now(engine::DateTime::utc_now().plus_seconds(kPeriod + 1).ticks);
  ticks(1);
  EXPECT_EQ(GI::lives, 2) << "and it comes after one period";
}

TEST_F(TopBarTest, TheClockOffsetMovesTheRechargeLikeTimePassing) {
  start_with(3, 0);
  EXPECT_EQ(GI::lives, 3);
  engine::DateTime::set_clock_offset(static_cast<int64_t>(kPeriod) + 1);
  ticks(1);
  EXPECT_EQ(GI::lives, 4);
  engine::DateTime::set_clock_offset(static_cast<int64_t>(kPeriod) * 4);
  ticks(1);
  EXPECT_EQ(GI::lives, 5) << "one life, then the rest of the way to the maximum";
}

TEST_F(TopBarTest, CrystalsAndGoldFollowTheGameInstance) {
  start_with(5, 0);
  EXPECT_EQ(menu().crystals.get(), "150");
  EXPECT_EQ(menu().gold.get(), "500");
  GI::gold = 1234;
  GI::crystals = 7;
  ticks(1);
  EXPECT_EQ(menu().crystals.get(), "7");
  EXPECT_EQ(menu().gold.get(), "1234");
  EXPECT_EQ(menu().gold.shadow->text, "1234") << "and their shadows";
}

}  // namespace
