#pragma once
// The platform store as the game sees it: consumable products registered by identifier, each with
// the store's localised price, and purchases whose results come back through a listener on the
// main thread. A desktop back end (LocalStore) and the tests' scripted one implement it.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace vorlash {

struct StoreProduct {
  std::string id;               // the store's identifier
  std::string transaction_id;   // of the product's last purchase; empty before one
  std::string localized_price;  // as the store shows it: "$4.99"
  double price = 0;             // the same as a number
  std::string currency_code;    // ISO 4217
};

enum class InitializationFailureReason : uint8_t { PurchasingUnavailable, NoProductsAvailable, AppNotKnown };
enum class PurchaseFailureReason : uint8_t {
  PurchasingUnavailable,
  ExistingPurchasePending,
  ProductUnavailable,
  SignatureInvalid,
  UserCancelled,
  PaymentDeclined,
  DuplicateTransaction,
  Unknown
};
const char* reason_name(InitializationFailureReason reason);
const char* reason_name(PurchaseFailureReason reason);

// What the listener tells the store about a delivered purchase: Complete consumes it at once;
// Pending keeps it with the store, which delivers it again (at the next start at the latest)
// until it is confirmed.
enum class PurchaseProcessingResult : uint8_t { Complete, Pending };

class StoreListener {
 public:
  virtual ~StoreListener() = default;
  virtual void OnInitialized() = 0;
  virtual void OnInitializeFailed(InitializationFailureReason reason) = 0;
  // A paid purchase; `order_id` is the store's own identifier of the order, the same each time the
  // store delivers it.
  virtual PurchaseProcessingResult ProcessPurchase(const StoreProduct& product, const std::string& order_id) = 0;
  virtual void OnPurchaseFailed(const StoreProduct& product, PurchaseFailureReason reason) = 0;
};

class Store {
 public:
  static constexpr std::string_view kBindingName = "Store";
  virtual ~Store() = default;

  // Registers the consumables and answers through `listener` (OnInitialized or its failure, then
  // any paid purchase not yet consumed).
  virtual void initialize(std::span<const std::string> consumables, StoreListener& listener) = 0;
  virtual bool initialized() const = 0;
  // Null for an identifier the store does not sell (or before initialisation).
  virtual const StoreProduct* product(std::string_view id) const = 0;
  // Starts the purchase of a product; the answer comes through the listener.
  virtual void initiate_purchase(const std::string& id) = 0;
  // A purchase answered Pending has been granted after all: the store consumes it.
  virtual void confirm_pending_purchase(const std::string& order_id) = 0;
};

}  // namespace vorlash
