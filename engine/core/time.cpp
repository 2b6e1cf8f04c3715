#include "engine/core/time.hpp"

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
  s.delta = s.tick * s.time_scale;
}

}  // namespace engine
