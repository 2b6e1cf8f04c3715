#pragma once
// Edges found between a room's stretches, kept while the room is played: a flight is a pure
// function of the room's boxes, its stretches and the motion rules, so a planner made again for
// the same room under the same rules (the room built again, a revive) plans from what the first
// found. Only the latest room is kept: more, kept across a career's rooms, saved no time worth the
// memory they held.
#include <map>
#include <memory>
#include <vector>

#include "bot/nav_planner.hpp"

namespace vorlash {

class EdgeBook {
 public:
  // Edges out of each stretch found so far, by stretch.
  using Edges = std::map<int, std::vector<NavEdge>>;
  static constexpr size_t kRooms = 1;

  // The edges kept for this room under these rules, shared: what a planner finds it adds here.
  static std::shared_ptr<Edges> of(const NavRoom& room, const HeroMotion& motion);
};

}  // namespace vorlash
