#pragma once
// How hard blows land: a hit-stop that holds play for a few ticks and a shake of the camera, both
// in proportion to `scale`. The player's settings set the scale (1 in full, 0 switches both off);
// until they do, blows land in full.
#include "engine/core/math.hpp"

namespace vorlash {

struct Feedback {
  static inline float scale = 1;
  // How long a shake takes to die away, in unscaled seconds, so it runs through a hit-stop.
  static constexpr float kShakeSeconds = 0.3f;

  // Holds play for `ticks` × scale ticks (rounded), or for the hold under way when that is longer.
  static void hit_stop(int ticks);
  // Starts a shake whose first swing is `strength` × scale world units, unless a stronger one is
  // still under way.
  static void shake(float strength);
  // Where the shake puts the view now, in world units.
  static engine::Vec2 shake_offset();
  // Forgets a shake under way and the scale (a new process state, tests).
  static void reset();

 private:
  static inline float strength_ = 0;
  static inline double started_ = 0;
};

}  // namespace vorlash
