#pragma once
// Every paid store order the game has heard of, in purchases.json beside the save, written whole
// through a temporary file as the save is. An order is noted as pending before its crystals are
// granted and marked granted once the save holds them, so a kill at any moment neither loses a
// paid order nor grants one twice:
//   - an order id seen before grants nothing (a store that delivers it again, a duplicated call);
//   - a pending order found at start-up is granted then, unless the save already holds it: each
//     grant raises the saved purchase count, and the pending note says what the count is once
//     this order is in.
// Failed and cancelled purchases are counted here, apart from the paid ones.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace vorlash {

inline constexpr const char* kPurchaseJournalFile = "purchases.json";

struct JournalOrder {
  std::string order, product;
  int32_t crystals = 0;         // what the order grants
  int32_t purchases_after = 0;  // GI::sucessfullPurchases once it is granted
  bool granted = false;
};

class PurchaseJournal {
 public:
  // Reads the journal of `directory` (empty: kept in memory only). An unreadable journal is set
  // aside as purchases.json.bad and a new one begun.
  void open(const std::string& directory);
  const JournalOrder* find(std::string_view order) const;
  std::vector<JournalOrder> pending() const;
  // Each is written at once; false when the file could not be written.
  bool add_pending(JournalOrder order);
  bool mark_granted(std::string_view order);
  bool count_failure();

  size_t granted_count() const;
  int32_t failures() const { return failures_; }

 private:
  void read_orders(const nlohmann::json& j);
  bool write();
  std::string path_;
  std::vector<JournalOrder> orders_;
  int32_t failures_ = 0;
};

}  // namespace vorlash
