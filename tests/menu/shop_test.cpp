// The shop, the store and the lives screen worked through their buttons: crystal packs bought at
// the local store through its dialog, gold packs for crystals through the confirmation, what a
// cancelled, failed or replayed purchase leaves, a paid order the last session left unfinished,
// and the refill and the rewarded life.
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "game/purchasing_manager.hpp"
#include "player/player.hpp"
#include "services/purchases/local_store.hpp"
#include "tests/menu/menu_fixture.hpp"
#include "tests/support/service_doubles.hpp"
#include "ui/hud/revive_screen.hpp"
#include "ui/hud/run_screens.hpp"
#include "ui/menu/main_screen.hpp"
#include "ui/menu/menu_report.hpp"
#include "ui/menu/menu_screen.hpp"
#include "ui/menu/refill_lives_screen.hpp"
#include "ui/menu/shop_screen.hpp"
#include "ui/menu/store_dialog.hpp"

namespace {

using vorlash::GI;
using vorlash::MenuScreenIndex;
using vorlash::PurchaseFailureReason;
using vorlash::PurchasingManager;
using vorlash::ShopHandler;
using vorlash::test_support::ScriptedStore;
using vorlash::test_support::TestBinding;

class ShopTest : public MenuTest {
 protected:
  // Puts the balances into the save, so it has to run before the start() that is to read them.
  // Five lives, the default, are a full set.
  void player(int crystals, int gold = 0, int lives = 5) {
    write_player_save([=] {
      GI::crystals = crystals;
      GI::gold = gold;
      GI::lives = lives;
    });
  }
  // The shop, opened by the top bar's crystals as a player does.
  ShopHandler& open_shop() {
    // Sgt is read after the click and returned afresh on each call, so a test that restarts the
    // game has to call this again and drop the old reference.
    click(button(menu().object(), "crystals_button"));
    EXPECT_EQ(menu().current_screen(), static_cast<int>(MenuScreenIndex::shop));
    return *ShopHandler::Sgt;
  }
  // Counts from 0 while the product names count from 1, so pack(2) is the third pack. It needs a
  // started game, since it asks the PurchasingManager's instance.
  static std::string pack(int i) { return PurchasingManager::Sgt->hcpack(i); }
  nlohmann::json file(const char* name) const {
    std::ifstream in(data_dir / name);
    // With exceptions turned off, a missing or broken file gives a discarded value instead of
    // throwing, and the comparison in the test then fails.
    return nlohmann::json::parse(in, nullptr, false);
  }
};

// The desktop's own store with its real dialog.
class LocalStoreTest : public ShopTest {
 protected:
  void SetUp() override {
    // The base goes first because the store is built on data_dir. Store and dialog are both bound
    // here, before a test calls start().
    ShopTest::SetUp();
    store = std::make_unique<vorlash::LocalStore>(data_dir);
    bind_store = std::make_unique<TestBinding<vorlash::Store>>(*store);
    bind_dialog = std::make_unique<TestBinding<vorlash::PurchaseConfirmation>>(dialogs);
  }
  void TearDown() override {
    // Taken down in the opposite order: the game ends while store and dialog are still bound, then
    // the bindings go, and the store they refer to goes last.
    ShopTest::TearDown();
    bind_dialog.reset();
    bind_store.reset();
    store.reset();
  }
  // asking() is null while no question is open, so this is for use after a click that opens one.
  // It is looked up each time, as each purchase asks anew.
  static vorlash::StoreDialog& dialog() {
    vorlash::StoreDialog* d = vorlash::StoreDialog::asking();
    EXPECT_NE(d, nullptr) << "the store's dialog is not open";
    return *d;
  }
  std::unique_ptr<vorlash::LocalStore> store;
  vorlash::StoreDialogs dialogs;
  std::unique_ptr<TestBinding<vorlash::Store>> bind_store;
  std::unique_ptr<TestBinding<vorlash::PurchaseConfirmation>> bind_dialog;
};

TEST_F(LocalStoreTest, NinetyNineCrystalsBuyNoGoldUntilACrystalPackBoughtInTheOpenShopFreesPackOne) {
  player(99);
  start();
  ShopHandler& shop = open_shop();
  EXPECT_FALSE(shop.buttonCoins[0]->interactable) << "pack 1 costs 100";
  EXPECT_EQ(shop.Text_price_hc[0].get(), "$0.99") << "the catalogue's price, in its currency";
  EXPECT_EQ(shop.Text_price_hc[5].get(), "$99.99");
  click(shop.IAPButton_hc[0].get());
  EXPECT_EQ(dialog().product_text.get(), "25 CRYSTALS");
  EXPECT_EQ(dialog().price_text.get(), "$0.99");
  EXPECT_EQ(GI::crystals, 99) << "nothing before BUY";
  click(dialog().buy_button.get());
  // 99 and the pack's 25 make 124, which is enough for the gold pack at 100 that was locked
  // before.
  EXPECT_EQ(GI::crystals, 124);
  EXPECT_TRUE(GI::is_premium);
  EXPECT_EQ(GI::sucessfullPurchases, 1);
  EXPECT_TRUE(shop.buttonCoins[0]->interactable) << "the open shop was brought up to date";
  // Saved at once, the order granted in the journal and consumed at the store.
  EXPECT_EQ(saved().crystals, 124);
  EXPECT_TRUE(saved().is_premium);
  // Two records follow an order: the game's journal notes that the crystals were granted, the
  // store's ledger that the order is consumed. An order left unconsumed is delivered again at the
  // next start, and the journal then keeps it from being granted twice.
  EXPECT_EQ(file("purchases.json")["orders"][0]["granted"], true);
  EXPECT_EQ(file("store_ledger.json")["orders"][0]["consumed"], true);

  // Gold pack 1 through its confirmation.
  click(shop.buttonCoins[0].get());
  ASSERT_TRUE(shop.confirming());
  EXPECT_EQ(shop.TextCrystalCost.get(), "100");
  EXPECT_EQ(shop.TextGoldAmount.get(), "250");
  EXPECT_EQ(GI::crystals, 124) << "nothing before BUY";
  auto report = vorlash::menu_report()["shop"];
  EXPECT_EQ(report["confirm_panel"], true);
  EXPECT_EQ(report["crystals_cost"], 100);
  // With 124 crystals only the first of the four gold packs can be paid for.
  EXPECT_EQ(report["gold_packs"], nlohmann::ordered_json({true, false, false, false}));
  click(shop.confirm_button.get());
  EXPECT_FALSE(shop.confirming());
  // 124 less 100 leaves 24, so pack 1 has to lock again in the shop that is still open.
  EXPECT_EQ(GI::crystals, 24);
  EXPECT_EQ(GI::gold, 250);
  EXPECT_EQ(saved().gold, 250) << "the new balances are saved at once";
  EXPECT_FALSE(shop.buttonCoins[0]->interactable);
}

TEST_F(LocalStoreTest, CancelOrEscapeInTheStoresDialogTakesNothingAndCountsAFailure) {
  player(10);
  start();
  ShopHandler& shop = open_shop();
  click(shop.IAPButton_hc[2].get());
  click(dialog().cancel_button.get());
  click(shop.IAPButton_hc[2].get());
  tap_key(engine::Key::Escape);
  EXPECT_EQ(vorlash::StoreDialog::asking(), nullptr);
  EXPECT_EQ(menu().current_screen(), static_cast<int>(MenuScreenIndex::shop)) << "Escape closed the dialog alone";
  EXPECT_EQ(GI::crystals, 10);
  EXPECT_FALSE(GI::is_premium);
  EXPECT_EQ(GI::sucessfullPurchases, 0) << "a cancelled purchase is no purchase";
  // One purchase was ended by the button and one by Escape; both count as failures.
  EXPECT_EQ(PurchasingManager::Sgt->purchases_failed(), 2);
  EXPECT_EQ(store->orders_paid(), 0u);
}

TEST_F(LocalStoreTest, ThePricesAndCurrencyComeFromTheSettingsFileWrittenFromTheDefaults) {
  player(10);
  start();
  // The test wrote no store.json, so this is the file the first start made from the defaults.
  const nlohmann::json written = file("store.json");
  EXPECT_EQ(written["currency_code"], "USD");
  EXPECT_EQ(written["prices"]["hcpack3"], 9.99);
  shut_down();
  // Names only two of the prices. The stream is a temporary and closes at the end of the
  // statement, so the text is on disk before start() reads it.
  std::ofstream(data_dir / "store.json") << R"({"currency_code": "EUR", "prices": {"hcpack3": 12.5, "hcpack4": -1}})";
  start();
  ShopHandler& shop = open_shop();
  // The currency decides the form as well: euros get a decimal comma and the sign behind, and 12.5
  // is filled up to two decimals.
  EXPECT_EQ(shop.Text_price_hc[2].get(), "12,50 \u20ac");
  // Only the bad entry is dropped: -1 leaves pack 4 at its default of 19.99, while pack 3 and the
  // currency from the same file are used.
  EXPECT_EQ(shop.Text_price_hc[3].get(), "19,99 \u20ac") << "a price below zero keeps the default";
}

// A paid order that the game had not finished when it stopped: the store delivers it again at
// the next start and it is granted then, once.
TEST_F(LocalStoreTest, AnOrderPaidButNotConsumedIsGrantedAtTheNextStartOnce) {
  player(5);
  std::ofstream(data_dir / "store_ledger.json")
      << R"({"orders": [{"order": "local-1", "product": "com.quenmoor.vorlash.iap.khardcurrencypack2", "consumed": false}]})";
  start();
  // The 5 saved crystals and the 140 of pack 2, granted during start() without the shop being
  // opened.
  EXPECT_EQ(GI::crystals, 145);
  EXPECT_EQ(saved().crystals, 145);
  EXPECT_EQ(file("store_ledger.json")["orders"][0]["consumed"], true);
  shut_down();
  // A store that delivers the consumed order once more all the same.
  std::ofstream(data_dir / "store_ledger.json")
      << R"({"orders": [{"order": "local-1", "product": "com.quenmoor.vorlash.iap.khardcurrencypack2", "consumed": false}]})";
  start();
  // The ledger was put back to unconsumed but purchases.json was left alone, so order local-1 is
  // found there as granted. A second grant would make 285.
  EXPECT_EQ(GI::crystals, 145) << "the journal knows the order";
  EXPECT_EQ(GI::sucessfullPurchases, 1);
}

// The journal's pending note against what the save holds.
TEST_F(ShopTest, APendingOrderIsGrantedAtStartUnlessTheSaveHoldsItAlready) {
  // The note says the save will count 1 purchase once the order is in it. A save that counts 0 is
  // older than the grant, so 300 is added to 5; a save that counts 1 already holds it, so the
  // crystals stay at 5.
  struct Case {
    int saved_purchases;
    int crystals_after;
  } cases[] = {{0, 305}, {1, 5}};
  for (const Case& c : cases) {
    write_player_save([&] {
      GI::crystals = 5;
      GI::sucessfullPurchases = c.saved_purchases;
    });
    std::ofstream(data_dir / "purchases.json")
        << R"({"failed": 0, "orders": [{"order": "o-1", "product": "p", "crystals": 300, "purchases_after": 1, "granted": false}]})";
    start();
    EXPECT_EQ(GI::crystals, c.crystals_after) << c.saved_purchases;
    EXPECT_EQ(GI::sucessfullPurchases, 1);
    // Marked as granted in both cases, so the next start has nothing left to decide.
    EXPECT_EQ(file("purchases.json")["orders"][0]["granted"], true);
    shut_down();
  }
}

// A journal the game cannot trust, broken or with a field of the wrong type, is set aside whole for
// a look and the game starts with a new one.
TEST_F(ShopTest, AJournalItCannotReadIsSetAsideAndTheGameStarts) {
  // Three kinds of damage: a wrong type inside an order, a wrong type beside the orders, and text
  // cut off in the middle.
  for (const char* text : {R"({"orders": [{"order": "o-1", "crystals": "lots"}]})", R"({"failed": [], "orders": []})",
                           "{\"orders\": [tor"}) {
    write_player_save([] { GI::crystals = 5; });
    // Removes the copy from the round before, so that each round has to set its own journal aside.
    std::filesystem::remove(data_dir / "purchases.json.bad");
    std::ofstream(data_dir / "purchases.json") << text;
    start();
    EXPECT_EQ(GI::crystals, 5) << text;
    std::ifstream aside(data_dir / "purchases.json.bad");
    // The copy has to equal the original character for character, including the parts that could
    // have been read.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(aside), {}), text);
    shut_down();
  }
}

TEST_F(ShopTest, FailuresUnknownProductsAndReplaysAtAScriptedStore) {
  ScriptedStore scripted;
  TestBinding<vorlash::Store> bound(scripted);
  player(0);
  start();
  ShopHandler& shop = open_shop();
  // Each failure reason grants nothing and counts apart from the paid orders.
  for (PurchaseFailureReason reason : {PurchaseFailureReason::UserCancelled, PurchaseFailureReason::PaymentDeclined,
                                       PurchaseFailureReason::DuplicateTransaction}) {
    scripted.next = ScriptedStore::Answer::Fail;
    scripted.failure = reason;
    // The scripted store answers the click with the failure chosen above, so no dialog comes
    // between.
    click(shop.IAPButton_hc[1].get());
  }
  EXPECT_EQ(GI::crystals, 0);
  EXPECT_EQ(PurchasingManager::Sgt->purchases_failed(), 3);
  EXPECT_EQ(GI::sucessfullPurchases, 0);
  // Pack 3 paid: 300 crystals; the same order delivered twice more grants nothing more.
  scripted.next = ScriptedStore::Answer::Hold;
  // Hold leaves the purchase open, so the test can deliver the payment itself, under an order
  // number of its choice and as often as it likes.
  click(shop.IAPButton_hc[2].get());
  scripted.pay(pack(2), "order-7");
  scripted.pay(pack(2), "order-7");
  scripted.pay(pack(2), "order-7");
  EXPECT_EQ(GI::crystals, 300);
  EXPECT_EQ(GI::sucessfullPurchases, 1);
  // A repeat must be answered with Complete too, although it grants nothing: a store goes on
  // delivering an order that is not completed.
  EXPECT_EQ(scripted.results,
            std::vector<vorlash::PurchaseProcessingResult>(3, vorlash::PurchaseProcessingResult::Complete))
      << "every delivery is consumed";
  // An identifier outside the six: counted and premium, no crystals.
  scripted.pay("com.other.product", "order-8");
  EXPECT_EQ(GI::crystals, 300);
  EXPECT_EQ(GI::sucessfullPurchases, 2);
  EXPECT_EQ(saved().SucessfullPurchases, 2);
}

TEST_F(ShopTest, AStoreThatDoesNotStartOrSellAPackLeavesItsButtonsDead) {
  ScriptedStore scripted;
  // Pack 4 is the button at index 3, as the buttons count from 0.
  scripted.not_sold = {"com.quenmoor.vorlash.iap.khardcurrencypack4"};
  TestBinding<vorlash::Store> bound(scripted);
  player(0);
  start();
  ShopHandler& shop = open_shop();
  EXPECT_TRUE(shop.IAPButton_hc[0]->interactable);
  EXPECT_FALSE(shop.IAPButton_hc[3]->interactable);
  EXPECT_EQ(shop.Text_price_hc[3].get(), "-");
  shut_down();
  // The same store stays bound over the restart; only its answer to being started changes. Now all
  // the pack buttons are dead, not just the one for the pack not sold.
  scripted.init_failure = vorlash::InitializationFailureReason::PurchasingUnavailable;
  start();
  ShopHandler& closed = open_shop();
  for (const auto& b : closed.IAPButton_hc) EXPECT_FALSE(b->interactable);
  EXPECT_EQ(vorlash::menu_report()["shop"]["store"]["initialized"], false);
}

class LivesTest : public ShopTest {
 protected:
  vorlash::RefillLivesScreen& open_lives() {
    click(button(menu().object(), "lives_button"));
    EXPECT_EQ(menu().current_screen(), static_cast<int>(MenuScreenIndex::refill_lives));
    return *menu().refill_lives_screen;
  }
};

TEST_F(LivesTest, ARefillAtThreeOfFiveWithSixtyCrystalsLeavesFiveLivesAndTenCrystals) {
  player(60, 0, 3);
  start();
  vorlash::RefillLivesScreen& screen = open_lives();
  EXPECT_EQ(screen.lives.get(), "3/5");
  click(screen.ButtonFulfillLives.get());
  EXPECT_EQ(GI::lives, 5);
  // The refill from three lives to five took 50 of the 60 crystals.
  EXPECT_EQ(GI::crystals, 10);
  EXPECT_EQ(menu().current_screen(), static_cast<int>(MenuScreenIndex::main));
  EXPECT_EQ(saved().lives, 5);
  EXPECT_EQ(saved().crystals, 10);
}

TEST_F(LivesTest, TooFewCrystalsOpenTheShopAndFullLivesGreyBothButtons) {
  player(49, 0, 2);
  start();
  // 49 is one short of the 50 a refill takes. The button still works then, but it leads to the
  // shop and takes nothing.
  click(open_lives().ButtonFulfillLives.get());
  EXPECT_EQ(menu().current_screen(), static_cast<int>(MenuScreenIndex::shop));
  EXPECT_EQ(GI::lives, 2);
  EXPECT_EQ(GI::crystals, 49);
  shut_down();
  // 7 stands for lives above the maximum, which have to count as full just like 5.
  for (int lives : {5, 7}) {
    player(500, 0, lives);
    start();
    vorlash::RefillLivesScreen& screen = open_lives();
    for (const auto* b : {screen.ButtonFulfillLives.get(), screen.ButtonWatchAd.get()}) {
      EXPECT_FALSE(b->interactable) << lives;
      EXPECT_EQ(b->object().get_component<engine::ui::Image>()->color, screen.SpriteGrayBackground) << lives;
    }
    shut_down();
  }
}

TEST_F(LivesTest, ARewardedVideoGrantsExactlyOneLife) {
  vorlash::test_support::ScriptedAdNetwork ads;
  ads.rewarded_is_available = true;
  TestBinding<vorlash::AdNetwork> bound(ads);
  player(0, 0, 1);
  start();
  click(open_lives().ButtonWatchAd.get());
  ASSERT_EQ(ads.rewarded_shown, std::vector<std::string>{"Revive Screen"});
  // The video has been shown but the network has not reported the reward yet; only grant() does
  // that.
  EXPECT_EQ(GI::lives, 1) << "nothing before the reward";
  ads.grant();
  ticks(3);
  EXPECT_EQ(GI::lives, 2);
  EXPECT_EQ(menu().current_screen(), static_cast<int>(MenuScreenIndex::main));
  EXPECT_EQ(saved().lives, 2);
  // Runs on for a while so that a second life arriving late from the same reward would be noticed.
  ticks(30);
  EXPECT_EQ(GI::lives, 2) << "one reward, one life";
}

// In a run: short of crystals on the revive screen, the shop opens over the run; crystals bought
// there (the store's dialog answered BUY) pay for the revive once it is closed.
TEST_F(LocalStoreTest, ShortOfCrystalsOnTheReviveScreenTheShopOpensOverTheRunAndItsCrystalsRevive) {
  player(10);
  start();
  click(button(menu().main_screen->object(), "play_button"));
  ASSERT_TRUE(tick_until([] {
    return engine::SceneManager::active_scene() == 1 && vorlash::Player::current() && !GI::is_loading &&
           GI::loading_count == 0;
  }));
  ticks(30);
  vorlash::Player& hero = *vorlash::Player::current();
  // Three times the full health, so that one blow ends the run and brings up the revive screen.
  hero.take_damage(hero.max_health() * 3, false);
  vorlash::ReviveScreen* revive = vorlash::RunScreens::revive_screen();
  ASSERT_TRUE(tick_until([&] { return revive->is_open(); }, 120));
  // The revive screen does not take a click until its arming delay is over; the extra 0.05 seconds
  // make sure the click comes after it.
  seconds(vorlash::ReviveScreen::kArmDelay + 0.05f);
  click(revive->ReviveButton);
  ShopHandler* shop = vorlash::run_shop();
  ASSERT_NE(shop, nullptr) << "the shop opens over the run";
  // The shop opened over the run has to become the current instance, as code that looks the shop
  // up finds it through Sgt.
  EXPECT_EQ(ShopHandler::Sgt, shop);
  const std::filesystem::path pictures = std::filesystem::path(VORLASH_BINARY_DIR) / "screens";
  std::filesystem::create_directories(pictures);
  EXPECT_TRUE(eng->screenshot((pictures / "run_shop_1920x1080.png").string()));
  click(shop->IAPButton_hc[1].get());
  click(dialog().buy_button.get());
  // The 10 saved crystals and the 140 of pack 2.
  EXPECT_EQ(GI::crystals, 150);
  EXPECT_EQ(saved().crystals, 150) << "saved in the run too";
  // Long enough for a countdown that kept running behind the shop to show itself by closing the
  // revive screen.
  seconds(8);
  EXPECT_TRUE(revive->is_open()) << "the countdown waits while the shop is open";
  click(button(shop->object(), "back_button"));
  EXPECT_EQ(vorlash::run_shop(), nullptr);
  // The same button as before, but with 150 crystals it now revives instead of opening the shop.
  // The price is not fixed here, only that something was paid.
  click(revive->ReviveButton);
  EXPECT_FLOAT_EQ(hero.health, hero.max_health());
  EXPECT_LT(GI::crystals, 150);
}

}  // namespace
