#pragma once
// Notifications shown through the desktop's notification service: org.freedesktop.Notifications
// on the D-Bus session bus. Without a session bus or without the service the first failure is
// logged once and every later call answers nothing at once.
#include <string>

#include "services/reminders/notifier.hpp"

struct sd_bus;

namespace vorlash {

class DbusNotifier : public Notifier {
 public:
  explicit DbusNotifier(std::string app_name = "Vorlash", std::string icon = "vorlash");
  ~DbusNotifier() override;
  DbusNotifier(const DbusNotifier&) = delete;
  DbusNotifier& operator=(const DbusNotifier&) = delete;

  std::optional<uint32_t> show(const std::string& title, const std::string& text) override;
  void close(uint32_t id) override;
  std::string daemon_key() override;

 private:
  bool connect();
  void give_up(const std::string& why);

  std::string app_name_, icon_;
  sd_bus* bus_ = nullptr;
  bool dead_ = false;
};

}  // namespace vorlash
