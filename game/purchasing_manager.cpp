/*
 * Sells the crystal packs through the bound Store and turns paid orders into crystals. start()
 * builds the product ids, opens the journal, settles the orders left pending and then initialises
 * the store, which calls back into the same object. Each new order is journalled with the purchase
 * count it will bring about, and grant() compares that number with GI::sucessfullPurchases to tell
 * a grant still owed from one already counted. The save must therefore be loaded before start()
 * runs.
 */
#include "game/purchasing_manager.hpp"

#include <memory>

#include <fmt/format.h>

#include "engine/core/binding.hpp"
#include "engine/core/log.hpp"
#include "game/config/player_config.hpp"
#include "game/economy_reports.hpp"
#include "game/gi.hpp"
#include "game/menu_screens.hpp"
#include "game/save/save_system.hpp"
#include "services/analytics.hpp"

namespace vorlash {
namespace {

// Sole owner of the manager; Sgt is only a raw pointer to the same object, so reset() clears both.
std::unique_ptr<PurchasingManager>& owned() {
  static std::unique_ptr<PurchasingManager> manager;
  return manager;
}

PurchasedProduct purchased(const StoreProduct& p) {
  return {.transaction_id = p.transaction_id,
          .localized_price = p.localized_price,
          .currency_code = p.currency_code,
          .product_id = p.id};
}

}  // namespace

void PurchasingManager::start(const std::string& prefix) {
  reset();
  owned() = std::make_unique<PurchasingManager>();
  PurchasingManager& m = *owned();
  Sgt = &m;
  // Indices count from 0 and store ids from 1, so index 0 becomes
  // "<prefix>.iap.khardcurrencypack1".
  for (int i = 0; i < kCrystalPacks; ++i)
    m.products_[static_cast<size_t>(i)] = fmt::format("{}.iap.khardcurrencypack{}", prefix, i + 1);
  m.journal_.open(saving_enabled() ? save_directory() : std::string());
  // Recovery comes before the store is initialised, so old orders are settled against the loaded
  // count before a callback can number new ones from it.
  m.recover_pending();
  engine::Bound<Store>::get().initialize(m.products_, m);
}

void PurchasingManager::reset() {
  Sgt = nullptr;
  owned().reset();
}

int32_t PurchasingManager::pack_crystals(int index) {
  // Read from the live config on each call, so a journalled order keeps the amount that applied
  // when it was noted.
  const Player_Config& c = GI::config;
  const std::array<int32_t, kCrystalPacks> crystals = {c.pack_hc_1, c.pack_hc_2, c.pack_hc_3,
                                                       c.pack_hc_4, c.pack_hc_5, c.pack_hc_6};
  return index >= 0 && index < kCrystalPacks ? crystals[static_cast<size_t>(index)] : 0;
}

const StoreProduct* PurchasingManager::product(int index) const {
  // hcpack() indexes its array unchecked, so the range test has to come first.
  if (index < 0 || index >= kCrystalPacks || !engine::Bound<Store>::is_bound()) return nullptr;
  return engine::Bound<Store>::get().product(hcpack(index));
}

void PurchasingManager::buy(int index) {
  if (index < 0 || index >= kCrystalPacks) return;
  if (!initialized_) {
    engine::Log::errorf("<color=orange>Purchasing:</color> the store is not available; {} cannot be bought",
                        hcpack(index));
    return;
  }
  engine::Bound<Store>::get().initiate_purchase(hcpack(index));
}

void PurchasingManager::OnInitialized() { initialized_ = true; }

void PurchasingManager::OnInitializeFailed(InitializationFailureReason reason) {
  initialized_ = false;
  engine::Log::infof("<color=orange>Listener:</color> IAP OnInitializeFailed: {} ", reason_name(reason));
}

int32_t PurchasingManager::crystals_of(const std::string& product_id) const {
  for (int i = 0; i < kCrystalPacks; ++i)
    if (product_id == hcpack(i)) return pack_crystals(i);
  return 0;
}

// A known order is at most granted late and answered Complete; one the journal cannot note is
// answered Pending with nothing changed; a new one is noted, granted, reported and answered
// Complete even if its save failed, since the journal still lists it as pending.
PurchaseProcessingResult PurchasingManager::ProcessPurchase(const StoreProduct& product, const std::string& order_id) {
  engine::Log::info("");
  engine::Log::info("<color=orange>Purchasing:</color> ProcessPurchase!");
  engine::Log::info("");
  if (const JournalOrder* known = journal_.find(order_id)) {
    // Delivered again (a store's retry, a duplicated call): granted once already, or being granted.
    engine::Log::infof("<color=orange>Purchasing:</color> order {} of {} was {}; nothing more granted", order_id,
                       product.id, known->granted ? "granted before" : "noted before");
    if (!known->granted && grant(*known)) journal_.mark_granted(order_id);
    return PurchaseProcessingResult::Complete;
  }
  // With 4 purchases counted, the order is noted with purchases_after 5. An unknown product id is
  // noted with 0 crystals, yet still counts as a purchase.
  JournalOrder order{.order = order_id,
                     .product = product.id,
                     .crystals = crystals_of(product.id),
                     .purchases_after = GI::sucessfullPurchases + 1};
  // Not noted, not granted: the store keeps the order and delivers it again.
  if (!journal_.add_pending(order)) return PurchaseProcessingResult::Pending;
  // If the game stops before the save, the next start loads 4, which is below 5, and grants the
  // order; if it stops between the save and the mark, it loads 5 and only marks it.
  const bool saved = grant(order);
  if (saved) journal_.mark_granted(order_id);
  report_store_purchase(purchased(product), product.price, true);
  if (engine::Bound<MenuScreens>::is_bound()) engine::Bound<MenuScreens>::get().refresh_shop();
  return PurchaseProcessingResult::Complete;
}

bool PurchasingManager::grant(const JournalOrder& order) {
  if (GI::sucessfullPurchases >= order.purchases_after) return true;  // the save holds it already
  // The count, the premium flag and the crystals all change before the one save below, because the
  // count is what later shows that the crystals were given.
  GI::sucessfullPurchases += 1;
  GI::is_premium = true;
  AddCrystals(order.crystals);
  engine::Log::infof("<color=green>Sucess:</color> Completed purchase {}, purchases count = {}", order.product,
                     GI::sucessfullPurchases);
  return save_save();
}

void PurchasingManager::recover_pending() {
  // Orders must come in rising purchases_after. With 4 counted, 5 then 6 grants both, but 6 first
  // would raise the count to 5 and order 5 would then be skipped.
  for (const JournalOrder& order : journal_.pending()) {
    const bool held = GI::sucessfullPurchases >= order.purchases_after;
    if (!held)
      engine::Log::infof("<color=orange>Purchasing:</color> order {} was paid for and is granted now", order.order);
    if (grant(order)) journal_.mark_granted(order.order);
  }
}

void PurchasingManager::OnPurchaseFailed(const StoreProduct& product, PurchaseFailureReason reason) {
  engine::Log::errorf("Purchase failed:\n- {} \n- Failure reason {}: {}", product.id, static_cast<int>(reason),
                      reason_name(reason));
  journal_.count_failure();
  // The store's record is const, so the transaction id is replaced in a copy made for the report.
  StoreProduct failed = product;
  failed.transaction_id = "error";
  report_store_purchase(purchased(failed), product.price, false);
}

// Changes the balance in memory and reports the new total, not the amount added; saving is left to
// the caller, as grant() does.
void PurchasingManager::AddCrystals(int32_t qnt) {
  GI::crystals += qnt;
  Analytics::SetUserCardProperty(AnalyticUserProperty::current_hc_wallet, static_cast<int64_t>(GI::crystals));
}

void PurchasingManager::AddGold(int32_t qnt) {
  GI::gold += qnt;
  Analytics::SetUserCardProperty(AnalyticUserProperty::current_sc_wallet, static_cast<int64_t>(GI::gold));
}

}  // namespace vorlash
