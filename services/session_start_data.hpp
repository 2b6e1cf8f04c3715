#pragma once
// The session-start collector on the host object: how long the first load took, whether the
// device is online, whether the game was suspended. There is no connectivity probe yet, so the
// device counts as offline.
#include <string>

#include "engine/scene/object.hpp"

namespace vorlash {

class SessionStartData : public engine::Component {
 public:
  bool is_game_suspended = false;
  int is_game_resumed = 0;  // 0 or 1
  std::string current_device_status = "offline";
  bool has_checked_internet_connection = false;
  double load_duration_mili = 0;  // milliseconds from process start to the end of the first load
  bool first_load_measured = false;

  void on_application_pause(bool paused) override;
  void calculate_first_load_duration();
};

}  // namespace vorlash
