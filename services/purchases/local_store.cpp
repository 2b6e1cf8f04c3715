/*
 * Sells the catalogue's products and keeps each paid order until it is consumed. A purchase goes
 * from the player's answer to the ledger and only then to the listener; Complete, or a later
 * confirmation, marks the order consumed. Initialisation must come first: it sets the listener,
 * builds the products that delivery looks up, and redelivers unconsumed orders.
 */
#include "services/purchases/local_store.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/binding.hpp"
#include "engine/core/log.hpp"
#include "services/purchases/purchase_confirmation.hpp"
#include "services/settings/service_files.hpp"

namespace vorlash {

LocalStore::LocalStore(std::filesystem::path data_dir) : data_dir_(std::move(data_dir)) {}

void LocalStore::initialize(std::span<const std::string> consumables, StoreListener& listener) {
  listener_ = &listener;
  const StoreCatalogue catalogue = StoreCatalogue::load(data_dir_);
  products_.clear();
  for (const std::string& id : consumables) {
    // An id that names no pack, or a pack still priced at zero, gets no price and is left out, so
    // product() will not find it.
    std::optional<double> price = catalogue.price_of(pack_of_product(id));
    if (!price) {
      engine::Log::errorf("STORE: {} is not in the catalogue; it is not sold", id);
      continue;
    }
    products_.push_back({.id = id,
                         .localized_price = localized_price(*price, catalogue.currency_code),
                         .price = *price,
                         .currency_code = catalogue.currency_code});
  }
  // Read before the check for an empty shop, so orders_paid() counts earlier orders even when
  // initialisation fails.
  load_ledger();
  if (products_.empty()) {
    listener.OnInitializeFailed(InitializationFailureReason::NoProductsAvailable);
    // With no listener, initialized() is false again and a later purchase attempt is only logged.
    listener_ = nullptr;
    return;
  }
  engine::Log::infof("STORE: {} products at the local store, in {}", products_.size(), catalogue.currency_code);
  listener.OnInitialized();
  // What was paid for and not consumed (the game ended before it finished the grant).
  for (Order& order : orders_)
    if (!order.consumed) deliver(order);
}

const StoreProduct* LocalStore::product(std::string_view id) const {
  for (const StoreProduct& p : products_)
    if (p.id == id) return &p;
  return nullptr;
}

StoreProduct* LocalStore::find(std::string_view id) {
  for (StoreProduct& p : products_)
    if (p.id == id) return &p;
  return nullptr;
}

void LocalStore::initiate_purchase(const std::string& id) {
  // Carries just the id, for the failure report when there is no product to pass.
  StoreProduct unknown{.id = id};
  if (!listener_) {
    engine::Log::errorf("STORE: {} cannot be bought: the store is not initialised", id);
    return;
  }
  StoreProduct* p = find(id);
  if (!p) return listener_->OnPurchaseFailed(unknown, PurchaseFailureReason::ProductUnavailable);
  if (asking_) return listener_->OnPurchaseFailed(*p, PurchaseFailureReason::ExistingPurchasePending);
  // Set before asking, so an answer that arrives inside ask() clears it and nothing sets it again.
  asking_ = true;
  const bool asked = engine::Bound<PurchaseConfirmation>::get().ask(*p, [this, id](bool buy) {
    // Cleared before the outcome is reported, so the listener can start another purchase from its
    // callback.
    asking_ = false;
    if (buy) return bought(id);
    // Looked up again by id, because initialize() may have rebuilt the products while the question
    // was open.
    if (StoreProduct* q = find(id); q && listener_)
      listener_->OnPurchaseFailed(*q, PurchaseFailureReason::UserCancelled);
  });
  if (asked) return;
  // The question was refused and no answer will follow, so the flag is taken back here.
  asking_ = false;
  listener_->OnPurchaseFailed(*p, PurchaseFailureReason::ExistingPurchasePending);
}

void LocalStore::bought(const std::string& product_id) {
  StoreProduct* p = find(product_id);
  if (!p || !listener_) return;
  Order order{.id = "local-" + new_service_guid(), .product = product_id};
  // write_ledger() saves the whole of orders_, so the order has to be in it first; a failed write
  // takes it out again.
  orders_.push_back(order);
  // The money is only taken once the order is on disk, so a paid order always comes back.
  if (!write_ledger()) {
    orders_.pop_back();
    return listener_->OnPurchaseFailed(*p, PurchaseFailureReason::PurchasingUnavailable);
  }
  engine::Log::infof("STORE: order {} paid: {} for {}", order.id, product_id, p->localized_price);
  deliver(orders_.back());
}

void LocalStore::deliver(Order& order) {
  StoreProduct* p = find(order.product);
  if (!p) {
    engine::Log::errorf("STORE: order {} is for {}, which is no longer sold; kept", order.id, order.product);
    return;
  }
  p->transaction_id = order.id;
  const std::string id = order.id;  // the listener may buy again, which moves the orders
  // Pending leaves the order unconsumed, to be delivered again at the next initialisation unless
  // it is confirmed before.
  if (listener_->ProcessPurchase(*p, id) == PurchaseProcessingResult::Complete) confirm_pending_purchase(id);
}

void LocalStore::confirm_pending_purchase(const std::string& order_id) {
  // An unknown or already consumed order matches nothing, so a second confirmation changes and
  // writes nothing.
  for (Order& order : orders_)
    if (order.id == order_id && !order.consumed) {
      order.consumed = true;
      write_ledger();
    }
}

void LocalStore::load_ledger() {
  orders_.clear();
  if (data_dir_.empty()) return;
  const std::filesystem::path file = data_dir_ / kStoreLedgerFile;
  remove_stray_temporaries(file);
  std::optional<std::string> text = read_small_file(file);
  if (!text) return;
  // With exceptions off, bad JSON gives a discarded value, which is not an object and ends in the
  // error below.
  nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
  if (!j.is_object() || !j.contains("orders") || !j["orders"].is_array()) {
    engine::Log::errorf("STORE: [{}] Not a ledger; its orders cannot be delivered", file.string());
    return;
  }
  for (const auto& o : j["orders"]) {
    // A missing key reads as null and fails is_string(), so the entry is skipped and the loop goes
    // on.
    if (!o.is_object() || !o.value("order", nlohmann::json()).is_string() ||
        !o.value("product", nlohmann::json()).is_string())
      continue;
    orders_.push_back({o["order"].get<std::string>(), o["product"].get<std::string>(), o.value("consumed", false)});
  }
}

bool LocalStore::write_ledger() {
  // Memory-only mode counts as written; otherwise bought() would refuse every purchase.
  if (data_dir_.empty()) return true;
  nlohmann::ordered_json j;
  j["orders"] = nlohmann::ordered_json::array();
  for (const Order& o : orders_)
    j["orders"].push_back({{"order", o.id}, {"product", o.product}, {"consumed", o.consumed}});
  if (replace_small_file(data_dir_ / kStoreLedgerFile, j.dump(1) + "\n")) return true;
  engine::Log::errorf("STORE: [{}] Could not write the ledger", (data_dir_ / kStoreLedgerFile).string());
  return false;
}

}  // namespace vorlash
