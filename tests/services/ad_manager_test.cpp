// The ad facade over a scripted network: callbacks wait for the event they belong to, an
// interstitial waits until it is ready, a video closed early leaves nothing behind for the next
// request, and every impression reaches analytics and attribution with its ad-revenue record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/scene/world.hpp"
#include "services/ad_manager.hpp"
#include "services/analytics.hpp"
#include "services/attribution_events.hpp"
#include "tests/support/service_doubles.hpp"

namespace vorlash {
namespace {

// Plays ads through the static AdManager while the test itself acts as the network: a request goes
// in with callbacks made by note(), a call on `ads` such as grant() or become_ready() then
// triggers the outcome, and `calls` shows which callbacks ran and in what order. The facade, the
// analytics state and the current world are all global, so each test sets them up afresh and takes
// the facade and world down again. The doubles are members, which puts them in place before SetUp
// initializes the facade.
class AdManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Requests and callbacks left by an earlier test live in static state, so they are dropped
    // before Initialize runs.
    AdManager::reset();
    Analytics::reset_local_state();
    engine::World::set_current(&world);
    AdManager::Initialize();
  }
  void TearDown() override {
    AdManager::reset();
    world.clear();
    engine::World::set_current(nullptr);
  }
  engine::World world;
  test_support::BoundServiceDoubles services;
  test_support::ScriptedAdNetwork& ads = services.ads;
  std::vector<std::string> calls;
  AdManager::Callback note(const std::string& what) {
    // `what` is captured by value because the callback can run long after the string passed in has
    // gone.
    return [this, what] { calls.push_back(what); };
  }
};

TEST_F(AdManagerTest, TwoRewardedRequestsInARowAreBothPaidByTheNextReward) {
  ads.rewarded_is_available = true;
  AdManager::PlayRewardedVideo("Ad Revive", note("revive"), note("revive failed"));
  AdManager::PlayRewardedVideo("Perk Ad Reroll", note("reroll"));
  // There is one currentAdCall, so the second request overwrites the first one's origin, while the
  // reward callbacks pile up in a list. A single grant therefore runs both, in the order they were
  // asked for.
  EXPECT_EQ(AdManager::currentAdCall.adOrigin, "Perk Ad Reroll");
  EXPECT_EQ(AdManager::currentAdCall.adType, "Rewarded Video");
  ads.grant();
  EXPECT_EQ(calls, (std::vector<std::string>{"revive", "reroll"}));
  EXPECT_TRUE(AdManager::currentAdCall.adType.empty());
  // Both lists are empty again: a failure now pays nobody.
  ads.fail_video();
  EXPECT_EQ(calls.size(), 2u);
}

TEST_F(AdManagerTest, AFailedVideoRunsOnlyTheFailureCallbacksAndNoVideoChangesNothing) {
  ads.rewarded_is_available = true;
  AdManager::PlayRewardedVideo("Ad Revive", note("revive"), note("revive failed"));
  AdManager::PlayRewardedVideo("Perk Ad Reroll", note("reroll"));
  ads.fail_video();
  // The second request gave no failure callback, so one entry is all that a failure can add;
  // neither reward may run.
  EXPECT_EQ(calls, std::vector<std::string>{"revive failed"});
  ads.rewarded_is_available = false;
  AdManager::PlayRewardedVideo("Revive Screen", note("refill"));
  // With no video available the request must register nothing, or its callback would be paid by
  // some later, unrelated reward.
  EXPECT_TRUE(AdManager::rewardCallbacks.empty());
  EXPECT_TRUE(AdManager::currentAdCall.adType.empty());
  EXPECT_EQ(ads.rewarded_shown.size(), 2u) << "the third request reached no network";
}

TEST_F(AdManagerTest, AVideoClosedBeforeItsEndLeavesNothingForTheNextRequest) {
  ads.rewarded_is_available = true;
  AdManager::PlayRewardedVideo("Ad Merchant Encounter", note("merchant"));
  // Closing early must discard "merchant". Were it kept, the grant below would run it along with
  // "reroll", paying for a video that was not watched to its end.
  ads.close_early();
  EXPECT_FALSE(AdManager::ad_in_progress()) << "the screen that asked can see the video is over";
  AdManager::PlayRewardedVideo("Perk Ad Reroll", note("reroll"));
  ads.grant();
  EXPECT_EQ(calls, std::vector<std::string>{"reroll"});
}

