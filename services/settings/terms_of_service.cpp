/*
 * Holds one process-wide answer to whether the terms were accepted, backed by a small JSON record.
 * Loading sets the directory and the flag; accepting flips the flag, writes the record there and
 * runs the listeners. Loading has to come first, since without a directory an acceptance lives
 * only in memory. Listeners hear of a new acceptance, not of one found on loading.
 */
#include "services/settings/terms_of_service.hpp"

#include <filesystem>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "services/settings/service_files.hpp"

namespace vorlash {
namespace {

struct State {
  std::string data_dir;
  bool accepted = false;
  std::vector<std::function<void()>> listeners;
};

State& state() {
  static State s;
  return s;
}

}  // namespace

void TermsOfService::load(const std::string& data_dir) {
  State& s = state();
  s.data_dir = data_dir;
  // Cleared up front so that each early return below means not accepted.
  s.accepted = false;
  if (data_dir.empty()) return;
  const std::filesystem::path file = std::filesystem::path(data_dir) / kFile;
  remove_stray_temporaries(file);
  std::optional<std::string> text = read_small_file(file);
  if (!text) return;
  nlohmann::json record = nlohmann::json::parse(*text, nullptr, false);
  // A record that is no object gets end() here, and the tests below run in an order that never
  // reads through it.
  const auto when = record.is_object() ? record.find("accepted_utc") : record.end();
  s.accepted = record.is_object() && when != record.end() && when->is_string() &&
               parse_iso_utc(when->get<std::string>()).has_value();
  if (!s.accepted)
    engine::Log::errorf("TERMS: [{}] {} cannot be read; the terms count as not accepted", data_dir, kFile);
}

bool TermsOfService::accepted() { return state().accepted; }

void TermsOfService::accept(engine::DateTime now) {
  State& s = state();
  if (s.accepted) return;
  // Set before the listeners run, so one that asks accepted() sees true and one that calls accept
  // again returns at once.
  s.accepted = true;
  if (!s.data_dir.empty()) {
    nlohmann::json record = {{"accepted_utc", iso_utc(now)}};
    if (!replace_small_file(std::filesystem::path(s.data_dir) / kFile, record.dump()))
      engine::Log::errorf("TERMS: [{}] cannot write {}; the acceptance holds for this session only", s.data_dir, kFile);
  }
  engine::Log::info("TERMS: accepted");
  for (auto& listener : s.listeners) listener();
}

void TermsOfService::on_accepted(std::function<void()> listener) { state().listeners.push_back(std::move(listener)); }

void TermsOfService::reset() { state() = State(); }

}  // namespace vorlash
