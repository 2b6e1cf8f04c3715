// The loading bracket and the loading screen: nesting, finishing, callbacks, the first-load
// hook, the label, and a screen asset that cannot load.
#include <string>

#include "engine/core/log.hpp"
#include "game/loading_screen.hpp"
#include "services/attribution_events.hpp"
#include "services/session_start_data.hpp"
#include "startup_fixture.hpp"

using vorlash::GI;
using vorlash::LoadingScreen;

namespace {

// Opens and closes loading brackets on GI and ticks the engine to watch the screen follow. Showing
// only starts the load, so most tests wait in screen_up before they touch the screen. While a
// bracket is open the bar stops at 98%; the last close lets it fill, then the finish callbacks run
// and the screen goes away. The counters, callbacks and screen reference are all static state on
// GI, which the tests read directly.
class LoadingTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    vorlash::register_loading_screen_template();
    // The host comes before the two services because they are added as components to GI::go.
    make_host();
    GI::analytics_session_start = GI::go->add_component<vorlash::SessionStartData>();
    GI::attribution_events = GI::go->add_component<vorlash::AttributionEvents>();
  }
  LoadingScreen* screen() const { return GI::loading_screen.get(); }
  bool screen_up() {
    // Waits up to 600 ticks, ten seconds at 60 ticks a second, for the screen to appear.
    return tick_until([&] { return screen() != nullptr; }, 600);
  }
  // Needs a live screen. Each read also checks that the shadow shows the same text as the label,
  // and stoi stops at the percent sign, so "98%" gives 98.
  int label_percent() const {
    const std::string& t = screen()->loading_text->text;
    EXPECT_EQ(t, screen()->loading_text_shadow->text);
    EXPECT_EQ(t.back(), '%');
    return std::stoi(t);
  }
};

TEST_F(LoadingTest, TwoNestedBracketsKeepTheScreenUntilTheSecondClose) {
  GI::show_loading_screen();
  GI::show_loading_screen();
  EXPECT_EQ(GI::loading_count, 2);
  EXPECT_EQ(GI::max_loading_count, 2);
  ASSERT_TRUE(screen_up());
  EXPECT_TRUE(GI::is_loading);

  GI::hide_loading_screen();
  // Twenty seconds with one bracket still open: the bar holds and the label never passes 98%.
  for (int i = 0; i < 1200; ++i) {
    tick();
    ASSERT_NE(screen(), nullptr) << "closed with a bracket open, frame " << i;
    ASSERT_LE(screen()->get_progress(), 0.98f);
    ASSERT_LE(label_percent(), 98);
  }
  // The loop sets only upper bounds, which a bar stuck at zero would meet too; this proves that it
  // climbed to its hold.
  EXPECT_EQ(label_percent(), 98);  // held at the top
  GI::hide_loading_screen();
  // The maximum drops to 0 in the closing call itself, while the screen may take up to 120 more
  // ticks to go.
  EXPECT_EQ(GI::max_loading_count, 0);
  EXPECT_TRUE(tick_until([&] { return screen() == nullptr; }, 120));
  EXPECT_FALSE(GI::is_loading);
  EXPECT_EQ(count_named("loading_screen"), 0u);
}

TEST_F(LoadingTest, ABracketOpenedWhileFinishingReusesTheScreenAndPullsTheBarBack) {
  GI::show_loading_screen();
  ASSERT_TRUE(screen_up());
  ticks(660);  // the bar reaches its hold
  GI::hide_loading_screen();
  // 0.985 lies above the 0.98 hold, so passing it proves the bar is finishing, yet the screen is
  // still there to be reused. The null check comes first because the screen may vanish between
  // ticks.
  ASSERT_TRUE(tick_until([&] { return screen() && screen()->get_progress() > 0.985f; }, 60));
  LoadingScreen* finishing = screen();

  GI::show_loading_screen();
  for (int i = 0; i < 120; ++i) {
    tick();
    // The same pointer on every tick means that the finishing screen was kept, and the bar must be
    // back at or below 0.98 from the first tick on.
    ASSERT_EQ(screen(), finishing);
    ASSERT_LE(screen()->get_progress(), 0.98f);
    ASSERT_LE(label_percent(), 98);
  }
  EXPECT_EQ(count_named("loading_screen"), 1u);
  EXPECT_TRUE(GI::is_loading);
  GI::hide_loading_screen();
  EXPECT_TRUE(tick_until([&] { return screen() == nullptr; }, 120));
  EXPECT_FALSE(GI::is_loading);
}

