#pragma once
// The in-run overlay as the hero and the room see it: the health bar, and the experience and gold
// counters that animate toward the room's rewards. The experience bar's animation grants the run
// level-ups as it fills, through the hero's calculate_xp_gain_and_maybe_level_up().
#include <cstdint>
#include <string_view>

namespace vorlash {

class RunHud {
 public:
  static constexpr std::string_view kBindingName = "RunHud";
  virtual ~RunHud() = default;

  // Health over maximum health, 0 to 1.
  virtual void show_health(float fraction) = 0;
  // Segments of the bar: one per 100 of maximum health.
  virtual void show_health_steps(float steps) = 0;
  // Fills the bar `level_ups` times, each fill a level-up, then up to `fraction` of the next.
  virtual void play_xp_gain(int32_t level_ups, float fraction) = 0;
  // Counts the gold shown up to `total`.
  virtual void play_gold_gain(int32_t total) = 0;
  // The animations jump to their end (the room is being left); a level-up not yet reached is
  // granted now.
  virtual void finish_xp_gain() = 0;
  virtual void finish_gold_gain() = 0;
};

}  // namespace vorlash
