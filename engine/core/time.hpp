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
  // Play's pace on top of the time scale, for how a blow feels: a hold of whole ticks (a hit-stop)
  // or a slow motion over unscaled seconds. The time scale stays the screens' own, so a screen that
  // stops play and starts it again neither ends nor restarts one of these. A new hold or slow motion
  // keeps the longer of itself and the one under way. Both take effect from the next tick.
  static void hold_ticks(int ticks);
  static void slow_down(float pace, float seconds);
  // This tick's pace: 0 in a hold, the slow motion's pace, or 1.
  static float pace() { return state().pace; }
  static int held_ticks_left() { return state().hold_left; }
  // Ticks run so far; the first tick is frame 1.
  static uint64_t frame_count() { return state().frame; }
  static float tick_length() { return state().tick; }

  // Driven by the engine's frame loop.
  static void reset(float tick_length);
  static void begin_tick();

 private:
  struct State {
    float tick = 1.f / 60.f;
    float delta = 0, unscaled_delta = 0, time_scale = 1, pace = 1;
    int hold_left = 0;
    float slow_pace = 1, slow_left = 0;
    double time = 0, unscaled_time = 0;
    uint64_t frame = 0;
  };
  static State& state() {
    static State s;
    return s;
  }
};

}  // namespace engine
