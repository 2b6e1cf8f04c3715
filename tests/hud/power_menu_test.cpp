// The power bar in the headless game: a press spends a use and starts the short cool-down, the
// purchase panel buys three uses for crystals (only for the power it was opened for), locks follow
// the worlds reached, and the first-time tutorial shows once, also for saves of older builds.
#include "game/config/player_config.hpp"
#include "game/power_tutorials.hpp"
#include "tests/hud/run_screens_fixture.hpp"

namespace vorlash {
namespace {

using engine::Time;

class PowerMenuTest : public RunScreensTest {
 protected:
  void with_powers(std::array<bool, POWER_COUNT> unlocked, std::array<int32_t, POWER_COUNT> uses) {
    GI::unlocked_powers = unlocked;
    GI::power_uses_left = uses;
    engine::Bound<PowerBar>::get().show(true);
    ticks(1);
  }
  PowerButton& button(int p) { return *powers().powerButtons[static_cast<size_t>(p)]; }
  std::vector<int> used;
};

TEST_F(PowerMenuTest, APressSpendsAUseAndCoolsDownForASecondOfGameTime) {
  start_zone(1);
  with_powers({true, false, false}, {2, 0, 0});
  ASSERT_TRUE(powers().is_visible());
  button(FROST_NOVA).RegisterUseEvent([this](int p) { used.push_back(p); });
  click(button(FROST_NOVA).button);
  EXPECT_EQ(used, std::vector<int>{FROST_NOVA});
  EXPECT_EQ(button(FROST_NOVA).usesLeft, 1);
  EXPECT_EQ(button(FROST_NOVA).usesText.text->text, "1");
  EXPECT_TRUE(button(FROST_NOVA).isCooldown);
  EXPECT_FALSE(button(FROST_NOVA).usable());
  // Space (a jump) is no key on the bar in play.
  tap_key(engine::Key::Space);
  EXPECT_EQ(used.size(), 1u);
  // Pressed again during the cool-down, by touch or by its key: nothing.
  button(FROST_NOVA).OnPowerUse();
  tap_key(engine::Key::One);
  EXPECT_EQ(used.size(), 1u);
  EXPECT_EQ(button(FROST_NOVA).usesLeft, 1);
  // The cool-down counts game time: stopped time keeps it.
  Time::set_time_scale(0);
  seconds(3);
  EXPECT_TRUE(button(FROST_NOVA).isCooldown);
  Time::set_time_scale(1);
  seconds(1.1f);
  EXPECT_FALSE(button(FROST_NOVA).isCooldown);
  EXPECT_TRUE(button(FROST_NOVA).usable());
  // The last use (by its key, which presses the button) starts no cool-down and leaves the plus
  // sign; the next press opens the panel.
  tap_key(engine::Key::One);
  EXPECT_EQ(used.size(), 2u);
  EXPECT_FALSE(button(FROST_NOVA).isCooldown);
  EXPECT_TRUE(button(FROST_NOVA).plusSign.get()->active_self());
  EXPECT_FALSE(button(FROST_NOVA).number.get()->active_self());
  click(button(FROST_NOVA).button);
  EXPECT_EQ(used.size(), 2u);
  EXPECT_TRUE(powers().shop_open());
  EXPECT_EQ(powers().shopPowerText.text->text, "FROST_NOVA");
}

TEST_F(PowerMenuTest, BuyingCostsCrystalsForThePanelsPowerOnlyAndNeverGoesBelowZero) {
  start_zone(1);
  with_powers({true, true, false}, {0, 0, 0});
  GI::crystals = 70;
  powers().open_power_shop(ARMAGEDDON);
  powers().close_power_shop();
  click(button(FROST_NOVA).button);  // no uses: the panel opens for this one
  ASSERT_TRUE(powers().shop_open());
  EXPECT_TRUE(Time::is_paused());
  EXPECT_EQ(powers().crystalsText->text, "70");
  EXPECT_EQ(powers().crystalsCostText.text->text, "50");
  EXPECT_EQ(powers().crystalsCostText.shadow->text, "50");
  click(powers().shopBuyButton);
  EXPECT_FALSE(powers().shop_open());
  EXPECT_FALSE(Time::is_paused());
  EXPECT_EQ(GI::crystals, 20);
  EXPECT_EQ(GI::power_uses_left[FROST_NOVA], 3);
  EXPECT_EQ(GI::power_uses_left[ARMAGEDDON], 0);
  EXPECT_EQ(button(FROST_NOVA).usesLeft, 3);  // the bar is refreshed
  // Short of crystals: refused, the in-run shop is asked for, nothing is spent.
  powers().open_power_shop(ARMAGEDDON);
  click(powers().shopBuyButton);
  EXPECT_EQ(GI::crystals, 20);
  EXPECT_EQ(GI::power_uses_left[ARMAGEDDON], 0);
  EXPECT_EQ(bound.menu.shops, 1);
  // A price below zero from the remote record reads as zero: it cannot pay the player.
  GI::config.power_cost = {50, -30, 50};
  powers().open_power_shop(ARMAGEDDON);
  EXPECT_EQ(powers().crystalsCostText.text->text, "0");
  click(powers().shopBuyButton);
  EXPECT_EQ(GI::crystals, 20);
  EXPECT_EQ(GI::power_uses_left[ARMAGEDDON], 3);
}

TEST_F(PowerMenuTest, LocksFollowTheWorldsReached) {
  start_zone(1);
  with_powers({false, false, false}, {0, 0, 0});
  EXPECT_FALSE(powers().is_visible());  // nothing unlocked: no bar
  with_powers({true, false, false}, {3, 0, 0});
  ASSERT_TRUE(powers().is_visible());
  for (int p = 0; p < POWER_COUNT; ++p) {
    SCOPED_TRACE(p);
    bool locked = p != FROST_NOVA;
    EXPECT_EQ(button(p).locked(), locked);
    EXPECT_EQ(button(p).lockSign.get()->active_self(), locked);
    EXPECT_EQ(button(p).usable(), !locked);
    EXPECT_EQ(button(p).image->object().active_self(), !locked);
    if (locked) {
      EXPECT_FALSE(button(p).plusSign.get()->active_self());
    }
  }
  click(button(INVINCIBILITY).button);
  EXPECT_FALSE(powers().shop_open());
  // Reaching zone 2 unlocks armageddon with three uses and refreshes the bar.
  GI::unlock_power_by_world(2);
  EXPECT_FALSE(button(ARMAGEDDON).locked());
  EXPECT_EQ(button(ARMAGEDDON).usesText.text->text, "3");
  EXPECT_TRUE(button(INVINCIBILITY).locked());
  // The run hides it in some rooms.
  engine::Bound<PowerBar>::get().show(false);
  ticks(1);
  EXPECT_FALSE(powers().is_visible());
}

TEST_F(PowerMenuTest, TheTutorialShowsOnceAndStopsTimeUntilThePowerIsUsed) {
  start_zone(1);
  with_powers({true, false, false}, {3, 0, 0});
  GI::power_tutorials_shown = {false, false, false};
  ws->ShowTutorial();
  ASSERT_EQ(powers().tutorial_power(), FROST_NOVA);
  EXPECT_TRUE(powers().tutorialBlackScreen.get()->active_self());
  EXPECT_TRUE(powers().tutorialArrows[FROST_NOVA].get()->active_self());
  EXPECT_TRUE(Time::is_paused());
  EXPECT_TRUE(GI::power_tutorials_shown[FROST_NOVA]);
  // The arrowed button is the one the keys reach: Enter uses the power and ends the tutorial.
  tap_key(engine::Key::Enter);
  EXPECT_EQ(GI::power_tutorials_shown[FROST_NOVA], true);
  EXPECT_EQ(button(FROST_NOVA).usesLeft, 2);
  EXPECT_EQ(powers().tutorial_power(), -1);
  EXPECT_FALSE(powers().tutorialBlackScreen.get()->active_self());
  EXPECT_FALSE(Time::is_paused());
  // Back in play a touch uses it once, as before.
  seconds(1.2f);
  click(button(FROST_NOVA).button);
  EXPECT_EQ(button(FROST_NOVA).usesLeft, 1);
  ws->ShowTutorial();
  EXPECT_EQ(powers().tutorial_power(), -1);
}

// A build without the overlay marked tutorials shown that nobody saw; such a save shows each
// unlocked power's tutorial once more, and the save file keeps its shape.
TEST_F(PowerMenuTest, ASaveMarkedShownBeforeTheOverlayExistedStillShowsItOnce) {
  start_zone(1);
  with_powers({true, true, false}, {3, 3, 0});
  GI::power_tutorials_shown = {true, true, false};
  ASSERT_TRUE(save_save());
  restart();
  ASSERT_TRUE(GI::power_tutorials_shown[FROST_NOVA]);
  start_zone(1);
  with_powers({true, true, false}, {3, 3, 0});
  for (int p : {FROST_NOVA, ARMAGEDDON}) {
    ws->ShowTutorial();
    ASSERT_EQ(powers().tutorial_power(), p);
    click(button(p).button);
    ticks(70);
  }
  ws->ShowTutorial();
  EXPECT_EQ(powers().tutorial_power(), -1);
  // Still so after a restart.
  restart();
  start_zone(1);
  with_powers({true, true, false}, {3, 3, 0});
  ws->ShowTutorial();
  EXPECT_EQ(powers().tutorial_power(), -1);
  EXPECT_TRUE(power_tutorial_displayed(FROST_NOVA));
  EXPECT_FALSE(power_tutorial_displayed(INVINCIBILITY));
}

}  // namespace
}  // namespace vorlash
