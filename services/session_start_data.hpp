#pragma once
// The session-start collector on the host object: how long the first load took, whether the
// device is online (a probe with a time-out), whether the game was suspended (the window lost its
// focus or was minimised) and came back, which starts another session.
#include <chrono>
#include <string>

#include "engine/routine/routine.hpp"
#include "engine/scene/object.hpp"

namespace vorlash {

class SessionStartData : public engine::Component {
 public:
  // The probe's address and time-out (settings; start-up fills them).
  static inline std::string probe_url;
  static inline std::chrono::milliseconds probe_timeout{3000};

  bool is_game_suspended = false;
  int is_game_resumed = 0;  // 0 or 1, never cleared
  std::string current_device_status = "offline";
  bool has_checked_internet_connection = false;
  double load_duration_mili = 0;  // milliseconds from process start to the end of the first load
  bool first_load_measured = false;

  // Asks the probe and waits for its answer, polling once per frame.
  engine::Routine CheckInternetConnection();
  void calculate_first_load_duration();
  void on_application_pause(bool paused) override;
  void on_application_focus(bool focused) override;

 private:
  void suspend_or_resume(bool suspended);
};

}  // namespace vorlash
