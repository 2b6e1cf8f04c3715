#pragma once
// The desktop analytics and attribution services: every event becomes one JSON line in its
// service's journal (analytics.jsonl, attribution.jsonl) and, when an upload is set up, joins the
// upload queue. Each line names its event id (a new GUID), its UTC time, the session it belongs to
// (one id per start of the program) and its service, so a collector can de-duplicate and order.
#include <cstddef>
#include <string>

#include "services/analytics_service.hpp"
#include "services/events/event_journal.hpp"

namespace vorlash {

class EventUpload;

class ServiceLines {
 public:
  // `upload` may be null (nothing is queued); it must outlive this.
  ServiceLines(std::string service, std::filesystem::path file, size_t cap_bytes, std::string session_id,
               EventUpload* upload);
  // Completes the line with its id, time, session and service, and writes it.
  void write(std::string_view kind, nlohmann::ordered_json body);
  const std::string& session_id() const { return session_id_; }

 private:
  std::string service_;
  EventJournal journal_;
  std::string session_id_;
  EventUpload* upload_;
};

class JournalAnalytics : public AnalyticsService {
 public:
  explicit JournalAnalytics(ServiceLines& lines) : lines_(lines) {}
  void custom_event(std::string_view name, const nlohmann::json& parameters) override;
  void user_property(std::string_view name, const nlohmann::json& value) override;
  void level_up(int level) override;
  void tutorial_step(int step) override;
  void payment(const std::string& order_id, double price, const std::string& product_id,
               const std::string& currency_code) override;

 private:
  ServiceLines& lines_;
};

class JournalAttribution : public AttributionService {
 public:
  explicit JournalAttribution(ServiceLines& lines) : lines_(lines) {}
  void event(std::string_view name, const nlohmann::ordered_json& values) override;
  void ad_revenue(const AdRevenueRecord& record) override;

 private:
  ServiceLines& lines_;
};

}  // namespace vorlash
