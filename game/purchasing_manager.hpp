#pragma once
// The six crystal packs at the store: registered with it at start-up, their purchases granted
// and reported. A paid order goes through the purchase journal (game/purchase_journal.hpp): noted
// before its crystals are granted, granted once per order id, saved at once, and granted at the
// next start if the game was stopped in between. The first paid order marks the player premium,
// which ends the run-end advertisements.
//
// Only paid orders raise the purchase count (GI::sucessfullPurchases, reported as
// cumulative_purchases); failed and cancelled ones are counted apart in the journal and reported
// as failed purchases.
#include <array>
#include <cstdint>
#include <string>

#include "game/purchase_journal.hpp"
#include "services/purchases/store.hpp"
#include "services/settings/service_settings.hpp"

namespace vorlash {

inline constexpr int kCrystalPacks = 6;

class PurchasingManager final : public StoreListener {
 public:
  static inline PurchasingManager* Sgt = nullptr;

  // After the save is loaded: the journal's pending orders granted, then the store initialised
  // with the six products `prefix`.iap.khardcurrencypack1 … 6.
  static void start(const std::string& prefix = ServiceSettings{}.store_prefix);
  static void reset();

  // The store identifiers of the packs, hcpack(0) for pack 1.
  const std::string& hcpack(int index) const { return products_[static_cast<size_t>(index)]; }
  // The crystals pack `index` grants (pack_hc_1 … pack_hc_6); 0 outside the six.
  static int32_t pack_crystals(int index);
  // The store's record of pack `index`; null while the store does not sell it.
  const StoreProduct* product(int index) const;
  // Starts the purchase of pack `index` (a shop's buy button).
  void buy(int index);

  bool initialized() const { return initialized_; }
  const PurchaseJournal& journal() const { return journal_; }
  int purchases_failed() const { return journal_.failures(); }

  void OnInitialized() override;
  void OnInitializeFailed(InitializationFailureReason reason) override;
  PurchaseProcessingResult ProcessPurchase(const StoreProduct& product, const std::string& order_id) override;
  void OnPurchaseFailed(const StoreProduct& product, PurchaseFailureReason reason) override;

  static void AddCrystals(int32_t qnt);
  static void AddGold(int32_t qnt);

 private:
  // The crystals an identifier grants, matched against the six in order; 0 for any other.
  int32_t crystals_of(const std::string& product_id) const;
  // The grant of one journalled order and its save; true once the save holds it.
  bool grant(const JournalOrder& order);
  void recover_pending();

  std::array<std::string, kCrystalPacks> products_{};
  PurchaseJournal journal_;
  bool initialized_ = false;
};

}  // namespace vorlash
