/*
 * Sends the game's local notifications through the bound service, on one channel. Every send
 * passes a process-wide reminders switch first, and one with a NotificationID goes under a number
 * hashed from that ID's name, which is how a later cancel finds it again. The channel is
 * registered by a separate call, which no send makes.
 */
#include "services/notifications.hpp"

#include "engine/core/binding.hpp"
#include "engine/core/log.hpp"

namespace vorlash {
namespace {

NotificationService& service() { return engine::Bound<NotificationService>::get(); }

bool& reminders_on() {
  static bool on = true;
  return on;
}

bool may_schedule(const LocalNotification& notification) {
  if (reminders_on()) return true;
  engine::Log::infof("Notifications: reminders are off; \"{}\" is not scheduled", notification.title);
  return false;
}

}  // namespace

// These strings are the input of stable_notification_id(), so changing one changes the number, and
// a notification scheduled under the old number is no longer found.
std::string_view to_string(NotificationID id) {
  switch (id) {
    case NotificationID::AFK24: return "AFK24";
    case NotificationID::AFK48: return "AFK48";
    case NotificationID::AFK72: return "AFK72";
    case NotificationID::LIVESFULL: return "LIVESFULL";
  }
  return "UNKNOWN";
}

int32_t stable_notification_id(NotificationID id) {
  // Unsigned arithmetic wraps modulo 2^32; after the first letter of AFK24, 'A', the hash is
  // 0xC40BF6CC.
  uint32_t hash = 2166136261u;
  for (char c : to_string(id)) {
    hash ^= static_cast<uint8_t>(c);
    hash *= 16777619u;
  }
  // Clears the top bit so the signed result is not negative: 0xC40BF6CC would become 0x440BF6CC.
  return static_cast<int32_t>(hash & 0x7fffffffu);
}

void VorlashNotifications::create_notification_channels() {
  service().register_channel({default_channel_id, "Vorlash", "Vorlash notification channel", 3});
}

void VorlashNotifications::send_notification(const std::string& title, const std::string& text,
                                             engine::DateTime fireTime) {
  send_notification(LocalNotification{title, text, fireTime});
}

void VorlashNotifications::send_notification(const LocalNotification& notification) {
  // The id the service picks is dropped, so such a notification cannot be cancelled singly from
  // here.
  if (may_schedule(notification)) service().schedule(default_channel_id, notification, std::nullopt);
}

void VorlashNotifications::send_explicit_notification(const LocalNotification& notification, NotificationID id) {
  if (may_schedule(notification)) service().schedule(default_channel_id, notification, stable_notification_id(id));
}

void VorlashNotifications::send_explicit_notification(NotificationID id, const std::string& title,
                                                      const std::string& text, engine::DateTime fireTime) {
  send_explicit_notification(LocalNotification{title, text, fireTime}, id);
}

void VorlashNotifications::cancel_explicit_notification(NotificationID id) {
  const int32_t number = stable_notification_id(id);
  if (service().is_scheduled(number)) service().cancel(number);
}

void VorlashNotifications::cancel_all_displayed_notications() { service().cancel_all_displayed(); }

void VorlashNotifications::set_reminders_enabled(bool enabled) {
  reminders_on() = enabled;
  // Switching back on restores nothing; the game has to schedule again.
  if (!enabled) service().cancel_all_scheduled();
}

bool VorlashNotifications::reminders_enabled() { return reminders_on(); }

}  // namespace vorlash
