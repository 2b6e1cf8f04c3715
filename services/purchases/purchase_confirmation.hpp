#pragma once
// The local store's question to the player before it takes their money: the product, its price,
// Buy or Cancel. The game draws it over whatever is on screen.
#include <functional>
#include <string_view>

#include "services/purchases/store.hpp"

namespace vorlash {

class PurchaseConfirmation {
 public:
  static constexpr std::string_view kBindingName = "PurchaseConfirmation";
  virtual ~PurchaseConfirmation() = default;

  // Shows the question; `answer` runs once with true for Buy and false for Cancel. False (and no
  // answer) when a question is already open.
  virtual bool ask(const StoreProduct& product, std::function<void(bool buy)> answer) = 0;
  virtual bool is_open() const = 0;
};

}  // namespace vorlash
