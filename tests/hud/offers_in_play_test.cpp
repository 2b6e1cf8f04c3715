// The offers as they come in play: the travelling merchant of a zone's fifth room, met on the way
// to the exit, taken or skipped by a player, by the perk policy and by the autoplay bot; and the
// run level-ups, granted as the experience bar fills after the room is cleared.
#include <filesystem>

#include "bot/perk_picker.hpp"
#include "bot/screen_presser.hpp"
#include "engine/ui/slider.hpp"
#include "services/ad_manager.hpp"
#include "tests/hud/played_run_fixture.hpp"

namespace vorlash {
namespace {

using State = LevelUpScreen::State;

class MerchantTest : public PlayedRunTest {
 protected:
  void SetUp() override {
    PlayedRunTest::SetUp();
    GI::config.ad_merchant_appear_rate = 1;  // the merchant always stays
    start_room("1_5");
    trader = engine::World::current().find("ad_merchant");
    ASSERT_TRUE(trader && trader->active_self());
  }
  // Walks right until the merchant's screen opens, taking the angel's perk on the way.
  bool walk_to_the_merchant() {
    engine::Input::queue_key(engine::Key::D, true);
    bool reached = tick_until(
        [&] {
          take_first_option();
          return merchant().is_open();
        },
        1200);
    engine::Input::queue_key(engine::Key::D, false);
    return reached;
  }
  // A rewarded video that is always ready and rewards when shown.
  void ads_reward() {
    ads.rewarded_is_available = true;
    ads.rewards_when_shown = true;
  }
  engine::ObjectRef trader;  // the merchant's figure in the room
  int perks() const {
    int n = 0;
    for (int32_t s : hero().run_upgrades) n += s;
    return n;
  }
};

TEST_F(MerchantTest, ReachingTheMerchantOpensItsScreenAndItsPerkCanBeTaken) {
  ads_reward();
  ASSERT_TRUE(walk_to_the_merchant());
  EXPECT_EQ(merchant().state(), State::Merchant);
  EXPECT_TRUE(engine::Time::is_paused()) << "play stands still behind it";
  ASSERT_TRUE(trader);
  EXPECT_FALSE(trader->active_self()) << "met once";
  EXPECT_EQ(offered(OfferSource::Angel), 1);
  EXPECT_EQ(offered(OfferSource::Merchant), 1);
  std::filesystem::path pictures = std::filesystem::path(VORLASH_BINARY_DIR) / "screens";
  std::filesystem::create_directories(pictures);
  EXPECT_TRUE(eng->screenshot((pictures / "merchant_offer.png").string()));
  int before = perks();
  click(merchant().adButton);
  ASSERT_TRUE(merchant().continueButton->object().active_self()) << "the video shows the perk";
  Upgrade shown = merchant().options[2];
  click(merchant().continueButton);
  EXPECT_FALSE(merchant().is_open());
  EXPECT_FALSE(engine::Time::is_paused());
  EXPECT_EQ(perks(), before + 1);
  EXPECT_EQ(hero().run_upgrades[shown], 1);
}

TEST_F(MerchantTest, SkippingTheMerchantTakesNothing) {
  ASSERT_TRUE(walk_to_the_merchant());
  int before = perks();
  click(merchant().skipButton);
  EXPECT_FALSE(merchant().is_open());
  EXPECT_FALSE(engine::Time::is_paused());
  EXPECT_EQ(perks(), before);
}

TEST_F(MerchantTest, ThePerkPolicyAndTheBotTakeItWhenAVideoIsReadyAndSkipItOtherwise) {
  struct Case {
    bool video;
    int gained;
  };
  PerkPicker* picker = install_perk_picker(PerkPolicy::First);
  for (Case c : {Case{false, 0}, Case{true, 1}}) {
    SCOPED_TRACE(c.video);
    if (c.video) ads_reward();
    ASSERT_TRUE(walk_to_the_merchant());
    int before = perks();
    EXPECT_TRUE(tick_until([] { return !merchant().is_open(); }, 60)) << "the perk policy answers it";
    EXPECT_EQ(perks(), before + c.gained);
    // Again through the bot's hand, the picker out of the way.
    picker->set_enabled(false);
    merchant().ShowMerchantScreen();
    before = perks();
    ScreenPresser bot({});
    EXPECT_TRUE(tick_until(
        [&] {
          bot.tick(false);
          return !merchant().is_open();
        },
        120));
    EXPECT_EQ(perks(), before + c.gained);
    picker->set_enabled(true);
    // The next merchant is met in a new room.
    GI::last_ad_merchant_time = {};
    start_room("1_5");
  }
}

class RunLevelUpTest : public PlayedRunTest {};

TEST_F(RunLevelUpTest, TheLevelUpOpensWhenTheExperienceBarFillsAfterTheRoomIsCleared) {
  start_room("1_1");
  ASSERT_TRUE(tick_until([] { return level_up().is_open(); }, 60)) << "the zone's starting perk";
  ASSERT_TRUE(take_first_option());
  ASSERT_TRUE(tick_until([] { return !level_up().is_open(); }, 60));
  engine::Time::set_time_scale(1);
  const int32_t level = hero().run_level;
  ASSERT_GE(GI::level.run_xp, hero().get_xp_needed_to_level_up(level)) << "the room pays a level";
  // The power that ends the room, pressed as a player does.
  GI::power_uses_left[ARMAGEDDON] = 1;
  tap_key(engine::Key::Two);
  ASSERT_TRUE(GI::level.enemys.empty());
  // The room's rewards start the bar; the level waits for it to fill.
  ASSERT_TRUE(tick_until([] { return hud().xp_animating() || level_up().is_open(); }, 120));
  EXPECT_FALSE(level_up().is_open()) << "not at the clear: the bar fills first";
  EXPECT_EQ(hero().run_level, level);
  int ticks = 0;
  float bar = 0;
  ASSERT_TRUE(tick_until(
      [&] {
        ++ticks;
        bar = std::max(bar, hud().xp_bar->value());
        return level_up().is_open();
      },
      120));
  EXPECT_GT(ticks, 1);
  EXPECT_FLOAT_EQ(bar, hud().xp_bar->max_value) << "the bar was full when the level came";
  EXPECT_EQ(hero().run_level, level + 1);
  EXPECT_EQ(offered(OfferSource::LevelUp), 1);
  EXPECT_TRUE(take_first_option());
}

}  // namespace
}  // namespace vorlash
