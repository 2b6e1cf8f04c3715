#pragma once
// The desktop's local notifications. What is scheduled is kept in notifications.json in the data
// directory, with the ids of what the game showed:
//   {"channels": [{"id", "name", "description", "importance"}], "next_id": 3,
//    "scheduled": [{"id", "channel", "title", "text", "fire_utc", "unit"}],
//    "shown": [{"id", "daemon"}]}
// A reminder is handed to the desktop's scheduler when one answers ("unit" names its timer); when it
// falls due the timer runs `vorlash --deliver-reminders`, which shows it and takes it off the list.
// Without a scheduler, a reminder that fell due is shown at the next start if it is less than a day
// old; an older one is dropped. Every change is read, made and written under a lock file, so the
// game and a delivery running at the same moment never lose each other's changes.
#include <filesystem>
#include <string>

#include "services/notification_service.hpp"
#include "services/reminders/notifier.hpp"

namespace vorlash {

class DesktopNotifications : public NotificationService {
 public:
  static constexpr const char* kFile = "notifications.json";
  // How long after its time a reminder the game could not deliver is still worth showing.
  static constexpr double kStillRelevantSeconds = 24 * 3600;

  // `data_dir` empty: a schedule in memory only. The notifier and scheduler must outlive this.
  DesktopNotifications(const std::string& data_dir, Notifier& notifier, ReminderScheduler& scheduler);

  void register_channel(const NotificationChannel& channel) override;
  int32_t schedule(const std::string& channel, const LocalNotification& notification,
                   std::optional<int32_t> id) override;
  bool is_scheduled(int32_t id) const override;
  void cancel(int32_t id) override;
  void cancel_all_scheduled() override;
  void cancel_all_displayed() override;

  // Shows what is due at `now` (with a little slack for a timer that fires early) and takes it off
  // the schedule; what is too old is dropped. Returns how many could not be shown (they stay).
  int deliver_due(engine::DateTime now);

 private:
  struct Changes;
  template <class F>
  auto edit(F&& change) const;
  std::string unit_for(int32_t id) const;

  std::filesystem::path file_;
  std::filesystem::path lock_;
  Notifier& notifier_;
  ReminderScheduler& scheduler_;
  std::string unit_prefix_;
  mutable std::string memory_;  // the schedule's text when there is no data directory
};

}  // namespace vorlash
