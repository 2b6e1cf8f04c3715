/*
 * Builds the attribution events with their fixed names and keys and hands them to the bound
 * AttributionService. Most methods fill an ordered JSON object, in which the order of the
 * assignments is the order of the keys, and send it at once. Two paths differ: start() subscribes
 * to ad impressions, each of which yields an event and a revenue record, and
 * initialize_session_start() is a coroutine that waits for the connection check before it reports.
 */
#include "services/attribution_events.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/binding.hpp"
#include "engine/core/log.hpp"
#include "services/analytics_service.hpp"
#include "services/session_start_data.hpp"
#include "services/settings/service_files.hpp"

namespace vorlash {
namespace {

AttributionService& service() { return engine::Bound<AttributionService>::get(); }

// Empty texts are sent as the word "null", so the key is present with a string value in any case.
std::string or_null(const std::string& value) { return value.empty() ? std::string("null") : value; }

}  // namespace

void AttributionEvents::start() {
  // The facade outlives this component, so the listener finds it through a weak handle.
  if (!listening_) {
    // Keeps a repeated start() from registering this component a second time.
    listening_ = true;
    AdManager::RegisterAdImpressionListener(
        [self = engine::Ref<AttributionEvents>(this)](const AdImpressionData& data) {
          // Once the component is gone the handle gives null and the impression is skipped.
          if (AttributionEvents* events = self.get()) events->send_success_ad_impression_event(data);
        });
  }
}

void AttributionEvents::initialize_virtual_transaction(const std::string& tp_virtual_transaction, double credit_current,
                                                       double credit_delta, const std::string& transaction_source) {
  nlohmann::ordered_json values;
  values["transaction_id"] = new_service_guid();
  values["tp_virtual_transaction"] = or_null(tp_virtual_transaction);
  values["credit_current"] = credit_current;
  values["credit_delta"] = credit_delta;
  values["transaction_source"] = or_null(transaction_source);
  service().event("tp_virtual_transaction", values);
}

void AttributionEvents::session_start(const std::string& status, double duration, int resume) {
  // Counted before the service is called, so the count covers attempts, whatever the service does
  // with them.
  ++session_starts_sent;
  nlohmann::ordered_json values;
  values["device_status"] = status;
  values["load_duration_mili"] = duration;
  // Any positive number means resumed; zero and negative numbers give false.
  values["resume_app"] = resume > 0;
  service().event("tp_session_start", values);
}

engine::Routine AttributionEvents::initialize_session_start() {
  // The collector lives beside these events on the host object.
  SessionStartData* data = object().get_component<SessionStartData>();
  // Without a collector the session is still reported, one frame later, as offline with a duration
  // of 0 and not resumed.
  if (!data) {
    engine::Log::error("Session start: no collector on the host; reporting offline");
    co_await engine::end_of_frame();
    session_start("offline", 0, 0);
    co_return;
  }
  // The collector can be destroyed while this routine is suspended, so after the first wait it is
  // reached only through this handle, not through `data`.
  engine::Ref<SessionStartData> collector(data);
  // The check may return before its flag is set, so the loop below waits frame by frame. It also
  // ends when the collector disappears.
  co_await data->CheckInternetConnection();
  while (collector && !collector->has_checked_internet_connection) co_await engine::end_of_frame();
  co_await engine::end_of_frame();
  // The handle is asked again after the last wait; if the collector is gone by now, no session
  // start is sent.
  if (SessionStartData* d = collector.get())
    session_start(d->current_device_status, d->load_duration_mili, d->is_game_resumed);
}

void AttributionEvents::initialize_onboarding_step(const std::string& tutorial_name, const std::string& step_name,
                                                   const std::string& step_number,
                                                   const std::string& onboarding_version, int /*optional*/) {
  nlohmann::ordered_json values;
  values["tutorial_name"] = or_null(tutorial_name);
  values["step_name"] = or_null(step_name);
  values["step_number"] = or_null(step_number);
  values["onboarding_version"] = or_null(onboarding_version);
  values["optional"] = true;
  service().event("tp_tutorial_step_finished", values);
}

// The types differ on purpose of the payload: `valid` and `restore` go out as numbers, the error
// as the text "True" or "False", and the price as its localized text.
void AttributionEvents::send_iap_purchase(const PurchasedProduct& product, double valid, double restore, bool error) {
  nlohmann::ordered_json values;
  values["tiap_id"] = or_null(product.transaction_id);
  values["tprice"] = or_null(product.localized_price);
  values["tcurrency_code"] = or_null(product.currency_code);
  values["product_id"] = or_null(product.product_id);
  values["tpurchase_valid"] = valid;
  values["tpurchase_restore"] = restore;
  values["tpurchase_validate_error"] = error ? "True" : "False";
  service().event("tp_iap_purchase", values);
}

// One impression makes two reports, first the event with its descriptive fields, then the revenue
// record.
void AttributionEvents::send_success_ad_impression_event(const AdImpressionData& impressionData) {
  nlohmann::ordered_json values;
  values["timpression_id"] = or_null(impressionData.adImpressionID);
  values["tadtype"] = or_null(impressionData.adType);
  values["tadnetwork"] = or_null(impressionData.adNetwork);
  values["tadlocation"] = or_null(impressionData.adLocation);
  service().event("tp_ads_impression", values);
  SendAdRevenueEvent(impressionData);
}

// The amount is labelled as US dollars without conversion. Unlike in the event, empty texts pass
// through as they are, not as "null".
void AttributionEvents::SendAdRevenueEvent(const AdImpressionData& impressionData) {
  service().ad_revenue({.ad_platform = ad_platform,
                        .currency = "USD",
                        .revenue = impressionData.adRevenue,
                        .ad_unit_id = impressionData.adImpressionID,
                        .network_name = impressionData.adNetwork,
                        .placement_name = impressionData.adPlacement});
}

}  // namespace vorlash
