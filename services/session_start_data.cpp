/*
 * Gathers facts about the session's start: whether the device is online, how long the first load
 * took, and whether the game is suspended or has resumed. Pause and focus events share one
 * suspended flag, and leaving that state starts the attribution session routine.
 */
#include "services/session_start_data.hpp"

#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/routine/scheduler.hpp"
#include "services/attribution_events.hpp"
#include "services/net/connectivity_probe.hpp"

namespace vorlash {

engine::Routine SessionStartData::CheckInternetConnection() {
  has_checked_internet_connection = false;
  // Owned by this routine: a second check started meanwhile has its own, and a routine that dies
  // with its owner takes its probe (and the probe's thread) with it.
  ConnectivityProbe probe(probe_url, probe_timeout);
  // Empty means the probe is still running; the loop tests that, not the answer, so an offline
  // result of false also ends it.
  std::optional<bool> online;
  while (!(online = probe.poll())) co_await engine::next_frame();
  current_device_status = *online ? "online" : "offline";
  if (*online)
    engine::Log::info("device connected");
  else
    engine::Log::infof("device not connected ({})", probe.reason());
  has_checked_internet_connection = true;
}

void SessionStartData::calculate_first_load_duration() {
  load_duration_mili = engine::Time::realtime_since_startup() * 1000.0;
  first_load_measured = true;
  engine::Log::infof("Load duration: {:.0f}", load_duration_mili);
}

void SessionStartData::on_application_pause(bool paused) { suspend_or_resume(paused); }

void SessionStartData::on_application_focus(bool focused) { suspend_or_resume(!focused); }

// Pause and focus events may both arrive for one switch. The first changes the flag and the second
// finds it already set, so one return starts one routine.
void SessionStartData::suspend_or_resume(bool suspended) {
  if (suspended) {
    if (!is_game_suspended) engine::Log::info("Game Suspended!");
    is_game_suspended = true;
    return;
  }
  if (!is_game_suspended) return;
  is_game_suspended = false;
  is_game_resumed = 1;
  engine::Log::info("Game resumed");
  if (auto* events = object().get_component<AttributionEvents>())
    engine::start_routine(events, events->initialize_session_start());
}

}  // namespace vorlash
