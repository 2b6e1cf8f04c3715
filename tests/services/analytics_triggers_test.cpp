// What the game reports while it is played headless, as the catalogue has it: a run's start and
// end, the starter perk by number and the perk lists, currency paid for revives and rerolls, a
// skipped tutorial; and the calls the menu's talents, shop and store make.
#include <string>

#include "combat/perk_catalogue.hpp"
#include "engine/core/log.hpp"
#include "game/economy_reports.hpp"
#include "services/analytics.hpp"
#include "services/attribution_events.hpp"
#include "tests/hud/run_screens_fixture.hpp"
#include "ui/hud/level_up_screen.hpp"
#include "ui/hud/perk_icons.hpp"
#include "ui/hud/run_screen_bindings.hpp"
#include "ui/hud/run_ui.hpp"
#include "ui/i18n/i18n.hpp"

namespace vorlash {
namespace {

// Drives a headless run or calls the economy reports directly, then reads what two recording
// services received: one for analytics, one for attribution. Analytics gathers values into
// packages held in static state and sends a package only when its trigger comes, so SetUp clears
// that state and some tests look at a package that has not been sent. The attribution component is
// added to the GI host after the base fixture has made it. The last test needs no run and does its
// own binding and reset.
class AnalyticsTriggersTest : public RunScreensTest {
 protected:
  void SetUp() override {
    RunScreensTest::SetUp();
    Analytics::reset_local_state();
    GI::attribution_events = GI::go->add_component<AttributionEvents>();
  }
  // Dies and declines the revive: the run ends as lost.
  void lose_run() {
    // The revive screen is opened directly, without waiting for the game to notice the death.
    hero().health = 0;
    engine::Bound<RunStops>::get().open_revive(false);
    // Runs the clock 0.1 s past the arming delay, so the click comes once that delay is over.
    seconds(ReviveScreen::kArmDelay + 0.1f);
    click(revive().QuitButton);
  }
  test_support::RecordingAnalytics analytics;
  test_support::RecordingAttribution attribution;
  // The bindings are declared after the recorders they refer to: members are destroyed in reverse
  // order, so each binding ends while its recorder still exists.
  test_support::TestBinding<AnalyticsService> bound_analytics{analytics};
  test_support::TestBinding<AttributionService> bound_attribution{attribution};
};

TEST_F(AnalyticsTriggersTest, ARunWithoutAPickSendsNoRunStartedAndEndsWithItsWholeReport) {
  GI::lives = 3;
  start_zone(1);
  // Starting the zone only fills this package. It is the first perk pick that sends it, which is
  // why losing without a pick leaves no run_started behind.
  EXPECT_EQ(Analytics::GetEventParameters(AnalyticDataPackage::run_started).at("run_world_zone"), "1_1");
  lose_run();
  EXPECT_TRUE(analytics.events("run_started").empty());
  const auto ended = analytics.events("run_ended");
  ASSERT_EQ(ended.size(), 1u);
  const nlohmann::json& e = ended[0];
  EXPECT_EQ(e["run_id"], GI::myGUID);
  EXPECT_EQ(e["run_world_zone"], "1_1");
  EXPECT_EQ(e["won_the_run"], false);
  EXPECT_EQ(e["hc_received"], 0);
  // The exact size pins the whole report: a field added or lost fails here even when the values
  // checked above are right.
  EXPECT_EQ(e.size(), 14u);
  // The package that never went out still holds this run's values for the next pick.
  EXPECT_EQ(Analytics::GetEventParameters(AnalyticDataPackage::run_started).at("run_id"), GI::myGUID);
}

TEST_F(AnalyticsTriggersTest, TheFirstPickSendsTheRunsStartWithItsStarterPerkByNumber) {
  // The offers and the HUD are bound to the real screens for this test's scope, because the pick
  // has to be made by a click on a live level-up menu.
  engine::ScopedBinding<OfferScreens> real_offers(run_screen_bindings().offers);
  engine::ScopedBinding<RunHud> real_hud(run_screen_bindings().hud);
  register_player_with_run_ui();
  register_perk_icons();
  I18N::init_i18n_data();
  GI::last_unlocked_world = 1;
  resume_or_start_zone(1);
  ASSERT_TRUE(tick_until(
      [] { return run_ui().level_up_menu && run_ui().level_up_menu->state() == LevelUpScreen::State::Choosing; }));
  // Remembered before the click, since the menu's options are not sure to stay the same once the
  // pick is made.
  const int32_t offered = run_ui().level_up_menu->options[0];
  click(*run_ui().level_up_menu->slots[0].root);
  ASSERT_TRUE(tick_until([] { return !run_ui().level_up_menu->is_open(); }));
  const auto started = analytics.events("run_started");
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0]["starter_perk"], offered);
  // JSON numbers compare by value, so 7 equals 7.0 and the check above would let a floating-point
  // perk through; this one insists on an integer.
  EXPECT_TRUE(started[0]["starter_perk"].is_number_integer());
  EXPECT_EQ(started[0]["run_id"], GI::myGUID);
  EXPECT_EQ(started[0]["run_world_zone"], "1_1");
  // After one pick the perk list is that number alone, with no separator.
  EXPECT_EQ(GI::GetPerkSetString(GI::perks_chosen), std::to_string(offered));
}

