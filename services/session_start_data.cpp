/*
 * Latches a suspend and the resume that follows it, since neither mark is cleared here, and turns
 * the engine's seconds since startup into the first load's milliseconds.
 */
#include "services/session_start_data.hpp"

#include "engine/core/log.hpp"
#include "engine/core/time.hpp"

namespace vorlash {

void SessionStartData::on_application_pause(bool paused) {
  if (paused) {
    is_game_suspended = true;
  } else if (is_game_suspended) {
    is_game_resumed = 1;
  }
}

void SessionStartData::calculate_first_load_duration() {
  load_duration_mili = engine::Time::realtime_since_startup() * 1000.0;
  first_load_measured = true;
  engine::Log::infof("First load took {:.0f} ms", load_duration_mili);
}

}  // namespace vorlash
