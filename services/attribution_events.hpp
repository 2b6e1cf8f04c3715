#pragma once
// The attribution events on the host object, handed to the bound AttributionService: currency
// spent and gained, the session start, tutorial steps, purchases, and every ad impression with
// its ad-revenue record. AttributionSdk stands for the attribution service's own component.
#include <string>

#include "engine/routine/routine.hpp"
#include "engine/scene/object.hpp"
#include "services/ad_manager.hpp"

namespace vorlash {

class AttributionSdk : public engine::Component {};

// A purchase as the store reports it.
struct PurchasedProduct {
  std::string transaction_id;
  std::string localized_price;  // "€4.99"
  std::string currency_code;    // ISO 4217
  std::string product_id;
};

class AttributionEvents : public engine::Component {
 public:
  // How the attribution service names the ad-mediation platform (a setting).
  static inline std::string ad_platform = "house_ads";

  int session_starts_sent = 0;

  // Registers for ad impressions.
  void start() override;

  void initialize_virtual_transaction(const std::string& tp_virtual_transaction, double credit_current,
                                      double credit_delta, const std::string& transaction_source);
  void session_start(const std::string& status, double duration, int resume);
  // Probes the connection, then sends the session start at the end of the frame the answer came in.
  engine::Routine initialize_session_start();
  void initialize_onboarding_step(const std::string& tutorial_name, const std::string& step_name,
                                  const std::string& step_number, const std::string& onboarding_version, int optional);
  void send_iap_purchase(const PurchasedProduct& product, double valid, double restore, bool error);
  void send_success_ad_impression_event(const AdImpressionData& impressionData);
  void SendAdRevenueEvent(const AdImpressionData& impressionData);

 private:
  bool listening_ = false;
};

}  // namespace vorlash
