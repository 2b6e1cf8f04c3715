// The house ad network in the headless game: its full-screen ad over the revive screen and at a
// run's end, worked by pointer presses as a player would. A video pays only when it ran to its
// end, a skipped one leaves the revive offer as it was, a run's end waits at most three seconds
// for its interstitial, and the notice reaches the menu that loads after it.
#include <string>

#include "engine/core/log.hpp"
#include "services/ads/ad_sdk_bootstrap.hpp"
#include "services/ads/house_ad_network.hpp"
#include "tests/hud/run_screens_fixture.hpp"
#include "ui/ads/house_ad_screen.hpp"
#include "ui/menu/main_menu.hpp"
#include "ui/menu/menu_requests.hpp"

namespace vorlash {
namespace {

class HouseAdsTest : public RunScreensTest {
 protected:
  void SetUp() override {
    RunScreensTest::SetUp();
    use_network(HouseAdSettings{});
  }
  // The network of the desktop with `settings`, its bootstrap on the host and its screen.
  void use_network(HouseAdSettings settings) {
    house.reset();
    bound_house.reset();
    house = std::make_unique<HouseAdNetwork>(settings);
    bound_house = std::make_unique<test_support::TestBinding<AdNetwork>>(*house);
    AdManager::reset();
    AdManager::Initialize();
    // One bootstrap steps whichever network is bound; it started the first one itself.
    if (GI::go->get_component<AdSdkBootstrap>())
      house->initialise(AdSdkBootstrap::setup);
    else
      GI::go->add_component<AdSdkBootstrap>();
    if (!screen) {
      screen = build_house_ad_screen();
      bound_screen = std::make_unique<test_support::TestBinding<AdScreen>>(*screen);
    }
    ticks(1);
  }
  void TearDown() override {
    RunScreensTest::TearDown();
    bound_screen.reset();
    bound_house.reset();
    house.reset();
  }
  std::string close_caption() {
    EXPECT_EQ(screen->close_caption.text->text, screen->close_caption.shadow->text);
    return screen->close_caption.get();
  }
  // Dies with the video offered, once the network has one.
  void die_with_video() {
    GI::config.ad_revive_rate = 1;
    GI::last_ad_revive_time = {};
    seconds(1);  // the video loads
    ASSERT_TRUE(AdManager::rewarded_video_available());
    hero().health = 0;
    engine::Bound<RunStops>::get().open_revive(true);
    seconds(ReviveScreen::kArmDelay + 0.1f);
    click(revive().AdReviveButton);
    ASSERT_TRUE(screen->is_open());
  }
  std::unique_ptr<HouseAdNetwork> house;
  std::unique_ptr<test_support::TestBinding<AdNetwork>> bound_house;
  std::unique_ptr<test_support::TestBinding<AdScreen>> bound_screen;
  HouseAdScreen* screen = nullptr;
};

TEST_F(HouseAdsTest, AVideoWatchedToItsEndRevivesTheHero) {
  start_zone(1);
  die_with_video();
  EXPECT_EQ(screen->showing().format, AdFormat::Rewarded);
  EXPECT_EQ(screen->showing().placement, "Ad Revive");
  EXPECT_EQ(close_caption(), "SKIP");
  seconds(10);
  EXPECT_TRUE(revive().is_open()) << "the revive offer waits under the video";
  EXPECT_EQ(screen->progress_text.get(), "Reward in 5 s");
  seconds(5.2f);
  EXPECT_EQ(close_caption(), "CLAIM REWARD");
  click(screen->close_button);
  EXPECT_FALSE(screen->is_open());
  EXPECT_FALSE(revive().is_open());
  EXPECT_EQ(GI::revives_this_run, 1);
  EXPECT_TRUE(pause().is_shown()) << "back on a paused game";
}

TEST_F(HouseAdsTest, ASkippedVideoPaysNothingAndTheOfferGoesOn) {
  start_zone(1);
  GI::lives = 3;
  die_with_video();
  seconds(3);
  click(screen->close_button);
  EXPECT_FALSE(screen->is_open());
  EXPECT_EQ(GI::revives_this_run, 0);
  ticks(2);
  EXPECT_TRUE(revive().is_open());
  EXPECT_FALSE(revive().ad_running()) << "the countdown runs again";
  const std::string before = revive().CounterValueText->text;
  seconds(1.5f);
  EXPECT_NE(revive().CounterValueText->text, before);
  click(revive().QuitButton);
  EXPECT_FALSE(revive().is_open());
  EXPECT_EQ(GI::lives, 2);
}

TEST_F(HouseAdsTest, WhenShowsFailTheVideoRevivesNobodyAndTheRunEndsAsDeclined) {
  use_network(HouseAdSettings{.fill = AdFill::Fail});
  start_zone(1);
  GI::lives = 3;
  GI::config.ad_revive_rate = 1;
  seconds(1);
  hero().health = 0;
  engine::Bound<RunStops>::get().open_revive(true);
  seconds(ReviveScreen::kArmDelay + 0.1f);
  click(revive().AdReviveButton);
  EXPECT_FALSE(screen->is_open());
  EXPECT_FALSE(revive().is_open());
  EXPECT_EQ(GI::lives, 2);
}

class RunEndAdTest : public HouseAdsTest {
 protected:
  void SetUp() override {
    HouseAdsTest::SetUp();
    engine::SceneManager::register_scene(0, "menu", build_menu_scene);
  }
  // The menu's own answer to the run, which keeps the notice for the menu that loads next.
  MenuRequests menu_requests;
  test_support::TestBinding<MenuScreens> bound_menu{menu_requests};
  // A run of the second world ends with the interstitial due.
  void end_run() {
    start_zone(1);
    hero().selected_world = 6;
    GI::is_premium = false;
    GI::config.intestitial_rate = 2;
    GI::last_interstitial_time = {};
    GI::on_run_end(false);
  }
  bool in_menu() { return engine::SceneManager::active_scene() == 0 && MainMenu::Sgt; }
};

TEST_F(RunEndAdTest, TheInterstitialShowsAsSoonAsItIsReadyAndTheNoticeReachesTheNewMenu) {
  engine::LogCapture log;
  end_run();
  EXPECT_FALSE(screen->is_open()) << "it is still loading";
  ASSERT_TRUE(tick_until([&] { return screen->is_open(); }, 60));
  EXPECT_EQ(screen->showing().format, AdFormat::Interstitial);
  ASSERT_TRUE(tick_until([&] { return in_menu(); }, 600)) << "the menu loads behind the ad";
  EXPECT_TRUE(log.contains("Menu: the notice after the run-end advertisement"));
  EXPECT_FALSE(GI::WaitingForAdAdvise);
  EXPECT_TRUE(screen->is_open());
  click(screen->close_button);
  EXPECT_TRUE(screen->is_open()) << "not before its five seconds";
  EXPECT_NE(close_caption(), "CLOSE  X");
  seconds(5);
  EXPECT_EQ(close_caption(), "CLOSE  X");
  click(screen->close_button);
  EXPECT_FALSE(screen->is_open());
}

TEST_F(RunEndAdTest, AnInterstitialNotReadyInThreeSecondsIsLeftOutAndNeverShownLater) {
  // Slower than the whole run: the load asked for at the run's start is not over at its end.
  use_network(HouseAdSettings{.fill = AdFill::Slow, .slow_load_seconds = 30});
  engine::LogCapture log;
  end_run();
  seconds(2.5f);
  EXPECT_FALSE(in_menu());
  ASSERT_TRUE(tick_until([&] { return in_menu(); }, 120));
  EXPECT_TRUE(log.contains("Run End: no interstitial in time; on to the menu without it"));
  seconds(35);  // the load finishes meanwhile
  EXPECT_FALSE(screen->is_open());
  EXPECT_FALSE(log.contains("Menu: the notice after the run-end advertisement"));
}

TEST_F(RunEndAdTest, APremiumPlayerGoesStraightToTheMenu) {
  start_zone(1);
  hero().selected_world = 6;
  GI::is_premium = true;
  GI::config.intestitial_rate = 2;
  GI::on_run_end(false);
  ASSERT_TRUE(tick_until([&] { return in_menu(); }, 120));
  seconds(2);
  EXPECT_FALSE(screen->is_open());
  EXPECT_EQ(house->shows(), 0);
}

}  // namespace
}  // namespace vorlash
