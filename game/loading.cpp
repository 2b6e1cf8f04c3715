// The loading bracket, the screen-change notice and the session counter of the game instance.
#include <cstdint>
#include <limits>
#include <utility>

#include "engine/core/log.hpp"
#include "engine/routine/scheduler.hpp"
#include "game/gi.hpp"
#include "game/loading_screen.hpp"
#include "game/world_services.hpp"
#include "services/analytics.hpp"

namespace vorlash {
namespace {

// Spawns the screen; when its asset cannot load, the loading state is finished after a while
// anyway so that nothing waits for a screen that will never close.
engine::Routine spawn_loading_screen(WorldServices* world_system) {
  co_await world_system->spawn_addressable("loading_screen", {0, 0, 0});
  if (GI::loading_screen) co_return;
  co_await engine::wait_seconds_unscaled(kLoadingScreenFailureTimeout);
  if (GI::loading_screen) co_return;
  engine::Log::error("No loading screen could be shown; finishing the load without it");
  GI::set_loading(false);
}

}  // namespace

void GI::show_loading_screen() {
  ++loading_count;
  if (loading_count > max_loading_count) max_loading_count = loading_count;
  if (loading_count != 1 || loading_screen) return;
  if (!world_system) {
    engine::Log::error("No world system to spawn the loading screen");
    return;
  }
  engine::start_routine(world_system, spawn_loading_screen(world_system));
}

void GI::hide_loading_screen() {
  --loading_count;
  if (loading_count <= 0) {
    loading_count = 0;
    max_loading_count = 0;
  }
}

void GI::set_loading(bool value) {
  is_loading = value;
  if (value || !onFinishLoad) return;
  // Taken out first: a callback may open the next bracket and append to a fresh list.
  auto callbacks = std::move(onFinishLoad);
  for (auto& callback : *callbacks)
    if (callback) callback();
}

void GI::notify_screen_changed(const std::string& screenName) {
  Analytics::SetUserCardProperty(AnalyticUserProperty::previous_screen_2, previous_screen);
  previous_screen = current_screen;
  Analytics::SetUserCardProperty(AnalyticUserProperty::previous_screen, previous_screen);
  current_screen = screenName;
  Analytics::SetUserCardProperty(AnalyticUserProperty::current_screen, current_screen);
}

void GI::increase_sessions_count() {
  // A save can hold any count; the counters stop at the top instead of wrapping.
  if (todaySessions < std::numeric_limits<int32_t>::max()) ++todaySessions;
  if (totalSessions < std::numeric_limits<int32_t>::max()) ++totalSessions;
  Analytics::SetUserCardProperty(AnalyticUserProperty::cumulative_sessions, static_cast<int64_t>(todaySessions));
  engine::Log::infof("Sessions today: {0}. Total sessions: {1}", todaySessions, totalSessions);
}

void GI::reset() {
  angel_perks_chosen = "No Perk Collected";
  perks_chosen = "No Perk Collected";
}

}  // namespace vorlash
