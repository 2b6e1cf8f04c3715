/*
 * Turns each spend, grant and purchase into calls to the analytics and attribution services,
 * changing no balance itself. Wallet figures are read from GI at the time of the call, while the
 * balances before are passed in, so a caller must make the change first and hand over what it had
 * noted beforehand. A package is filled by several CollectData calls and goes out with
 * SendCollectedData.
 */
#include "game/economy_reports.hpp"

#include "game/gi.hpp"
#include "game/upgrade.hpp"
#include "services/analytics.hpp"

namespace vorlash {

// The attribution component is there only after start-up phase three and is gone after a reset;
// without it the report is dropped.
void report_virtual_transaction(const char* currency, int64_t balance_before, int64_t change, const char* reason) {
  if (AttributionEvents* events = GI::attribution_events.get())
    events->initialize_virtual_transaction(currency, static_cast<double>(balance_before), static_cast<double>(change),
                                           reason);
}

void report_talent_bought(int32_t talent, int32_t price, int32_t gold_before) {
  // Added before the package is filled, so the list sent already includes this talent and those
  // bought before it.
  GI::improved_attributes += std::string(upgrade_name(talent)) + ", ";
  constexpr auto pkg = AnalyticDataPackage::upgrade_performed;
  Analytics::CollectData(pkg, AnalyticData::improved_attribute, GI::improved_attributes);
  Analytics::CollectData(pkg, AnalyticData::sc_spent, static_cast<int64_t>(price));
  Analytics::CollectData(pkg, AnalyticData::level_reached, static_cast<int64_t>(GI::player_level) + 1);
  Analytics::SendCollectedData(pkg);
  Analytics::SetUserCardProperty(AnalyticUserProperty::current_sc_wallet, static_cast<int64_t>(GI::gold));
  // Spending is negative: a talent for 50 bought with 200 gold reports 200 and -50.
  report_virtual_transaction(kGoldCurrency, gold_before, -int64_t{price}, "UpgradeTalent");
}

// One exchange makes two transactions, one per currency: 10 of 30 crystals for 500 gold on top of
// 100 reports 30 and -10, then 100 and 500.
void report_gold_pack_bought(int32_t crystal_price, int32_t gold_gained, int32_t crystals_before, int32_t gold_before) {
  Analytics::SetUserCardProperty(AnalyticUserProperty::current_sc_wallet, static_cast<int64_t>(GI::gold));
  Analytics::SetUserCardProperty(AnalyticUserProperty::current_hc_wallet, static_cast<int64_t>(GI::crystals));
  report_virtual_transaction(kCrystalsCurrency, crystals_before, -int64_t{crystal_price}, "ShopScreen");
  report_virtual_transaction(kGoldCurrency, gold_before, gold_gained, "ShopScreen");
}

void report_store_purchase(const PurchasedProduct& product, double price, bool valid) {
  constexpr auto pkg = AnalyticDataPackage::tp_iap_purchase;
  Analytics::CollectData(pkg, AnalyticData::tiap_id, product.transaction_id);
  Analytics::CollectData(pkg, AnalyticData::product_id, product.product_id);
  Analytics::CollectData(pkg, AnalyticData::tprice, price);
  Analytics::CollectData(pkg, AnalyticData::tpurchase_restore, false);
  Analytics::CollectData(pkg, AnalyticData::tpurchase_valid, valid);
  Analytics::CollectData(pkg, AnalyticData::tpurchase_error, !valid);
  Analytics::SendCollectedData(pkg);
  // The count is sent as it stands and is not raised here, so a caller that counts this order must
  // do so before the call.
  Analytics::SetUserCardProperty(AnalyticUserProperty::cumulative_purchases,
                                 static_cast<int64_t>(GI::sucessfullPurchases));
  Analytics::SendRealCurrencyPayment(product.transaction_id, price, product.product_id, product.currency_code);
  if (AttributionEvents* events = GI::attribution_events.get())
    events->send_iap_purchase(product, valid ? 1 : 0, 0, !valid);
}

void report_lives() {
  Analytics::SetUserCardProperty(AnalyticUserProperty::current_lives, static_cast<int64_t>(GI::lives));
}

}  // namespace vorlash
