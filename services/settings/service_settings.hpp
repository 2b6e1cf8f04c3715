#pragma once
// What the outside services are told at start-up. Addresses and keys are settings, never part of
// the program: they come from VORLASH_* environment variables (and a few tester flags), and the
// player's own switches come from settings.json in the data directory.
#include <cstddef>
#include <string>

namespace vorlash {

struct ServiceSettings {
  std::string data_dir;  // empty: nothing is written and nothing is queued
  // Where batches of analytics and attribution events are posted; empty: nothing leaves the
  // machine. May carry a token, so it is only ever logged redacted.
  std::string upload_url;
  // The connectivity probe; without one the upload address is asked, and without both the device
  // counts as offline without any request.
  std::string probe_url;
  double probe_timeout_seconds = 3;
  // The ad-mediation service's key for this game and its two ad units.
  std::string ad_app_key;
  std::string ad_unit_rewarded = "house_rewarded";
  std::string ad_unit_interstitial = "house_interstitial";
  // How the attribution service names the ad-mediation platform in ad-revenue records.
  std::string ad_platform = "house_ads";
  // The application's reverse-domain prefix of the store's product identifiers.
  std::string store_prefix = "com.quenmoor.vorlash";
  // Each service's JSON lines file is rotated at this size.
  size_t event_log_cap_bytes = size_t{256} << 10;
};

inline constexpr const char* kAnalyticsUrlEnv = "VORLASH_ANALYTICS_URL";
inline constexpr const char* kProbeUrlEnv = "VORLASH_PROBE_URL";
inline constexpr const char* kAdAppKeyEnv = "VORLASH_AD_APP_KEY";
inline constexpr const char* kAdUnitRewardedEnv = "VORLASH_AD_UNIT_REWARDED";
inline constexpr const char* kAdUnitInterstitialEnv = "VORLASH_AD_UNIT_INTERSTITIAL";
inline constexpr const char* kAdPlatformEnv = "VORLASH_AD_PLATFORM";
inline constexpr const char* kEventLogKbEnv = "VORLASH_EVENT_LOG_KB";
inline constexpr const char* kStorePrefixEnv = "VORLASH_STORE_PREFIX";

// The environment's values over the defaults; blanks around a value are dropped. A size that is
// not a whole number from 1 to 1048576 is logged and the default kept.
ServiceSettings service_settings_from_environment(std::string data_dir);

// The player's switches, as the settings screen writes them into settings.json:
//   {"analytics_upload": true, "reminders": true}
// A missing file or key keeps the default (on); a value of another type is logged and ignored.
struct ServiceSwitches {
  bool analytics_upload = true;
  bool reminders = true;
};
inline constexpr const char* kSettingsFile = "settings.json";
ServiceSwitches read_service_switches(const std::string& data_dir);

}  // namespace vorlash
