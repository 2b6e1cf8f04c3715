/*
 * Tracks the current run's state, room count and reason for ending in static fields. A run starts
 * with begin(), counts rooms while playing, and keeps the result of its first end() until begin()
 * or reset().
 */
#include "game/run_outcome.hpp"

#include "engine/core/log.hpp"

namespace vorlash {

void RunOutcome::begin(int32_t rooms_done) {
  state = RunState::playing;
  rooms_cleared = rooms_done > 0 ? rooms_done : 0;
  cause.clear();
  noted_.clear();
}

void RunOutcome::room_cleared() {
  if (state == RunState::playing) ++rooms_cleared;
}

void RunOutcome::end(RunState how, std::string_view fallback) {
  // A run already over (a second path to the same end) keeps its first word.
  if (state != RunState::playing && state != RunState::menu) return;
  state = how;
  // A noted cause is used once; clearing it keeps it from explaining a later run's end.
  cause = noted_.empty() ? std::string(fallback) : noted_;
  noted_.clear();
  engine::Log::infof("Run: {} ({}) after {} rooms", state_name(state), cause, rooms_cleared);
}

std::string_view RunOutcome::state_name(RunState s) {
  switch (s) {
    case RunState::menu: return "menu";
    case RunState::playing: return "playing";
    case RunState::won: return "won";
    case RunState::lost: return "lost";
    case RunState::abandoned: return "abandoned";
  }
  return "menu";
}

void RunOutcome::reset() {
  state = RunState::menu;
  rooms_cleared = 0;
  cause.clear();
  noted_.clear();
}

}  // namespace vorlash
