// The revive screen in the headless game, opened as the hero's death opens it: the countdown on
// unscaled time, the rising crystal price, when the advertisement button shows and what a late
// answer of the advertisement may do, and declining (a life lost, the run lost).
#include <functional>

#include "engine/ui/navigation.hpp"
#include "game/conditions.hpp"
#include "game/config/player_config.hpp"
#include "tests/hud/run_screens_fixture.hpp"

namespace vorlash {
namespace {

using engine::Time;

class ReviveScreenTest : public RunScreensTest {
 public:
  using RunScreensTest::tap_key;
  using RunScreensTest::tap_pad;

 protected:
  // The death path: the hero at or below zero, then the revive offer.
  void die(bool show_ad = false, float health = 0) {
    hero().health = health;
    engine::Bound<RunStops>::get().open_revive(show_ad);
  }
  // The run's end loads the menu scene; the menu's start lets time run again.
  // A press needs the screen open for a moment (see ReviveScreen::kArmDelay).
  void die_and_wait(bool show_ad = false, float health = 0) {
    die(show_ad, health);
    seconds(ReviveScreen::kArmDelay + 0.05f);
  }
  bool back_in_menu() {
    bool ok = tick_until([] { return engine::SceneManager::active_scene() == 0; }, 300);
    Time::set_time_scale(1);
    return ok;
  }
  // A rewarded video that is always ready and waits for the test to answer.
  void ads_ready() { ads.rewarded_is_available = true; }
  int videos() const { return static_cast<int>(ads.rewarded_shown.size()); }
};

TEST_F(ReviveScreenTest, CountdownRunsOnUnscaledTimeAndTheEndLosesTheRun) {
  start_zone(1);
  GI::lives = 4;
  hero().sc = 40;  // a lost run banks its gold
  int gold = GI::gold;
  die();
  ASSERT_TRUE(revive().is_open());
  EXPECT_TRUE(Time::is_paused());
  ticks(1);  // the clock shows the start of a tick: the tick of the death still counts
  double game_time = Time::time();
  seconds(2);
  EXPECT_EQ(Time::time(), game_time);
  EXPECT_EQ(revive().CounterValueText->text, "3");
  EXPECT_EQ(revive().CounterValueText_Shadow->text, "3");
  EXPECT_NEAR(revive().RadialFillBackground->fill_amount, 0.6f, 0.02f);
  // Away from the game, the countdown waits.
  engine::World::current().broadcast_application_focus(false);
  seconds(10);
  EXPECT_TRUE(revive().is_open());
  engine::World::current().broadcast_application_focus(true);
  EXPECT_FALSE(pause().is_shown());  // no pause over a dead hero
  seconds(2.9f);
  EXPECT_TRUE(revive().is_open());
  seconds(0.2f);
  EXPECT_FALSE(revive().is_open());
  ASSERT_TRUE(back_in_menu());
  EXPECT_EQ(GI::lives, 3);
  EXPECT_EQ(GI::gold, gold + 40);
  EXPECT_EQ(GI::persistentRunData.current_health, 0);
}

// With an empty purse the keys are not stuck: the revive is dimmed, the focus starts on what can
// be taken, Enter on the revive says why nothing happens, and Escape or the pad's B decline.
TEST_F(ReviveScreenTest, WithoutCrystalsTheFocusStartsOnAChoiceThatCanBeTakenAndEscapeOrBDeclines) {
  using engine::Key;
  using engine::PadButton;
  using engine::ui::Navigation;
  struct Case {
    const char* what;
    bool ad;
    std::function<void(ReviveScreenTest&)> decline;
  } cases[] = {
      {"Escape, with no advertisement", false, [](ReviveScreenTest& t) { t.tap_key(Key::Escape); }},
      {"the pad's B, with the advertisement", true,
       [](ReviveScreenTest& t) {
         engine::Input::queue_pad_connection(true);
         t.tap_pad(PadButton::B);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    start_zone(1);
    GI::CreateNewGUID();  // the advertisement is considered once a run
    ads_ready();
    GI::config.ad_revive_rate = c.ad ? 1.f : 0.f;
    GI::last_ad_revive_time = {};
    GI::crystals = 0;
    GI::lives = 3;
    die_and_wait(c.ad);
    ASSERT_TRUE(revive().is_open());
    EXPECT_FALSE(revive().revive_affordable());
    EXPECT_NE(revive().ReviveButton->normal_tint, engine::Color::white()) << "dimmed";
    ticks(1);
    EXPECT_EQ(Navigation::focused(), c.ad ? revive().AdReviveButton : revive().QuitButton);
    tap_key(Key::Up);  // onto the revive: the buttons of the row above
    tap_key(Key::Left);
    ASSERT_EQ(Navigation::focused(), revive().ReviveButton);
    tap_key(Key::Enter);
    EXPECT_TRUE(revive().is_open()) << "no revive without the price";
    EXPECT_TRUE(revive().notice_shown());
    EXPECT_EQ(revive().notice.text->text, "not enough crystals");
    EXPECT_EQ(videos(), 0);
    c.decline(*this);
    EXPECT_FALSE(revive().is_open()) << "declined";
    ASSERT_TRUE(back_in_menu());
    EXPECT_EQ(GI::lives, 2);
    engine::Input::queue_pad_connection(false);
    ticks(2);
  }
}

TEST_F(ReviveScreenTest, CrystalRevivesCostMoreEachTimeAndAnAdReviveRaisesThePriceToo) {
  start_zone(1);
  ads_ready();
  GI::config.ad_revive_rate = 1;
  GI::crystals = 1000;
  struct Step {
    bool by_ad;
    int price_before;
  };
  const Step steps[] = {{true, 50}, {false, 100}, {false, 150}, {false, 200}};
  int crystals = GI::crystals;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.price_before);
    // Two hits in one frame: below zero, and the screen opens once.
    die_and_wait(s.by_ad, -35);
    uint32_t offer = revive().offer();
    engine::Bound<RunStops>::get().open_revive(s.by_ad);
    EXPECT_EQ(revive().offer(), offer);
    EXPECT_EQ(revive().CrystalCostToRevive(), s.price_before);
    EXPECT_EQ(revive().CrystalsToReviveText->text, std::to_string(s.price_before));
    EXPECT_EQ(revive().CrystalsWithPlayerText->text, std::to_string(crystals));
    if (s.by_ad) {
      ASSERT_TRUE(revive().AdReviveButton->object().active_self());
      click(revive().AdReviveButton);
      AdManager::ThrowRewardCallbacks();
      // Back on the pause screen, time still stopped, a short shield.
      EXPECT_TRUE(pause().is_shown());
      EXPECT_TRUE(Time::is_paused());
      pause_game(false);
    } else {
      click(revive().ReviveButton);
      crystals -= s.price_before;
      EXPECT_FALSE(Time::is_paused());
    }
    EXPECT_FALSE(revive().is_open());
    EXPECT_EQ(GI::crystals, crystals);
    EXPECT_FLOAT_EQ(hero().health, hero().max_health());
    EXPECT_TRUE(hero().condition_active(INVINCIBLE));
    ticks(1);
  }
  EXPECT_EQ(GI::revives_this_run, 4);
}

TEST_F(ReviveScreenTest, TheAdButtonShowsByTheOfferRulesOncePerRun) {
  start_zone(1);
  GI::config.ad_revive_rate = 1;  // the draw always passes
  const engine::DateTime now = engine::DateTime::utc_now();
  struct Case {
    const char* name;
    bool allowed;
    double last_ad_seconds_ago;
    float rate;
    bool shown;
  };
  const Case cases[] = {
      {"offered", true, 1e6, 1, true},
      {"not allowed by the death", false, 1e6, 1, false},
      {"within the cool-down", true, 100, 1, false},
      {"draw fails", true, 1e6, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GI::CreateNewGUID();  // a new run
    GI::last_ad_revive_time = now.plus_seconds(-c.last_ad_seconds_ago);
    GI::config.ad_revive_rate = c.rate;
    die_and_wait(c.allowed);
    EXPECT_EQ(revive().AdReviveButton->object().active_self(), c.shown);
    click(revive().QuitButton);
    ASSERT_TRUE(back_in_menu());
    start_zone(1);
  }
  // Considered once per run, shown or not.
  GI::CreateNewGUID();
  GI::last_ad_revive_time = {};
  GI::config.ad_revive_rate = 1;
  GI::crystals = 100;
  die_and_wait(true);
  EXPECT_TRUE(revive().AdReviveButton->object().active_self());
  click(revive().ReviveButton);
  die_and_wait(true);
  EXPECT_FALSE(revive().AdReviveButton->object().active_self());
}

TEST_F(ReviveScreenTest, WithoutAVideoTheAdButtonLeavesTheScreenAsItWas) {
  start_zone(1);
  GI::config.ad_revive_rate = 1;
  die_and_wait(true);
  ASSERT_TRUE(revive().AdReviveButton->object().active_self());
  seconds(1);
  click(revive().AdReviveButton);
  EXPECT_TRUE(revive().is_open());
  EXPECT_FALSE(revive().ad_running());
  EXPECT_EQ(GI::last_ad_revive_time, engine::DateTime{});
  seconds(1);
  EXPECT_EQ(revive().CounterValueText->text, "3");  // still counting
}

TEST_F(ReviveScreenTest, TheCountdownWaitsForTheVideoAndALateAnswerRevivesNobody) {
  start_zone(1);
  ads_ready();
  GI::config.ad_revive_rate = 1;
  GI::lives = 3;
  die_and_wait(true);
  click(revive().AdReviveButton);
  EXPECT_EQ(videos(), 1);
  EXPECT_TRUE(revive().ad_running());
  EXPECT_GT(GI::last_ad_revive_time.ticks, 0);
  seconds(8);
  EXPECT_TRUE(revive().is_open());
  click(revive().QuitButton);  // no leaving while the video plays
  EXPECT_TRUE(revive().is_open());
  // A failed video ends the run as declining does.
  AdManager::ThrowRewardFailCallbacks();
  EXPECT_FALSE(revive().is_open());
  ASSERT_TRUE(back_in_menu());
  EXPECT_EQ(GI::lives, 2);

  // A reward that arrives after its offer ended (kept by the network, answered late).
  start_zone(1);
  GI::CreateNewGUID();
  GI::last_ad_revive_time = {};
  die_and_wait(true);
  click(revive().AdReviveButton);
  std::vector<std::function<void()>> late = AdManager::rewardCallbacks;
  revive().EndRunBecauseThePlayerDiedAndDidNotRevive();
  for (auto& f : late) f();
  EXPECT_EQ(GI::revives_this_run, 0);
  EXPECT_FALSE(pause().is_shown());
  ASSERT_TRUE(back_in_menu());
  EXPECT_EQ(GI::lives, 1);
}

TEST_F(ReviveScreenTest, ShortOfCrystalsTheShopStopsTheCountdownAndClosingItGivesFiveSeconds) {
  start_zone(1);
  GI::crystals = 10;
  bound.menu.shop_opens = true;
  die_and_wait();
  seconds(3);
  click(revive().ReviveButton);
  EXPECT_EQ(bound.menu.shops, 1);
  EXPECT_FALSE(revive().ThisScreenOnFocus);
  seconds(10);
  EXPECT_TRUE(revive().is_open());
  EXPECT_EQ(GI::crystals, 10);
  GI::crystals = 60;
  revive().on_shop_closed();
  EXPECT_EQ(revive().CrystalsWithPlayerText->text, "60");
  seconds(4.5f);
  EXPECT_TRUE(revive().is_open());
  click(revive().ReviveButton);
  EXPECT_FALSE(revive().is_open());
  EXPECT_EQ(GI::crystals, 10);
}

TEST_F(ReviveScreenTest, AJumpPressedAsTheHeroDiesBuysNothing) {
  start_zone(1);
  GI::crystals = 500;
  die();
  tap_key(engine::Key::Space);
  tap_key(engine::Key::Enter);
  EXPECT_TRUE(revive().is_open());
  EXPECT_EQ(GI::crystals, 500);
  // Once armed, the keys work the screen like a pointer.
  seconds(0.5f);
  tap_key(engine::Key::Enter);
  EXPECT_FALSE(revive().is_open());
  EXPECT_EQ(GI::crystals, 450);
}

TEST_F(ReviveScreenTest, DecliningCostsALifeAndLosesTheRun) {
  start_zone(1);
  GI::lives = 5;
  int runs = GI::totalRuns, won = GI::wonRuns;
  die_and_wait();
  click(revive().QuitButton);
  click(revive().QuitButton);
  ASSERT_TRUE(back_in_menu());
  EXPECT_EQ(GI::lives, 4);
  EXPECT_EQ(GI::totalRuns, runs + 1);
  EXPECT_EQ(GI::wonRuns, won);
}

TEST_F(ReviveScreenTest, TwoDeadlyHitsInOneTickOpenItOnceAndTheReviveHealsWhole) {
  start_zone(1);
  GI::crystals = 50;
  hero().take_damage(hero().max_health() * 3, false);
  hero().take_damage(hero().max_health() * 3, false);
  EXPECT_FALSE(revive().is_open()) << "the fall plays first";
  ticks(32);
  ASSERT_TRUE(revive().is_open());
  EXPECT_EQ(hero().death_menu_count, 1);
  EXPECT_TRUE(Time::is_paused());
  seconds(ReviveScreen::kArmDelay + 0.05f);
  click(revive().ReviveButton);
  EXPECT_FLOAT_EQ(hero().health, hero().max_health());
  EXPECT_EQ(GI::crystals, 0);
  seconds(1);
  EXPECT_TRUE(hero().is_alive());
}

// The game closed (or killed) on the revive screen: the run is still there, the hero still dead.
TEST_F(ReviveScreenTest, AGameLeftOnTheReviveScreenOffersItAgainWhenTheRunResumes) {
  start_zone(1);
  // Into the second room, so the save holds a run in progress.
  for (auto& e : GI::level.enemys)
    if (e) engine::destroy(&e->object());
  GI::level.enemys.clear();
  ticks(2);
  engine::Vec3 p = engine::World::current().find("level_exit")->transform().position();
  hero().teleport_player({p.x, p.y - 0.5f, 0});
  ASSERT_TRUE(tick_until([] { return GI::persistentRunData.room_zero_completed; }, 300));
  ASSERT_TRUE(tick_until(
      [] { return GI::loading_count == 0 && GI::player && engine::SceneManager::active_scene() == kRunScene; }, 600));
  ticks(5);
  GI::lives = 3;
  die_and_wait();
  engine::World::current().broadcast_application_quit();
  ASSERT_TRUE(save_save());
  const int rooms = GI::persistentRunData.rooms_completed;

  restart();
  ASSERT_GT(GI::persistentRunData.current_health, 0);
  resume_or_start_zone(std::nullopt);
  ASSERT_TRUE(tick_until([] { return RunScreens::revive_screen()->is_open(); }, 900));
  EXPECT_EQ(hero().health, 0);
  EXPECT_FALSE(revive().AdReviveButton->object().active_self());
  EXPECT_FALSE(pause().is_shown());
  EXPECT_EQ(GI::persistentRunData.rooms_completed, rooms);
  seconds(ReviveScreen::kArmDelay + 0.05f);
  click(revive().QuitButton);
  ASSERT_TRUE(back_in_menu());
  EXPECT_EQ(GI::lives, 2);

  // Nothing is left over for the next run.
  restart();
  start_zone(1);
  tap_key(engine::Key::Escape);
  EXPECT_TRUE(pause().is_shown());
  EXPECT_FALSE(revive().is_open());
}

// Without a revive screen the death path still declines, and the menu finds the clock going.
TEST_F(WorldTest, WithoutAReviveScreenDeathDeclines) {
  RunScreens::revive_ = nullptr;
  GI::lives = 2;
  Time::set_time_scale(0);
  run_screen_bindings().stops.open_revive(false);
  EXPECT_EQ(GI::lives, 1);
  EXPECT_FALSE(Time::is_paused());
}

}  // namespace
}  // namespace vorlash
