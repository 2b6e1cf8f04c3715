#pragma once
// What the economy tells the analytics and attribution services, in one place for every screen
// that moves currency: the revive and reroll prices paid in a run, and for the menu's talents, shop
// and store, the calls they make when they spend or grant.
#include <cstdint>
#include <string>

#include "services/attribution_events.hpp"

namespace vorlash {

inline constexpr const char* kCrystalsCurrency = "CrystalsHardCurrency";
inline constexpr const char* kGoldCurrency = "GoldCoinsSoftCurrency";

// "tp_virtual_transaction": the balance before and the change (negative when spent).
void report_virtual_transaction(const char* currency, int64_t balance_before, int64_t change, const char* reason);

// A talent bought for `price` gold: the talent joins GI::improved_attributes ("NAME, " each), the
// upgrade_performed package goes out, the gold wallet and the spend are reported.
void report_talent_bought(int32_t talent, int32_t price, int32_t gold_before);
// Gold bought with crystals in the shop.
void report_gold_pack_bought(int32_t crystal_price, int32_t gold_gained, int32_t crystals_before, int32_t gold_before);
// A store order completed (`valid`) or failed: the tp_iap_purchase package, the purchase count,
// the real-money payment and the attribution record.
void report_store_purchase(const PurchasedProduct& product, double price, bool valid);
// The lives count changed outside the run (recharged, refilled, granted for an ad).
void report_lives();

}  // namespace vorlash
