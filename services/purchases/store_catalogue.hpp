#pragma once
// The local store's catalogue: the currency and a price for each crystal pack. The defaults are
// content; store.json in the data directory holds the prices in force and is written from the
// defaults when it is missing, so a tester can change a price or the currency there.
//   {"currency_code": "EUR", "prices": {"hcpack1": 0.99, ...}}
// A malformed file, an unknown currency code or a price that is not a positive number is logged
// and the default kept.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace vorlash {

inline constexpr const char* kStoreSettingsFile = "store.json";

struct StoreCatalogue {
  std::string currency_code = "USD";
  std::map<std::string, double, std::less<>> prices;  // by pack name: hcpack1 ... hcpack6

  static StoreCatalogue defaults();
  // The catalogue of `data_dir` (the defaults without one).
  static StoreCatalogue load(const std::filesystem::path& data_dir);
  std::optional<double> price_of(std::string_view pack) const;
};

// The price as the store shows it in its currency: "$4.99", "4,99 €", "£4.99", "¥500", or the
// number followed by the code for another currency.
std::string localized_price(double price, std::string_view currency_code);

// The pack name of a store identifier ("<prefix>.iap.khardcurrencypack3" → "hcpack3"); empty for
// an identifier of another kind.
std::string pack_of_product(std::string_view product_id);

}  // namespace vorlash
