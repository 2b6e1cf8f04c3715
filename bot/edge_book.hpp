#pragma once
// Edges found between a room's stretches, kept across visits to the room: a flight is a pure
// function of the room's boxes, its stretches and the motion rules, so the same room played again
// under the same rules has the same edges, and a career's hundredth visit plans from what the first
// found. A few rooms are kept, the one used longest ago making way.
#include <map>
#include <memory>
#include <vector>

#include "bot/nav_planner.hpp"

namespace vorlash {

class EdgeBook {
 public:
  // Edges out of each stretch found so far, by stretch.
  using Edges = std::map<int, std::vector<NavEdge>>;
  static constexpr size_t kRooms = 16;

  // The edges kept for this room under these rules, shared: what a planner finds it adds here.
  static std::shared_ptr<Edges> of(const NavRoom& room, const HeroMotion& motion);
};

}  // namespace vorlash
