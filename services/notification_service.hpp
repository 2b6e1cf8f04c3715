#pragma once
// What the game needs of the platform's local notifications: a channel, scheduling with or without
// an id of the game's choosing, asking after and cancelling a scheduled id, and clearing what the
// system shows. The desktop's implementation keeps its schedule in the data directory.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/date_time.hpp"

namespace vorlash {

struct NotificationChannel {
  std::string id, name, description;
  int importance = 3;
};

struct LocalNotification {
  std::string title, text;
  engine::DateTime fire_time{};
};

class NotificationService {
 public:
  static constexpr std::string_view kBindingName = "NotificationService";
  virtual ~NotificationService() = default;

  virtual void register_channel(const NotificationChannel& channel) = 0;
  // Schedules on `channel` under `id` (replacing what was scheduled under it) or, without one,
  // under an id the service picks; returns the id.
  virtual int32_t schedule(const std::string& channel, const LocalNotification& notification,
                           std::optional<int32_t> id) = 0;
  virtual bool is_scheduled(int32_t id) const = 0;
  virtual void cancel(int32_t id) = 0;
  virtual void cancel_all_scheduled() = 0;
  // Removes the game's notifications the system shows now; scheduled ones stay.
  virtual void cancel_all_displayed() = 0;
};

}  // namespace vorlash