TEST_F(AdManagerTest, AnInterstitialThatIsNotReadyIsShownWhenItBecomesReady) {
  AdManager::PlayInterstitial("Run End", note("to the menu"));
  // The unready request starts one load and keeps its callback; nothing runs or shows until the
  // network reports ready.
  EXPECT_EQ(ads.interstitial_loads, 1);
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(ads.interstitials_shown.empty());
  ads.become_ready();
  EXPECT_EQ(ads.interstitials_shown, std::vector<std::string>{"Run End"});
  EXPECT_EQ(calls, std::vector<std::string>{"to the menu"});
  // Ready again later: nobody waits, nothing is shown.
  ads.become_ready();
  EXPECT_EQ(ads.interstitials_shown.size(), 1u);
}

TEST_F(AdManagerTest, ACanceledInterstitialIsNotShownWhenItBecomesReadyLater) {
  AdManager::PlayInterstitial("Run End", note("to the menu"));
  AdManager::CancelInterstitial();
  // The load outlives the cancel and still reports ready, so the cancel has to remove the waiting
  // request itself.
  ads.become_ready();
  EXPECT_TRUE(ads.interstitials_shown.empty());
  EXPECT_TRUE(calls.empty());
  EXPECT_FALSE(AdManager::ad_in_progress());
}

TEST_F(AdManagerTest, EveryImpressionReachesAnalyticsAndAttributionWithItsRevenueRecord) {
  engine::Object* host = engine::create_object("GI");
  host->add_component<AttributionEvents>();
  // The listeners are put in place before the ad plays: the impression is reported inside
  // PlayInterstitial, and the checks follow without a tick.
  Analytics::CatchAdImpressions();
  AttributionEvents::ad_platform = "house_ads";
  world.run_starts();
  // Ready beforehand, so the interstitial shows during the call and does not wait for a load.
  ads.interstitial_is_ready = true;
  engine::LogCapture log;
  AdManager::PlayInterstitial("Run End", note("to the menu"));

  const auto analytics = services.analytics.events("tp_ads_impression");
  ASSERT_EQ(analytics.size(), 1u);
  EXPECT_EQ(analytics[0]["tadtype"], "Interstitial");
  EXPECT_EQ(analytics[0]["tadlocation"], "Run End");
  EXPECT_EQ(analytics[0]["tadnetwork"], "scripted");
  const std::string id = analytics[0]["timpression_id"];
  EXPECT_EQ(id.size(), 36u);
  ASSERT_EQ(services.attribution.ordered.size(), 1u);
  const auto& [name, values] = services.attribution.ordered[0];
  EXPECT_EQ(name, "tp_ads_impression");
  std::vector<std::string> keys;
  for (const auto& item : values.items()) keys.push_back(item.key());
  // This order is not alphabetical, so the values must keep the order in which they were added; a
  // container that sorts its keys would fail here.
  EXPECT_EQ(keys, (std::vector<std::string>{"timpression_id", "tadtype", "tadnetwork", "tadlocation"}));
  EXPECT_EQ(values["timpression_id"], id);
  ASSERT_EQ(services.attribution.revenue.size(), 1u);
  const AdRevenueRecord& r = services.attribution.revenue[0];
  EXPECT_EQ(r.ad_platform, "house_ads");
  EXPECT_EQ(r.currency, "USD");
  EXPECT_EQ(r.revenue, 0.25);
  // The revenue record reuses the impression's id as its ad unit, which ties all three reports to
  // the same showing.
  EXPECT_EQ(r.ad_unit_id, id);
  EXPECT_EQ(r.network_name, "scripted");
  EXPECT_EQ(r.placement_name, "Run End");
  EXPECT_TRUE(log.contains("Ad Impression '" + id +
                           "' throw.\n AdLocation: Run End\n AdType: Interstitial.\n "
                           "AdNetwork: scripted."));
}

}  // namespace
}  // namespace vorlash
