#pragma once
// The game's local notifications over the bound notification service: its channel, sending with
// and without an explicit id, and clearing what is shown. An explicit id is a stable 32-bit hash
// of the NotificationID's name, the same on every run and machine, so a notification scheduled by
// an earlier run can still be found and cancelled.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/date_time.hpp"
#include "services/notification_service.hpp"

namespace vorlash {

enum class NotificationID : int32_t { AFK24 = 0, AFK48 = 1, AFK72 = 2, LIVESFULL = 3 };

std::string_view to_string(NotificationID id);
// FNV-1a over the name, kept positive.
int32_t stable_notification_id(NotificationID id);

struct VorlashNotifications {
  static inline const std::string default_channel_id = "vlh_notf_channel";

  // Registers "vlh_notf_channel".
  static void create_notification_channels();
  static void send_notification(const std::string& title, const std::string& text, engine::DateTime fireTime);
  static void send_notification(const LocalNotification& notification);
  static void send_explicit_notification(const LocalNotification& notification, NotificationID id);
  static void send_explicit_notification(NotificationID id, const std::string& title, const std::string& text,
                                         engine::DateTime fireTime);
  // Does nothing when that id is not scheduled.
  static void cancel_explicit_notification(NotificationID id);
  static void cancel_all_displayed_notications();

  // The player's reminders switch: off cancels everything scheduled and schedules nothing more.
  static void set_reminders_enabled(bool enabled);
  static bool reminders_enabled();
};

}  // namespace vorlash
