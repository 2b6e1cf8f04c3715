#pragma once
// What the game asks of an analytics service and of an attribution service, by role. The facades
// (Analytics, AttributionEvents) call the implementation the composition root bound: the desktop
// one writes JSON lines and uploads them, a test binds a recorder.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace vorlash {

class AnalyticsService {
 public:
  static constexpr std::string_view kBindingName = "AnalyticsService";
  virtual ~AnalyticsService() = default;

  virtual void custom_event(std::string_view name, const nlohmann::json& parameters) = 0;
  virtual void user_property(std::string_view name, const nlohmann::json& value) = 0;
  virtual void level_up(int level) = 0;
  virtual void tutorial_step(int step) = 0;
  virtual void payment(const std::string& order_id, double price, const std::string& product_id,
                       const std::string& currency_code) = 0;
};

// The ad-revenue record as the attribution service takes it.
struct AdRevenueRecord {
  std::string ad_platform;
  std::string currency = "USD";
  double revenue = 0;
  std::string ad_unit_id;
  std::string network_name;
  std::string placement_name;
};

class AttributionService {
 public:
  static constexpr std::string_view kBindingName = "AttributionService";
  virtual ~AttributionService() = default;

  // `values` keeps the order its keys were added in.
  virtual void event(std::string_view name, const nlohmann::ordered_json& values) = 0;
  virtual void ad_revenue(const AdRevenueRecord& record) = 0;
};

}  // namespace vorlash
