#pragma once
// Local notifications. The local back end keeps the channel registry and the schedule in memory
// only (nothing is written to the data directory yet); nothing is ever shown, so clearing the
// displayed ones only counts the request.
#include <string>
#include <vector>

#include "engine/core/date_time.hpp"

namespace vorlash {

struct NotificationChannel {
  std::string id, name, description;
  int importance = 3;
};

struct ScheduledNotification {
  std::string title, text;
  engine::DateTime fire_time{};
};

struct VorlashNotifications {
  static inline const std::string default_channel_id = "vlh_notf_channel";
  static inline std::vector<NotificationChannel> channels;
  static inline std::vector<ScheduledNotification> scheduled;
  static inline int displayed_cleared = 0;

  // Registers "vlh_notf_channel" once.
  static void create_notification_channels();
  static void send_notification(const std::string& title, const std::string& text, engine::DateTime fireTime);
  static void cancel_all_displayed_notications();
  static void reset_local_state();
};

}  // namespace vorlash
