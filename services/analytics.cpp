/*
 * Turns typed analytics calls into named events and properties for the bound AnalyticsService.
 * Parameters gather in one set per package through CollectData() and leave together in
 * SendCollectedData(), which empties the set; levels, tutorial steps, payments and real-time data
 * go out at once. Everything the facade remembers sits in one static LocalState: the pending sets,
 * the user card, the recent property sets and the count of sent events. The enum values index the
 * name tables, so the two must keep the same order.
 */
#include "services/analytics.hpp"

#include <array>

#include "engine/core/binding.hpp"
#include "engine/core/log.hpp"
#include "services/ad_manager.hpp"
#include "services/analytics_service.hpp"

namespace vorlash {
namespace {

// Upper limit of the property history; beyond it the oldest entry makes room for the newest.
constexpr size_t kRecentSetsKept = 256;

// Indexed by the enum's value: a new package needs its name at the same position here. The size
// also sets the number of pending sets in LocalState.
constexpr std::array<std::string_view, 5> kPackageNames = {"run_started", "run_ended", "upgrade_performed",
                                                           "tp_ads_impression", "tp_iap_purchase"};
// These names become the JSON keys of the events, so a swapped pair would file values under the
// wrong key without any error. If the size is raised without adding a name, the last entry is an
// empty string, not "unknown".
constexpr std::array<std::string_view, 28> kDataNames = {"starter_perk",     "run_id",          "run_world_zone",
                                                         "enemies_defeated", "overcome_rooms",  "won_the_run",
                                                         "room_lost",        "npc_rewarded",    "perks_set",
                                                         "sc_received",      "hc_received",     "time_spent",
                                                         "frost_nova_used",  "armageddon_used", "invincibility_used",
                                                         "level_reached",    "sc_spent",        "improved_attribute",
                                                         "timpression_id",   "tadtype",         "tadnetwork",
                                                         "tadlocation",      "tiap_id",         "product_id",
                                                         "tprice",           "tpurchase_valid", "tpurchase_restore",
                                                         "tpurchase_error"};
// The same rule of order holds here; the names are both the keys of the local card and what the
// service receives.
constexpr std::array<std::string_view, 20> kPropertyNames = {"current_screen",
                                                             "previous_screen",
                                                             "previous_screen_2",
                                                             "notification_allowed",
                                                             "cumulative_sessions",
                                                             "experiment_1",
                                                             "experiment_2",
                                                             "experiment_3",
                                                             "experiment_4",
                                                             "cumulative_purchases",
                                                             "current_level",
                                                             "max_world_zone_unlocked",
                                                             "total_runs_completed",
                                                             "total_runs_won",
                                                             "current_sc_wallet",
                                                             "current_hc_wallet",
                                                             "current_lives",
                                                             "powerup_armageddon_wallet",
                                                             "powerup_frostnova_wallet",
                                                             "powerup_invincibility_wallet"};

// A negative value wraps to a huge index in the cast, so -1 gives "unknown" just like a value past
// the end.
template <size_t N, class E>
std::string_view name_of(const std::array<std::string_view, N>& names, E value) {
  auto i = static_cast<size_t>(value);
  return i < N ? names[i] : std::string_view("unknown");
}

// `card` holds the latest value per property, while `recent` also keeps the repeats in the order
// they were set.
struct LocalState {
  std::array<Analytics::ParameterSet, kPackageNames.size()> packages;
  std::map<std::string, nlohmann::json> card;
  std::vector<std::pair<std::string, nlohmann::json>> recent;
  int sent = 0;
};

// Built on first use, so a call made during static initialisation still finds a constructed state.
LocalState& state() {
  static LocalState s;
  return s;
}

AnalyticsService& service() { return engine::Bound<AnalyticsService>::get(); }

// An out-of-range package is dropped, whereas an out-of-range parameter is stored under "unknown".
// Collecting the same parameter twice before a send keeps the later value.
void collect(AnalyticDataPackage package, AnalyticData data, nlohmann::json value, std::string_view kind) {
  auto i = static_cast<size_t>(package);
  if (i >= kPackageNames.size()) return;
  // Must come before the move below, which empties `value`. Strings are logged directly because
  // dump() would put quotes around them.
  engine::Log::infof("{} '{}' added to {} as {}", kind, value.is_string() ? value.get<std::string>() : value.dump(),
                     to_string(package), to_string(data));
  state().packages[i][std::string(to_string(data))] = std::move(value);
}

// Records the value locally before handing it to the service, so the card already shows it while
// the service runs.
void set_property(AnalyticUserProperty property, const nlohmann::json& value) {
  std::string name(to_string(property));
  LocalState& s = state();
  s.card[name] = value;
  // Trimming before adding keeps the size at 256 at most: with 256 held, one is erased and one
  // appended.
  if (s.recent.size() >= kRecentSetsKept) s.recent.erase(s.recent.begin());
  s.recent.emplace_back(name, value);
  service().user_property(name, value);
}

// Gives the four-letter text "null", not a JSON null, so the field stays a string.
std::string or_null(const std::string& value) { return value.empty() ? std::string("null") : value; }

}  // namespace

std::string_view to_string(AnalyticDataPackage package) { return name_of(kPackageNames, package); }
std::string_view to_string(AnalyticData data) { return name_of(kDataNames, data); }
std::string_view to_string(AnalyticUserProperty property) { return name_of(kPropertyNames, property); }

// The overloads keep the JSON type: a bool stays a boolean, an int64_t an integer and a double a
// floating-point number. The last argument is only a label for the log.
void Analytics::CollectData(AnalyticDataPackage e, AnalyticData d, bool value) { collect(e, d, value, "Bool"); }
void Analytics::CollectData(AnalyticDataPackage e, AnalyticData d, int64_t value) { collect(e, d, value, "Long"); }
void Analytics::CollectData(AnalyticDataPackage e, AnalyticData d, double value) { collect(e, d, value, "Double"); }
void Analytics::CollectData(AnalyticDataPackage e, AnalyticData d, const std::string& value) {
  collect(e, d, or_null(value), "String");
}

void Analytics::SendCollectedData(AnalyticDataPackage analyticEvent) {
  auto i = static_cast<size_t>(analyticEvent);
  // An empty package sends nothing and is not counted.
  if (i >= kPackageNames.size() || state().packages[i].empty()) return;
  ParameterSet& set = state().packages[i];
  engine::Log::infof("{} package sent with {} parameters.", to_string(analyticEvent), set.size());
  // The set is copied into a JSON object here and cleared only after the call, so the service gets
  // the complete parameters.
  service().custom_event(to_string(analyticEvent), nlohmann::json(set));
  ++state().sent;
  set = ParameterSet();
}

void Analytics::SendRealTimeData(AnalyticData dataType, bool value) {
  // The name serves as both event and key: room_lost with true sends the event "room_lost" with
  // {"room_lost": true}. Pending packages are not touched.
  service().custom_event(to_string(dataType), {{to_string(dataType), value}});
  ++state().sent;
}

void Analytics::SetUserCardProperty(AnalyticUserProperty p, const std::string& value) {
  set_property(p, or_null(value));
}
void Analytics::SetUserCardProperty(AnalyticUserProperty p, bool value) { set_property(p, value); }
void Analytics::SetUserCardProperty(AnalyticUserProperty p, int64_t value) { set_property(p, value); }
void Analytics::SetUserCardProperty(AnalyticUserProperty p, double value) { set_property(p, value); }

// Zero and negative indexes are reported as level 1 as well.
void Analytics::SendTheUserLevel(int index) { service().level_up(index < 2 ? 1 : index); }

void Analytics::SendTutorialStep(int step) {
  engine::Log::infof("Tutorial step {}", step);
  service().tutorial_step(step);
}

// Empty texts become "null"; the price is passed on unchanged.
void Analytics::SendRealCurrencyPayment(const std::string& order_id, double price, const std::string& product_id,
                                        const std::string& currency_code) {
  service().payment(or_null(order_id), price, or_null(product_id), or_null(currency_code));
}

void Analytics::CatchAdImpressions() {
  // The callback captures nothing and works on the static state, so it has no lifetime to guard.
  // Collecting and sending in the same call leaves the set empty for the next impression.
  AdManager::RegisterAdImpressionListener([](const AdImpressionData& impression) {
    constexpr auto pkg = AnalyticDataPackage::tp_ads_impression;
    CollectData(pkg, AnalyticData::timpression_id, impression.adImpressionID);
    CollectData(pkg, AnalyticData::tadtype, impression.adType);
    CollectData(pkg, AnalyticData::tadnetwork, impression.adNetwork);
    CollectData(pkg, AnalyticData::tadlocation, impression.adLocation);
    SendCollectedData(pkg);
  });
}

// Returns the live set, not a copy: later collecting shows through the reference, and sending
// empties it. An out-of-range package gets a shared empty set.
const Analytics::ParameterSet& Analytics::GetEventParameters(AnalyticDataPackage package) {
  static const ParameterSet empty;
  auto i = static_cast<size_t>(package);
  return i < kPackageNames.size() ? state().packages[i] : empty;
}

// Discards what was collected without sending it.
void Analytics::ResetEventParameters(AnalyticDataPackage package) {
  auto i = static_cast<size_t>(package);
  if (i < kPackageNames.size()) state().packages[i] = ParameterSet();
}

nlohmann::json Analytics::user_property(AnalyticUserProperty property) {
  auto it = state().card.find(std::string(to_string(property)));
  return it == state().card.end() ? nlohmann::json() : it->second;
}

// A reference to the live history; the next property set may move its elements, so copy what must
// last.
const std::vector<std::pair<std::string, nlohmann::json>>& Analytics::recent_property_sets() { return state().recent; }

// Counts custom events only; property sets, levels, tutorial steps and payments leave it
// unchanged.
int Analytics::events_sent() { return state().sent; }

// Parameters collected but not yet sent are lost too.
void Analytics::reset_local_state() { state() = LocalState(); }

}  // namespace vorlash
