#pragma once
// Game time. The game advances in fixed ticks (1/60 s unless --dt says otherwise); a tick is the
// "frame" of every game rule. Scaled time follows the time scale (0 stops play), unscaled time
// does not. Nothing in game code reads the wall clock except the UTC dates of the save file.
#include <cstdint>

namespace engine {

class Time {
 public:
  // Seconds of this tick, times the time scale.
  static float delta_time() { return state().delta; }
  // Seconds of this tick, whatever the time scale.
  static float unscaled_delta_time() { return state().unscaled_delta; }
  // Scaled seconds since start-up, at the start of this tick.
  static double time() { return state().time; }
  // Unscaled seconds since start-up, at the start of this tick.
  static double unscaled_time() { return state().unscaled_time; }
  // Same as unscaled_time: the game never reads a real clock for play.
  static double realtime_since_startup() { return state().unscaled_time; }
  static float time_scale() { return state().time_scale; }
  static void set_time_scale(float scale) { state().time_scale = scale < 0 ? 0 : scale; }
  // Play counts as stopped at or below this scale.
  static bool is_paused() { return state().time_scale <= 0.001f; }
  // Ticks run so far; the first tick is frame 1.
  static uint64_t frame_count() { return state().frame; }
  static float tick_length() { return state().tick; }

  // Driven by the engine's frame loop.
  static void reset(float tick_length);
  static void begin_tick();

 private:
  struct State {
    float tick = 1.f / 60.f;
    float delta = 0, unscaled_delta = 0, time_scale = 1;
    double time = 0, unscaled_time = 0;
    uint64_t frame = 0;
  };
  static State& state() {
    static State s;
    return s;
  }
};

}  // namespace engine