TEST_F(LoadingTest, AFinishCallbackRunsOnceWhenTheBarIsFullAndFirstLoadHooksOnlyOnce) {
  int runs = 0;
  std::vector<int> order;
  GI::show_loading_screen();
  ASSERT_TRUE(screen_up());
  // The callbacks hold references to locals of this test, so the test must outlive the load; it
  // waits below until the screen has closed.
  GI::add_on_finish_load([&] {
    ++runs;
    order.push_back(1);
  });
  GI::add_on_finish_load([&] { order.push_back(2); });
  GI::hide_loading_screen();
  ticks(5);
  EXPECT_EQ(runs, 0) << "ran before the bar was full";
  ASSERT_TRUE(tick_until([&] { return screen() == nullptr; }, 900));
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  // The callback list is emptied once it has run, which is why the second load further down leaves
  // runs at 1.
  EXPECT_EQ(GI::onFinishLoad, nullptr);
  EXPECT_FALSE(GI::first_load_of_this_instance);
  EXPECT_TRUE(GI::analytics_session_start->first_load_measured);
  ticks(2);
  EXPECT_EQ(GI::attribution_events->session_starts_sent, 1);

  // A second screen: the callback does not run again and the first-load hook stays quiet.
  GI::analytics_session_start->first_load_measured = false;
  GI::show_loading_screen();
  ASSERT_TRUE(screen_up());
  GI::hide_loading_screen();
  ASSERT_TRUE(tick_until([&] { return screen() == nullptr; }, 900));
  ticks(2);
  EXPECT_EQ(runs, 1);
  // The flag was put back to false by hand before the second load, so a hook that ran again would
  // show here as true.
  EXPECT_FALSE(GI::analytics_session_start->first_load_measured);
  EXPECT_EQ(GI::attribution_events->session_starts_sent, 1);
}

TEST_F(LoadingTest, ClosingMoreOftenThanOpeningNeverGoesBelowZero) {
  // Nothing is open yet. If these closes counted down to -2, the open that follows would give -1
  // instead of 1, and a load could never balance.
  GI::hide_loading_screen();
  GI::hide_loading_screen();
  EXPECT_EQ(GI::loading_count, 0);
  GI::show_loading_screen();
  EXPECT_EQ(GI::loading_count, 1);
  EXPECT_EQ(GI::max_loading_count, 1);
}

TEST_F(LoadingTest, AScreenAssetThatCannotLoadStillFinishesTheLoadAfterTheTimeOut) {
  engine::AssetStore::instance().clear();  // no "loading_screen" template
  engine::LogCapture log;
  int runs = 0;
  GI::add_on_finish_load([&] { ++runs; });
  GI::show_loading_screen();
  ticks(60);
  EXPECT_TRUE(
      log.contains(engine::LogLevel::Error, "Tried spawning invalid addressable! spawn_addressable(loading_screen)"));
  // The failed spawn is already logged, but the callback must wait for the time-out.
  EXPECT_EQ(runs, 0);
  // The time-out in seconds becomes ticks at 60 a second, with one more second of slack.
  const int timeout_ticks = static_cast<int>(vorlash::kLoadingScreenFailureTimeout * 60) + 60;
  EXPECT_TRUE(tick_until([&] { return runs == 1; }, timeout_ticks));
  EXPECT_FALSE(GI::is_loading);
  EXPECT_TRUE(log.contains(engine::LogLevel::Error, "No loading screen could be shown"));
  // Ten more seconds show that the time-out doesn't fire the callback again.
  ticks(600);
  EXPECT_EQ(runs, 1);
}

TEST_F(LoadingTest, ScreenChangesReportThePropertiesInOrder) {
  GI::notify_screen_changed("A");
  GI::notify_screen_changed("B");
  EXPECT_EQ(GI::current_screen, "B");
  EXPECT_EQ(GI::previous_screen, "A");
  using vorlash::Analytics;
  using vorlash::AnalyticUserProperty;
  EXPECT_EQ(Analytics::user_property(AnalyticUserProperty::current_screen), "B");
  EXPECT_EQ(Analytics::user_property(AnalyticUserProperty::previous_screen), "A");
  EXPECT_EQ(Analytics::user_property(AnalyticUserProperty::previous_screen_2), "null");
  // Every change sets all three properties, oldest screen first. On the change to B, A moves into
  // previous_screen, and "null" stands where no earlier screen exists.
  std::vector<std::pair<std::string, nlohmann::json>> expected = {
      {"previous_screen_2", "null"}, {"previous_screen", "null"}, {"current_screen", "A"},
      {"previous_screen_2", "null"}, {"previous_screen", "A"},    {"current_screen", "B"}};
  EXPECT_EQ(Analytics::recent_property_sets(), expected);
}

TEST_F(LoadingTest, SessionCountAndReset) {
  engine::LogCapture log;
  GI::todaySessions = 2;
  GI::totalSessions = 9;
  GI::increase_sessions_count();
  EXPECT_TRUE(log.contains("Sessions today: 3. Total sessions: 10"));
  // The property follows today's count, 2 + 1 = 3, and not the total of 10.
  EXPECT_EQ(vorlash::Analytics::user_property(vorlash::AnalyticUserProperty::cumulative_sessions), 3);
  GI::reset();
  EXPECT_EQ(GI::perks_chosen, "No Perk Collected");
  EXPECT_EQ(GI::angel_perks_chosen, "No Perk Collected");
}

}  // namespace