TEST_F(AnalyticsTriggersTest, CrystalsPaidForARevivePassAsAVirtualTransaction) {
  start_zone(1);
  GI::crystals = 150;
  hero().health = 0;
  engine::Bound<RunStops>::get().open_revive(false);
  seconds(ReviveScreen::kArmDelay + 0.1f);
  // The price is read before the click, so it is the one this revive pays and not one worked out
  // afterwards.
  const int price = revive().CrystalCostToRevive();
  click(revive().ReviveButton);
  ASSERT_EQ(attribution.ordered.size(), 1u);
  const auto& [name, values] = attribution.ordered[0];
  EXPECT_EQ(name, "tp_virtual_transaction");
  EXPECT_EQ(values["tp_virtual_transaction"], "CrystalsHardCurrency");
  // The balance is the one before paying: 150 is reported although the price has been taken by
  // then, and the delta carries the price as a negative number.
  EXPECT_EQ(values["credit_current"], 150.0);
  EXPECT_EQ(values["credit_delta"], -static_cast<double>(price));
  EXPECT_EQ(values["transaction_source"], "RevivePlayer");
  EXPECT_EQ(values["transaction_id"].get<std::string>().size(), 36u);
}

TEST_F(AnalyticsTriggersTest, GivingUpTheTutorialReportsItsStepZero) {
  GI::last_unlocked_world = 0;
  start_zone(0);
  engine::Bound<RunStops>::get().pause(true);
  ticks(1);
  // The tutorial's pause screen shows no give-up button; the give-up itself is what is reported.
  engine::LogCapture log;
  pause().on_return_to_menu_button_pressed();
  EXPECT_TRUE(log.contains("Skipped the tutorial"));
  // Other events may have been recorded since the run began, so the whole record is searched for
  // step 0 instead of expecting it at a fixed place.
  bool skipped = false;
  for (const auto& e : analytics.sent) skipped = skipped || (e.kind == "tutorial_step" && e.body == 0);
  EXPECT_TRUE(skipped);
}

