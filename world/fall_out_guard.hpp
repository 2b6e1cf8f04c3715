#pragma once
// Catches whatever leaves a room through the bottom: a gap between grounds, or a jump that misses.
// Below the room's lowest ground by a margin, the hero is put back at the room's entry (with the
// camera), and an enemy is taken out of the room and its enemy list so the exit can still open.
// One per room, built with it. A room's pits catch the hero first, with their damage and a
// return to the room's start; this rescue is for every other way out.
#include <span>

#include "engine/core/math.hpp"
#include "engine/scene/object.hpp"

namespace vorlash {

class Fall_Out_Guard : public engine::Component {
 public:
  // How far below the lowest ground's bottom a fall counts as out of the room.
  static constexpr float kMargin = 2;
  // Without any ground, this far below the lower of entry and exit.
  static constexpr float kDepthWithoutGround = 20;

  float out_below_y = -1e9f;

  // The height below which things are out, from the room's grounds (centre x, y, width, height).
  static float out_height(std::span<const engine::Vec4> grounds, engine::Vec2 entry, engine::Vec2 exit);

  void update() override;
};

}  // namespace vorlash
