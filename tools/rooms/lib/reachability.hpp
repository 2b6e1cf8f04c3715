#pragma once
// Which standable stretches of a room the hero can get to. A breadth-first search over the
// stretches of Room_Shape; an edge is a simulated flight (walk-off, jump, double jump, drop
// through a platform) with a set of simple control patterns. The envelope is kept below what the
// hero really does, so a room that passes does not need pixel-perfect jumps.
#include <vector>

#include "tools/rooms/lib/room_geometry.hpp"

namespace vorlash::rooms {

struct Jump_Envelope {
  float run_speed = 6.0f;    // 90 % of the hero's 6.67 units/s
  float gravity = 16.0f;     // the hero's effective gravity
  float jump_speed = 7.59f;  // each jump rises 1.8 (2 in play): a double jump rises 3.6, not 4
  int jumps = 2;             // one from the ground plus one in the air
  float dt = 1.0f / 60.0f;
  float max_flight = 3.0f;        // seconds
  float ice_acceleration = 9.0f;  // 90 % of the hero's push on ice
  float ice_friction = 1.1f;      // the ice's drag, as the hero feels it
};

struct Reach_Result {
  std::vector<bool> reached;  // per entry of Room_Shape::stands
  long flights = 0;           // simulated flights, for the figures
};

// Search from stretch `start`; stops early once `goal` (when >= 0) is reached.
Reach_Result reach_from(const Room_Shape& shape, int start, const Jump_Envelope& envelope, int goal = -1);

}  // namespace vorlash::rooms
