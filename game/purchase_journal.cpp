/*
 * Holds the store orders in memory and mirrors them to a JSON file, rewriting the whole file after
 * each change. open() must come first, since it sets the path and loads earlier orders; without a
 * path, changes stay in memory and count as written. An order enters through add_pending() and is
 * later flipped by mark_granted(), while pending() lists those still waiting.
 */
#include "game/purchase_journal.hpp"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "game/save/save_system.hpp"

namespace vorlash {

void PurchaseJournal::open(const std::string& directory) {
  orders_.clear();
  failures_ = 0;
  path_ = directory.empty() ? std::string() : (std::filesystem::path(directory) / kPurchaseJournalFile).string();
  if (path_.empty()) return;
  // Must precede the read, so that an interrupted write is settled before the file's content is
  // used.
  settle_interrupted_write(path_);
  std::ifstream in(path_, std::ios::binary);
  if (!in) return;
  std::stringstream text;
  text << in.rdbuf();
  // With exceptions off, malformed text yields a discarded value, which fails the is_object() test
  // below.
  nlohmann::json j = nlohmann::json::parse(text.str(), nullptr, false);
  bool valid = j.is_object() && j.contains("orders") && j["orders"].is_array();
  try {
    if (valid) read_orders(j);
  } catch (const nlohmann::json::exception&) {
    valid = false;  // a field of the wrong type: the file is not ours to trust
  }
  if (!valid) {
    // Reading may have stopped at a bad field after some orders were stored, so the partial result
    // is dropped.
    orders_.clear();
    failures_ = 0;
    const std::string aside = path_ + ".bad";
    std::rename(path_.c_str(), aside.c_str());
    engine::Log::errorf("Purchasing: [{}] Not a purchase journal; set aside as {}", path_, aside);
  }
}

void PurchaseJournal::read_orders(const nlohmann::json& j) {
  failures_ = j.value("failed", 0);
  for (const auto& o : j["orders"]) {
    // An entry without a string id is skipped alone, whereas a wrongly typed field in the others
    // throws and rejects the whole file.
    if (!o.is_object() || !o.contains("order") || !o["order"].is_string()) continue;
    orders_.push_back({.order = o["order"].get<std::string>(),
                       .product = o.value("product", std::string()),
                       .crystals = o.value("crystals", 0),
                       .purchases_after = o.value("purchases_after", 0),
                       .granted = o.value("granted", false)});
  }
}

// The pointer refers into orders_, so use it before the next add_pending() or open(), which can
// invalidate it.
const JournalOrder* PurchaseJournal::find(std::string_view order) const {
  for (const JournalOrder& o : orders_)
    if (o.order == order) return &o;
  return nullptr;
}

std::vector<JournalOrder> PurchaseJournal::pending() const {
  std::vector<JournalOrder> out;
  for (const JournalOrder& o : orders_)
    if (!o.granted) out.push_back(o);
  return out;
}

bool PurchaseJournal::add_pending(JournalOrder order) {
  order.granted = false;
  orders_.push_back(std::move(order));
  if (write()) return true;
  // An order that could not be written is taken out again, so memory does not list an order the
  // caller was told failed.
  orders_.pop_back();
  return false;
}

bool PurchaseJournal::mark_granted(std::string_view order) {
  for (JournalOrder& o : orders_)
    if (o.order == order) o.granted = true;
  return write();
}

bool PurchaseJournal::count_failure() {
  ++failures_;
  return write();
}

size_t PurchaseJournal::granted_count() const {
  size_t n = 0;
  for (const JournalOrder& o : orders_) n += o.granted;
  return n;
}

bool PurchaseJournal::write() {
  if (path_.empty()) return true;
  nlohmann::ordered_json j;
  j["failed"] = failures_;
  j["orders"] = nlohmann::ordered_json::array();
  for (const JournalOrder& o : orders_)
    j["orders"].push_back({{"order", o.order},
                           {"product", o.product},
                           {"crystals", o.crystals},
                           {"purchases_after", o.purchases_after},
                           {"granted", o.granted}});
  const std::string text = j.dump(1) + "\n";
  std::string error;
  if (write_file_atomically(path_, std::vector<uint8_t>(text.begin(), text.end()), error)) return true;
  engine::Log::errorf("Purchasing: {}", error);
  return false;
}

}  // namespace vorlash
