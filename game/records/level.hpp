#pragma once
// One room layout, a shared object cached by the content loader. Positions are world units in the
// side view; platform z is its width, ground z and w are width and height of a solid block.
#include <string>
#include <vector>

#include "engine/core/math.hpp"

namespace vorlash {

// What to place in a room: `n` is an asset key (enemy kind, hazard, angel, merchant), one copy
// at each point of `p`. For an enemy kind `n` is also the key of its Remote_Enemy tuning.
struct Enemy_Placement {
  std::string n;
  std::vector<engine::Vec2> p;
  bool operator==(const Enemy_Placement&) const = default;
};

struct Level {
  engine::Vec2 entr;                  // where the player enters
  engine::Vec2 exit;                  // where the exit stands
  std::vector<engine::Vec3> plat;     // one-way platforms: x, y, width
  std::vector<engine::Vec4> grounds;  // solid blocks: centre x, y, width, height
  std::vector<int> ice;               // indices into grounds of the blocks whose top is ice
  std::vector<Enemy_Placement> e;
  int sc = 0;      // gold for clearing the room, before multipliers
  int xp = 0;      // player experience for clearing, banked at the end of the run
  int run_xp = 0;  // run experience for clearing, not paid in a zone's last room
  bool operator==(const Level&) const = default;
};

}  // namespace vorlash
