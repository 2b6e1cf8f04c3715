#pragma once
// How strongly the screen may move and flash, and whether shots, pickups and hazards wear their
// high-contrast colours: the player's settings, read by every effect that shakes, flashes or
// draws one of those.
namespace vorlash {

struct Comfort {
  // 0 (none), 0.5 or 1 (the game's full strength).
  static inline float shake = 1;
  static inline float flashes = 1;
  static inline bool high_contrast = false;
};

}  // namespace vorlash
