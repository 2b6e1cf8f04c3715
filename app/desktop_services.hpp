#pragma once
// The desktop back ends of the outside services, built from the settings and bound for the life
// of the program: analytics and attribution in JSON lines with their upload, the house ad network,
// and the desktop's notifications with their schedule and user timers.
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/binding.hpp"
#include "services/ads/house_ad_network.hpp"
#include "services/analytics_service.hpp"
#include "services/events/event_upload.hpp"
#include "services/events/journal_services.hpp"
#include "services/notification_service.hpp"
#include "services/purchases/local_store.hpp"
#include "services/reminders/dbus_notifier.hpp"
#include "services/reminders/desktop_notifications.hpp"
#include "services/reminders/user_timer.hpp"
#include "services/settings/service_settings.hpp"
#include "services/settings/service_switchboard.hpp"
#include "ui/ads/house_ad_screen.hpp"
#include "ui/menu/store_dialog.hpp"

namespace vorlash::app {

// The last chance the upload gets when the program ends.
inline constexpr std::chrono::seconds kUploadFinishBudget{5};

struct ServiceOptions {
  std::string data_dir;
  std::optional<std::string> ads;  // --ads
};

class DesktopServices : public ServiceSwitchboard {
 public:
  // Empty `error` when the settings could be read (else the program exits 2 with it).
  static std::unique_ptr<DesktopServices> create(const ServiceOptions& options, std::string& error);
  ~DesktopServices() override;

  // After start-up phase 1 (the shown notifications cleared): what fell due while the game was
  // not running and no timer delivered it.
  void deliver_missed_reminders();
  // The program ends: the upload's last chance, at most kUploadFinishBudget.
  void finish();
  nlohmann::ordered_json report() const;
  const std::string& store_prefix() const { return settings_.store_prefix; }
  const LocalStore& store() const { return store_; }

  void set_analytics_upload(bool on) override;
  void set_reminders(bool on) override;

 private:
  DesktopServices(ServiceSettings settings, ServiceSwitches switches, HouseAdSettings ads);
  void update_sending();

  ServiceSettings settings_;
  ServiceSwitches switches_;
  std::string session_id_;
  EventUpload upload_;
  ServiceLines analytics_lines_, attribution_lines_;
  JournalAnalytics analytics_;
  JournalAttribution attribution_;
  HouseAdNetwork ads_;
  DbusNotifier notifier_;
  UserTimer timer_;
  DesktopNotifications notifications_;
  engine::ScopedBinding<AnalyticsService> bind_analytics_;
  engine::ScopedBinding<AttributionService> bind_attribution_;
  engine::ScopedBinding<AdNetwork> bind_ads_;
  engine::ScopedBinding<NotificationService> bind_notifications_;
  engine::ScopedBinding<ServiceSwitchboard> bind_switchboard_;
  HouseAdScreens ad_screens_;
  engine::ScopedBinding<AdScreen> bind_ad_screens_;
  LocalStore store_;
  StoreDialogs store_dialogs_;
  engine::ScopedBinding<Store> bind_store_;
  engine::ScopedBinding<PurchaseConfirmation> bind_store_dialogs_;
  bool finished_ = false;
};

}  // namespace vorlash::app
