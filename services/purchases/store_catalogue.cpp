/*
 * Builds the price list in layers: six packs at zero, then the embedded defaults, then the data
 * directory's file, the last two laid over it by the same value-by-value merge. A pack still at
 * zero is not for sale. The other functions turn a product identifier into a pack name and a price
 * into display text.
 */
#include "services/purchases/store_catalogue.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/embedded.hpp"
#include "engine/core/log.hpp"
#include "services/settings/service_files.hpp"

namespace vorlash {
namespace {

constexpr std::string_view kProductInfix = ".iap.khardcurrencypack";

// Checks the form only, three capital letters: "XYZ" passes, "usd" does not.
bool known_currency(std::string_view code) {
  return code.size() == 3 && std::all_of(code.begin(), code.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

// Takes what `text` says over `into`, value by value.
void take(StoreCatalogue& into, const std::string& text, std::string_view source) {
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (!j.is_object()) {
    engine::Log::errorf("STORE: [{}] Not a JSON object; the default prices stand", source);
    return;
  }
  if (auto c = j.find("currency_code"); c != j.end()) {
    if (c->is_string() && known_currency(c->get<std::string>()))
      into.currency_code = c->get<std::string>();
    else
      engine::Log::errorf("STORE: [{}] currency_code {} is not an ISO 4217 code; kept {}", source, c->dump(),
                          into.currency_code);
  }
  auto prices = j.find("prices");
  if (prices == j.end() || !prices->is_object()) return;
  for (auto& [pack, value] : prices->items()) {
    // Only packs already seeded by defaults() are accepted, so a misspelt name cannot add one.
    if (!into.prices.contains(pack)) {
      engine::Log::errorf("STORE: [{}] No pack called {}", source, pack);
      continue;
    }
    // A value that is not a number becomes -1 and fails the range test below.
    const double price = value.is_number() ? value.get<double>() : -1;
    // Written as !(price > 0) so that NaN is refused along with zero; exactly 1000000 still
    // passes.
    if (!(price > 0) || !std::isfinite(price) || price > 1e6) {
      engine::Log::errorf("STORE: [{}] The price of {} must be a positive number, not {}", source, pack, value.dump());
      continue;
    }
    into.prices[pack] = price;
  }
}

std::string defaults_text() {
  auto text = engine::embedded_file("content/store/catalogue.json");
  // Without the embedded file an empty object is merged: the currency stays USD and every price
  // zero.
  return text ? std::string(*text) : std::string("{}");
}

}  // namespace

StoreCatalogue StoreCatalogue::defaults() {
  StoreCatalogue c;
  // The upper bound 6 goes with the digit check in pack_of_product(); a seventh pack needs both
  // changed.
  for (int i = 1; i <= 6; ++i) c.prices[fmt::format("hcpack{}", i)] = 0;
  take(c, defaults_text(), "content/store/catalogue.json");
  return c;
}

StoreCatalogue StoreCatalogue::load(const std::filesystem::path& data_dir) {
  StoreCatalogue c = defaults();
  if (data_dir.empty()) return c;
  const std::filesystem::path file = data_dir / kStoreSettingsFile;
  // A file that can be read is not rewritten, even when parts of it were rejected, so hand edits
  // stay as they are.
  if (std::optional<std::string> text = read_small_file(file)) {
    take(c, *text, file.string());
    return c;
  }
  nlohmann::ordered_json j;
  j["currency_code"] = c.currency_code;
  for (const auto& [pack, price] : c.prices) j["prices"][pack] = price;
  if (!replace_small_file(file, j.dump(2) + "\n"))
    engine::Log::errorf("STORE: [{}] Could not write the catalogue", file.string());
  return c;
}

std::optional<double> StoreCatalogue::price_of(std::string_view pack) const {
  auto it = prices.find(pack);
  if (it == prices.end() || !(it->second > 0)) return std::nullopt;
  return it->second;
}

std::string localized_price(double price, std::string_view code) {
  if (code == "USD") return fmt::format("${:.2f}", price);
  if (code == "GBP") return fmt::format("\u00a3{:.2f}", price);
  // Yen are shown without decimals, so 499.6 reads as 500.
  if (code == "JPY") return fmt::format("\u00a5{:.0f}", price);
  if (code == "EUR") {
    std::string text = fmt::format("{:.2f} \u20ac", price);
    if (auto dot = text.find('.'); dot != std::string::npos) text[dot] = ',';
    return text;
  }
  return fmt::format("{:.2f} {}", price, code);
}

std::string pack_of_product(std::string_view id) {
  const size_t at = id.rfind(kProductInfix);
  if (at == std::string_view::npos) return {};
  std::string_view number = id.substr(at + kProductInfix.size());
  // Exactly one digit from 1 to 6: an id ending in "pack3" gives hcpack3, while "pack7" and
  // "pack12" give an empty name.
  if (number.size() != 1 || number[0] < '1' || number[0] > '6') return {};
  return fmt::format("hcpack{}", number);
}

}  // namespace vorlash
