#pragma once
// The analytics facade: event packages collected parameter by parameter and sent as one event,
// user-card properties, level-ups, tutorial steps and real-money payments, all handed to the bound
// AnalyticsService. The facade also keeps the user card as it stands, for the report.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace vorlash {

enum class AnalyticDataPackage : int32_t {
  run_started,
  run_ended,
  upgrade_performed,
  tp_ads_impression,
  tp_iap_purchase
};

enum class AnalyticData : int32_t {
  starter_perk,
  run_id,
  run_world_zone,
  enemies_defeated,
  overcome_rooms,
  won_the_run,
  room_lost,
  npc_rewarded,
  perks_set,
  sc_received,
  hc_received,
  time_spent,
  frost_nova_used,
  armageddon_used,
  invincibility_used,
  level_reached,
  sc_spent,
  improved_attribute,
  timpression_id,
  tadtype,
  tadnetwork,
  tadlocation,
  tiap_id,
  product_id,
  tprice,
  tpurchase_valid,
  tpurchase_restore,
  tpurchase_error
};

enum class AnalyticUserProperty : int32_t {
  current_screen,
  previous_screen,
  previous_screen_2,
  notification_allowed,
  cumulative_sessions,
  experiment_1,
  experiment_2,
  experiment_3,
  experiment_4,
  cumulative_purchases,
  current_level,
  max_world_zone_unlocked,
  total_runs_completed,
  total_runs_won,
  current_sc_wallet,
  current_hc_wallet,
  current_lives,
  powerup_armageddon_wallet,
  powerup_frostnova_wallet,
  powerup_invincibility_wallet
};

std::string_view to_string(AnalyticDataPackage package);
std::string_view to_string(AnalyticData data);
std::string_view to_string(AnalyticUserProperty property);

struct Analytics {
  // Parameters collected per package, by parameter name.
  using ParameterSet = std::map<std::string, nlohmann::json>;

  // A null or empty string is stored as "null".
  static void CollectData(AnalyticDataPackage analyticEvent, AnalyticData dataType, bool value);
  static void CollectData(AnalyticDataPackage analyticEvent, AnalyticData dataType, int64_t value);
  static void CollectData(AnalyticDataPackage analyticEvent, AnalyticData dataType, int32_t value) {
    CollectData(analyticEvent, dataType, static_cast<int64_t>(value));
  }
  static void CollectData(AnalyticDataPackage analyticEvent, AnalyticData dataType, double value);
  static void CollectData(AnalyticDataPackage analyticEvent, AnalyticData dataType, const std::string& value);
  static void CollectData(AnalyticDataPackage analyticEvent, AnalyticData dataType, const char* value) {
    CollectData(analyticEvent, dataType, std::string(value ? value : ""));
  }
  // Sends the package as one event when it holds a parameter, then starts a new empty set.
  static void SendCollectedData(AnalyticDataPackage analyticEvent);
  static void SendRealTimeData(AnalyticData dataType, bool value);

  static void SetUserCardProperty(AnalyticUserProperty userProperty, const std::string& value);
  static void SetUserCardProperty(AnalyticUserProperty userProperty, const char* value) {
    SetUserCardProperty(userProperty, std::string(value ? value : ""));
  }
  static void SetUserCardProperty(AnalyticUserProperty userProperty, bool value);
  static void SetUserCardProperty(AnalyticUserProperty userProperty, int64_t value);
  static void SetUserCardProperty(AnalyticUserProperty userProperty, int32_t value) {
    SetUserCardProperty(userProperty, static_cast<int64_t>(value));
  }
  static void SetUserCardProperty(AnalyticUserProperty userProperty, double value);
  // Reports a level-up: level 1 below index 2, else index.
  static void SendTheUserLevel(int index);
  // A tutorial step: -1 start, 1 to 5 the steps, 0 skipped, -2 finished.
  static void SendTutorialStep(int step);
  static void SendRealCurrencyPayment(const std::string& order_id, double price, const std::string& product_id,
                                      const std::string& currency_code);

  // Registers the analytics impression catcher with the ad facade: every impression becomes a
  // tp_ads_impression event. Start-up calls it once.
  static void CatchAdImpressions();

  static const ParameterSet& GetEventParameters(AnalyticDataPackage package);
  static void ResetEventParameters(AnalyticDataPackage package);

  // --- What the facade keeps (tests and the report) ---
  // The user card as it stands; null when the property was never set.
  static nlohmann::json user_property(AnalyticUserProperty property);
  // The most recent property sets, oldest first (bounded, so a long session does not grow it).
  static const std::vector<std::pair<std::string, nlohmann::json>>& recent_property_sets();
  static int events_sent();
  // Forgets the card, the sets and the counters.
  static void reset_local_state();
};

}  // namespace vorlash
