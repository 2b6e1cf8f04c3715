/*
 * Shows the due reminders of one data directory and returns an exit status, without starting the
 * engine or the game's other services.
 */
#include "app/deliver_reminders.hpp"

#include <cstdio>

#include "app/desktop_services.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/paths.hpp"
#include "services/reminders/dbus_notifier.hpp"
#include "services/reminders/desktop_notifications.hpp"
#include "services/reminders/user_timer.hpp"
#include "services/settings/service_settings.hpp"

namespace vorlash::app {

int deliver_reminders(const std::string& data_dir_flag) {
  engine::Log::set_forced_output(true);
  engine::DataDirectory data = engine::resolve_data_directory(data_dir_flag);
  if (!data.error.empty()) {
    std::fprintf(stderr, "vorlash: --deliver-reminders: %s: %s\n", data.asked.c_str(), data.error.c_str());
    return 2;
  }
  DbusNotifier notifier;
  // A delivery schedules nothing; it only ever withdraws timers of reminders switched off.
  UserTimer timer("vorlash", data.path);
  DesktopNotifications notifications(data.path, notifier, timer);
  // The switch is read from the data directory because this process shares no memory with the
  // game.
  if (!read_service_switches(data.path).reminders) {
    notifications.cancel_all_scheduled();
    engine::Log::info("NOTIFICATIONS: reminders are off; nothing is shown");
    return 0;
  }
  // A non-zero count becomes 1, so that two reminders left unshown are not mistaken for status 2,
  // an unusable data directory.
  return notifications.deliver_due(engine::DateTime::utc_now()) == 0 ? 0 : 1;
}

}  // namespace vorlash::app
