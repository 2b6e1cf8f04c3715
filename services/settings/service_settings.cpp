/*
 * Gathers the services' configuration from environment variables and the player's switches from a
 * JSON file. Both readers start from the defaults in their structs and overwrite a field only when
 * they find something to put there. The helpers therefore write through a reference, which leaves
 * the default standing when a value is absent.
 */
#include "services/settings/service_settings.hpp"

#include <cstdlib>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "services/settings/service_files.hpp"

namespace vorlash {
namespace {

// Unset and blank differ: an unset variable leaves `into` alone, while one holding only blanks
// empties it, default included.
void take_env(const char* name, std::string& into) {
  const char* value = std::getenv(name);
  if (!value) return;
  std::string text(value);
  const auto first = text.find_first_not_of(" \t\r\n");
  const auto last = text.find_last_not_of(" \t\r\n");
  into = first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

void take_switch(const nlohmann::json& settings, const char* key, bool& into) {
  auto it = settings.find(key);
  if (it == settings.end()) return;
  if (it->is_boolean())
    into = it->get<bool>();
  else
    engine::Log::errorf("SETTINGS: {} \"{}\" should be true or false, not {}; keeping {}", kSettingsFile, key,
                        it->dump(), into);
}

}  // namespace

ServiceSettings service_settings_from_environment(std::string data_dir) {
  ServiceSettings s;
  s.data_dir = std::move(data_dir);
  take_env(kAnalyticsUrlEnv, s.upload_url);
  take_env(kProbeUrlEnv, s.probe_url);
  take_env(kAdAppKeyEnv, s.ad_app_key);
  take_env(kAdUnitRewardedEnv, s.ad_unit_rewarded);
  take_env(kAdUnitInterstitialEnv, s.ad_unit_interstitial);
  take_env(kAdPlatformEnv, s.ad_platform);
  take_env(kStorePrefixEnv, s.store_prefix);
  std::string kb;
  take_env(kEventLogKbEnv, kb);
  if (!kb.empty()) {
    char* end = nullptr;
    const unsigned long long n = std::strtoull(kb.c_str(), &end, 10);
    // `end` must have reached the terminator, so "256k" is refused. The upper bound is tested
    // before the shift, which turns kB into bytes: 512 becomes 524288.
    if (end && *end == '\0' && n >= 1 && n <= (1u << 20))
      s.event_log_cap_bytes = static_cast<size_t>(n) << 10;
    else
      engine::Log::errorf("SETTINGS: {} \"{}\" is not a size in kB from 1 to 1048576", kEventLogKbEnv, kb);
  }
  return s;
}

ServiceSwitches read_service_switches(const std::string& data_dir) {
  ServiceSwitches switches;
  // With an empty directory the path would be the bare file name, looked up in the working
  // directory.
  if (data_dir.empty()) return switches;
  std::optional<std::string> text = read_small_file(std::filesystem::path(data_dir) / kSettingsFile);
  if (!text) return switches;
  nlohmann::json settings = nlohmann::json::parse(*text, nullptr, false);
  // Parsing runs with exceptions off, so malformed text yields a discarded value, which is no
  // object and is caught here too.
  if (!settings.is_object()) {
    engine::Log::errorf("SETTINGS: [{}] {} is not a JSON object; the services keep their defaults", data_dir,
                        kSettingsFile);
    return switches;
  }
  take_switch(settings, "analytics_upload", switches.analytics_upload);
  take_switch(settings, "reminders", switches.reminders);
  return switches;
}

}  // namespace vorlash
