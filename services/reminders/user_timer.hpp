#pragma once
// Reminders handed to the desktop's own scheduler: a transient systemd user timer that runs
// `vorlash --deliver-reminders --data-dir DIR` at the reminder's time. Both commands are looked up
// on PATH (systemd-run to start a timer, systemctl to stop one) and get a few seconds to answer;
// a missing or failing scheduler leaves the reminder to the game's next start.
#include <string>
#include <vector>

#include "services/reminders/notifier.hpp"

namespace vorlash {

class UserTimer : public ReminderScheduler {
 public:
  // `program` and `data_dir` make up the command the timer runs.
  UserTimer(std::string program, std::string data_dir);

  bool hand_over(const std::string& unit, engine::DateTime when) override;
  void withdraw(const std::string& unit) override;

  // "2026-05-02 12:00:00 UTC", the calendar form systemd reads.
  static std::string calendar_time(engine::DateTime when);

 private:
  std::string program_, data_dir_;
  bool warned_ = false;
};

// Runs `argv` (looked up on PATH) with no input and its output discarded; its exit status, or -1
// when it could not start or did not finish within `timeout_ms` (then it is killed).
int run_command(const std::vector<std::string>& argv, int timeout_ms);

}  // namespace vorlash
