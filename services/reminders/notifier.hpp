#pragma once
// The two outside parts of the desktop's notifications: the service that shows a notification now
// (the freedesktop notification daemon on the session bus) and the scheduler that wakes the game
// up to deliver a reminder at its time (a transient systemd user timer).
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/date_time.hpp"

namespace vorlash {

class Notifier {
 public:
  virtual ~Notifier() = default;
  // The daemon's id for the shown notification; none when nothing could show it.
  virtual std::optional<uint32_t> show(const std::string& title, const std::string& text) = 0;
  virtual void close(uint32_t id) = 0;
  // Names the daemon that answers now ("bus/owner"), so an id kept from another login or another
  // daemon is never closed by mistake; empty when none answers.
  virtual std::string daemon_key() = 0;
};

class ReminderScheduler {
 public:
  virtual ~ReminderScheduler() = default;
  // Asks the scheduler to run the delivery at `when` under `unit`; false when no scheduler took it.
  virtual bool hand_over(const std::string& unit, engine::DateTime when) = 0;
  virtual void withdraw(const std::string& unit) = 0;
};

}  // namespace vorlash
