#pragma once
// The player's service switches as the settings screen throws them: each takes effect at once.
// The settings screen writes the same values into settings.json, where the next start reads them.
#include <string_view>

namespace vorlash {

class ServiceSwitchboard {
 public:
  static constexpr std::string_view kBindingName = "ServiceSwitchboard";
  virtual ~ServiceSwitchboard() = default;

  // Off: new events stay on this machine and nothing queued is sent.
  virtual void set_analytics_upload(bool on) = 0;
  // Off: every scheduled reminder is cancelled and none is scheduled.
  virtual void set_reminders(bool on) = 0;
};

}  // namespace vorlash
