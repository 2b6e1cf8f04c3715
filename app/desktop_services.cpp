/*
 * Builds the outside services from the environment, the options and the stored switches, and keeps
 * them bound while the object lives. Creation checks the settings first, so a bad one ends the
 * start before a service exists. After that, events pass through the line journals to the upload,
 * which queues and sends under separate conditions. The stored switches and the acceptance of the
 * terms decide both, and changes to either are passed on at once. The program calls finish before
 * it reads the final report.
 */
#include "app/desktop_services.hpp"

#include <unistd.h>

#include <filesystem>

#include "engine/core/log.hpp"
#include "services/ads/ad_sdk_bootstrap.hpp"
#include "services/attribution_events.hpp"
#include "services/notifications.hpp"
#include "services/remote_config/remote_config_settings.hpp"
#include "services/session_start_data.hpp"
#include "services/settings/service_files.hpp"
#include "services/settings/terms_of_service.hpp"

namespace vorlash::app {
namespace {

// An empty data directory gives an empty path. Joining it with the name would give the relative
// path "analytics.jsonl", a file in whatever folder the program was started from.
std::filesystem::path in_data(const ServiceSettings& s, const char* name) {
  return s.data_dir.empty() ? std::filesystem::path() : std::filesystem::path(s.data_dir) / name;
}

UploadSettings upload_settings(const ServiceSettings& s) {
  UploadSettings u;
  u.url = s.upload_url;
  if (!s.data_dir.empty()) u.queue_dir = std::filesystem::path(s.data_dir) / "upload";
  return u;
}

// The program the user timer runs: this one, wherever it was started from.
std::string this_program() {
  // With an error_code the call does not throw; if the link cannot be read, the bare program name
  // is used.
  std::error_code ec;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string("vorlash") : self.string();
}

}  // namespace

std::unique_ptr<DesktopServices> DesktopServices::create(const ServiceOptions& options, std::string& error) {
  // The text in `error`, not the returned value, tells whether --ads could be read, so the caller
  // passes it in empty.
  HouseAdSettings ads = house_ad_settings_from(options.ads, error);
  if (!error.empty()) return nullptr;
  ServiceSettings settings = service_settings_from_environment(options.data_dir);
  // An address left empty is no error; one that is given must check as Available.
  if (!settings.upload_url.empty() && check_remote_address(settings.upload_url) != DependencyStatus::Available) {
    error = fmt::format("{}: not an http:// or https:// address", kAnalyticsUrlEnv);
    return nullptr;
  }
  if (!settings.probe_url.empty() && check_remote_address(settings.probe_url) != DependencyStatus::Available) {
    error = fmt::format("{}: not an http:// or https:// address", kProbeUrlEnv);
    return nullptr;
  }
  ServiceSwitches switches = read_service_switches(settings.data_dir);
  // The constructor is private, so std::make_unique could not call it.
  return std::unique_ptr<DesktopServices>(new DesktopServices(std::move(settings), switches, ads));
}

// Members are built in the order the class declares them. The settings come first because the
// later ones read settings_, the parameter having been moved from. The upload precedes the two
// journals that take its address, and each binding follows the object it binds, so it is also
// destroyed before it.
DesktopServices::DesktopServices(ServiceSettings settings, ServiceSwitches switches, HouseAdSettings ads)
    : settings_(std::move(settings)),
      switches_(switches),
      session_id_(new_service_guid()),
      upload_(upload_settings(settings_)),
      analytics_lines_("analytics", in_data(settings_, "analytics.jsonl"), settings_.event_log_cap_bytes, session_id_,
                       upload_.active() ? &upload_ : nullptr),
      attribution_lines_("attribution", in_data(settings_, "attribution.jsonl"), settings_.event_log_cap_bytes,
                         session_id_, upload_.active() ? &upload_ : nullptr),
      analytics_(analytics_lines_),
      attribution_(attribution_lines_),
      ads_(ads),
      timer_(this_program(), settings_.data_dir),
      notifications_(settings_.data_dir, notifier_, timer_),
      bind_analytics_(analytics_),
      bind_attribution_(attribution_),
      bind_ads_(ads_),
      bind_notifications_(notifications_),
      bind_switchboard_(*this),
      bind_ad_screens_(ad_screens_),
      store_(settings_.data_dir.empty() ? std::filesystem::path() : std::filesystem::path(settings_.data_dir)),
      bind_store_(store_),
      bind_store_dialogs_(store_dialogs_) {
  // Loaded before update_sending, which asks whether the terms are accepted.
  TermsOfService::load(settings_.data_dir);
  TermsOfService::on_accepted([this] { update_sending(); });
  // Queueing follows the switch alone, so events can be queued before the terms are accepted.
  upload_.set_queueing(switches_.analytics_upload);
  update_sending();
  VorlashNotifications::set_reminders_enabled(switches_.reminders);
  AdSdkBootstrap::setup = {settings_.ad_app_key, settings_.ad_unit_rewarded, settings_.ad_unit_interstitial};
  AttributionEvents::ad_platform = settings_.ad_platform;
  SessionStartData::probe_url = settings_.probe_url.empty() ? settings_.upload_url : settings_.probe_url;
  SessionStartData::probe_timeout =
      std::chrono::milliseconds(static_cast<int64_t>(settings_.probe_timeout_seconds * 1000));
  if (upload_.active())
    engine::Log::infof("UPLOAD: events go to {}{}", redacted_url(settings_.upload_url),
                       TermsOfService::accepted() ? "" : " once the terms of service are accepted");
}

// Runs before the members are destroyed, while the object held by the acceptance callback is still
// whole.
DesktopServices::~DesktopServices() { TermsOfService::reset(); }

// Sending needs both the switch and the accepted terms. It is worked out again when either
// changes, so their order does not matter.
void DesktopServices::update_sending() {
  upload_.set_sending(switches_.analytics_upload && TermsOfService::accepted());
}

void DesktopServices::deliver_missed_reminders() {
  if (switches_.reminders) notifications_.deliver_due(engine::DateTime::utc_now());
}

void DesktopServices::finish() {
  // A second call returns here, so the time budget is spent once.
  if (std::exchange(finished_, true)) return;
  const size_t left = upload_.finish(kUploadFinishBudget);
  if (left > 0) engine::Log::infof("UPLOAD: {} events wait on disk for the next start", left);
}

void DesktopServices::set_analytics_upload(bool on) {
  // Stored first, because update_sending reads the switch.
  switches_.analytics_upload = on;
  upload_.set_queueing(on);
  update_sending();
}

void DesktopServices::set_reminders(bool on) {
  switches_.reminders = on;
  VorlashNotifications::set_reminders_enabled(on);
}

nlohmann::ordered_json DesktopServices::report() const {
  // One copy of the counters serves all the upload figures below.
  const EventUpload::Stats stats = upload_.stats();
  nlohmann::ordered_json r;
  r["session_id"] = session_id_;
  r["terms_accepted"] = TermsOfService::accepted();
  r["ads"] = {{"fill", to_string(ads_.settings().fill)}, {"shown", ads_.shows()}};
  r["upload"] = {{"active", upload_.active()},
                 {"sending", upload_.active() && switches_.analytics_upload && TermsOfService::accepted()},
                 {"batches_sent", stats.batches_sent},
                 {"events_sent", stats.events_sent},
                 {"failed_tries", stats.failed_tries},
                 {"events_dropped", stats.events_dropped},
                 {"events_queued", stats.events_queued}};
  r["reminders"] = switches_.reminders;
  return r;
}

}  // namespace vorlash::app
