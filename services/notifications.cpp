/*
 * Keeps notification channels and scheduled notifications in local lists and counts requests to
 * clear displayed ones.
 */
#include "services/notifications.hpp"

#include <algorithm>

namespace vorlash {

void VorlashNotifications::create_notification_channels() {
  // Looking for the id first means repeated calls add the default channel once.
  bool known = std::any_of(channels.begin(), channels.end(),
                           [](const NotificationChannel& c) { return c.id == default_channel_id; });
  if (!known) channels.push_back({default_channel_id, "Vorlash", "Vorlash notification channel", 3});
}

void VorlashNotifications::send_notification(const std::string& title, const std::string& text,
                                             engine::DateTime fireTime) {
  // The time is stored unchecked, so a past fireTime is accepted too.
  scheduled.push_back({title, text, fireTime});
}

// Scheduled entries stay untouched; only the counter changes.
void VorlashNotifications::cancel_all_displayed_notications() { ++displayed_cleared; }

void VorlashNotifications::reset_local_state() {
  channels.clear();
  scheduled.clear();
  displayed_cleared = 0;
}

}  // namespace vorlash
