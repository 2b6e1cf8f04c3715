#include "engine/core/time.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

void Time::reset(float tick_length) { state() = State{.tick = tick_length}; }

void Time::begin_tick() {
  State& s = state();
  // The clocks show the start of this tick: advance by the previous tick first.
  if (s.frame > 0) {
    s.time += s.delta;
    s.unscaled_time += s.unscaled_delta;
  }
  ++s.frame;
  s.unscaled_delta = s.tick;
  s.pace = 1;
  if (s.hold_left > 0) {
    s.pace = 0;
    --s.hold_left;
  } else if (s.slow_left > 0) {
    s.pace = s.slow_pace;
    s.slow_left -= s.tick;
  }
  s.delta = s.tick * s.time_scale * s.pace;
}

void Time::hold_ticks(int ticks) {
  State& s = state();
  s.hold_left = std::max(s.hold_left, std::clamp(ticks, 0, 600));
}

void Time::slow_down(float pace, float seconds) {
  if (!std::isfinite(pace) || !std::isfinite(seconds) || seconds <= 0) return;
  State& s = state();
  // The slower of two wins while both last; a slow motion never speeds play up.
  s.slow_pace = s.slow_left > 0 ? std::min(s.slow_pace, std::clamp(pace, 0.f, 1.f)) : std::clamp(pace, 0.f, 1.f);
  s.slow_left = std::max(s.slow_left, std::min(seconds, 10.f));
}

}  // namespace engine