TEST_F(AnalyticsTriggersTest, TwoTalentsInOneSessionAccumulateAndEachPaysInGold) {
  GI::gold = 1000;
  GI::player_level = 4;
  report_talent_bought(MORE_DAMAGE, 100, 1000);
  // The last argument is the gold held before this purchase: 1000 less the 100 of the first talent
  // leaves 900.
  report_talent_bought(MORE_MAX_HP, 150, 900);
  const auto performed = analytics.events("upgrade_performed");
  ASSERT_EQ(performed.size(), 2u);
  EXPECT_EQ(performed[0]["improved_attribute"], "MORE_DAMAGE, ");
  // The talent names add up over the session, each followed by a comma and a space, but the cost
  // does not: the second report says 150, not 250.
  EXPECT_EQ(performed[1]["improved_attribute"], "MORE_DAMAGE, MORE_MAX_HP, ");
  EXPECT_EQ(performed[1]["sc_spent"], 150);
  EXPECT_EQ(performed[1]["level_reached"], 5);
  const auto spent = attribution.events("tp_virtual_transaction");
  ASSERT_EQ(spent.size(), 2u);
  EXPECT_EQ(spent[1]["tp_virtual_transaction"], "GoldCoinsSoftCurrency");
  EXPECT_EQ(spent[1]["credit_current"], 900.0);
  EXPECT_EQ(spent[1]["credit_delta"], -150.0);
  EXPECT_EQ(spent[1]["transaction_source"], "UpgradeTalent");
}

TEST_F(AnalyticsTriggersTest, AStoreOrderIsReportedToBothServicesWithItsPayment) {
  GI::sucessfullPurchases = 2;
  report_store_purchase({"order-7", "€4.99", "EUR", "crystals_pack_2"}, 4.99, true);
  const auto purchase = analytics.events("tp_iap_purchase");
  ASSERT_EQ(purchase.size(), 1u);
  // Comparing the whole object also catches extra fields. The price goes to analytics as the
  // number 4.99, while attribution gets the store's own text with its currency sign.
  EXPECT_EQ(purchase[0], (nlohmann::json{{"tiap_id", "order-7"},
                                         {"product_id", "crystals_pack_2"},
                                         {"tprice", 4.99},
                                         {"tpurchase_restore", false},
                                         {"tpurchase_valid", true},
                                         {"tpurchase_error", false}}));
  // The count comes from the game's purchase counter as it stands, 2 here; reporting an order does
  // not raise it.
  EXPECT_EQ(Analytics::user_property(AnalyticUserProperty::cumulative_purchases), 2);
  bool paid = false;
  // The payment is an event of its own beside tp_iap_purchase, so it is looked for by kind,
  // product and currency.
  for (const auto& e : analytics.sent)
    paid = paid || (e.kind == "payment" && e.name == "crystals_pack_2" && e.body["currency"] == "EUR");
  EXPECT_TRUE(paid);
  const auto attributed = attribution.events("tp_iap_purchase");
  ASSERT_EQ(attributed.size(), 1u);
  EXPECT_EQ(attributed[0]["tprice"], "€4.99");
  // Attribution takes the same valid flag as the number 1.0 and the error flag as the text
  // "False", where analytics has booleans.
  EXPECT_EQ(attributed[0]["tpurchase_valid"], 1.0);
  EXPECT_EQ(attributed[0]["tpurchase_validate_error"], "False");
}

TEST(AnalyticsFacade, ASecondSendOfAPackageSendsNothing) {
  test_support::RecordingAnalytics analytics;
  test_support::TestBinding<AnalyticsService> bound(analytics);
  Analytics::reset_local_state();
  // An explicit std::string makes the value an empty text, the case that the last check follows
  // into the sent body.
  Analytics::CollectData(AnalyticDataPackage::run_ended, AnalyticData::run_id, std::string());
  Analytics::SendCollectedData(AnalyticDataPackage::run_ended);
  // The first send uses the package up, so a repeated trigger cannot report the same run twice.
  Analytics::SendCollectedData(AnalyticDataPackage::run_ended);
  ASSERT_EQ(analytics.sent.size(), 1u);
  // The body holds the four-letter text "null", not a JSON null, so the field stays a string.
  EXPECT_EQ(analytics.sent[0].body["run_id"], "null") << "an empty text goes as null";
}

}  // namespace
}  // namespace vorlash
