/*
 * Wraps each analytics or attribution call in a common envelope and writes it as one line of JSON.
 * The service classes only choose a kind and a body; both hand them to ServiceLines::write(),
 * which adds the id, time, session and service, appends the text to the journal and then offers
 * the same text to the upload queue, if there is one.
 */
#include "services/events/journal_services.hpp"

#include "engine/core/date_time.hpp"
#include "services/events/event_upload.hpp"
#include "services/settings/service_files.hpp"

namespace vorlash {

ServiceLines::ServiceLines(std::string service, std::filesystem::path file, size_t cap_bytes, std::string session_id,
                           EventUpload* upload)
    : service_(std::move(service)),
      journal_(std::move(file), cap_bytes),
      session_id_(std::move(session_id)),
      upload_(upload) {}

void ServiceLines::write(std::string_view kind, nlohmann::ordered_json body) {
  nlohmann::ordered_json line;
  line["event_id"] = new_service_guid();
  line["time"] = iso_utc(engine::DateTime::utc_now());
  line["session_id"] = session_id_;
  line["service"] = service_;
  line["kind"] = kind;
  // Body fields follow the envelope in their own order. A body key equal to an envelope key, such
  // as "time", would replace that value, so bodies must avoid those names.
  for (auto& [key, value] : body.items()) line[key] = std::move(value);
  // Strings from outside (perk names, store texts) may hold bytes that are not UTF-8; they are
  // replaced rather than lost with the whole line.
  const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  journal_.append(text);
  // The text is not built again, so the journal and the queue hold the same event_id for one
  // event.
  if (upload_) upload_->enqueue(text);
}

void JournalAnalytics::custom_event(std::string_view name, const nlohmann::json& parameters) {
  // The caller's parameters stay nested under their own key, where their names cannot clash with
  // the envelope.
  lines_.write("event", {{"name", name}, {"parameters", parameters}});
}

void JournalAnalytics::user_property(std::string_view name, const nlohmann::json& value) {
  lines_.write("user_property", {{"name", name}, {"value", value}});
}

void JournalAnalytics::level_up(int level) { lines_.write("level_up", {{"level", level}}); }

void JournalAnalytics::tutorial_step(int step) { lines_.write("tutorial_step", {{"step", step}}); }

void JournalAnalytics::payment(const std::string& order_id, double price, const std::string& product_id,
                               const std::string& currency_code) {
  lines_.write("payment",
               {{"order_id", order_id}, {"price", price}, {"product_id", product_id}, {"currency", currency_code}});
}

void JournalAttribution::event(std::string_view name, const nlohmann::ordered_json& values) {
  // Shares the kind "event" with JournalAnalytics::custom_event(), but nests its data under
  // "values" instead of "parameters".
  lines_.write("event", {{"name", name}, {"values", values}});
}

void JournalAttribution::ad_revenue(const AdRevenueRecord& r) {
  lines_.write("ad_revenue", {{"ad_platform", r.ad_platform},
                              {"currency", r.currency},
                              {"revenue", r.revenue},
                              {"ad_unit_id", r.ad_unit_id},
                              {"network_name", r.network_name},
                              {"placement_name", r.placement_name}});
}

}  // namespace vorlash
