#pragma once
// The desktop's store: it sells the crystal packs at the catalogue's prices (store.json) without a
// network. A purchase asks the player in the game's own dialog; Buy pays, and the paid order goes
// into the store's ledger (store_ledger.json in the data directory) before the game hears of it,
// so an order the game did not finish consuming is delivered again at the next start, as a
// platform store does.
#include <filesystem>
#include <string>
#include <vector>

#include "services/purchases/store.hpp"
#include "services/purchases/store_catalogue.hpp"

namespace vorlash {

inline constexpr const char* kStoreLedgerFile = "store_ledger.json";

class LocalStore : public Store {
 public:
  // Without a data directory the ledger lives in memory only.
  explicit LocalStore(std::filesystem::path data_dir);

  void initialize(std::span<const std::string> consumables, StoreListener& listener) override;
  bool initialized() const override { return listener_ != nullptr; }
  const StoreProduct* product(std::string_view id) const override;
  void initiate_purchase(const std::string& id) override;
  void confirm_pending_purchase(const std::string& order_id) override;

  // Orders paid so far (consumed or not), for the report.
  size_t orders_paid() const { return orders_.size(); }
  bool asking() const { return asking_; }

 private:
  struct Order {
    std::string id, product;
    bool consumed = false;
  };
  StoreProduct* find(std::string_view id);
  void bought(const std::string& product_id);
  void deliver(Order& order);
  void load_ledger();
  bool write_ledger();

  std::filesystem::path data_dir_;
  StoreListener* listener_ = nullptr;
  std::vector<StoreProduct> products_;
  std::vector<Order> orders_;
  bool asking_ = false;
};

}  // namespace vorlash
