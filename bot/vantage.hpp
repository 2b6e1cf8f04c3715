#pragma once
// Where to shoot from: a standing point of the room from which the hero's automatic aim sees an
// enemy, kept off the enemies' bodies, the one the hero reaches soonest by the planner's routes.
#include <functional>
#include <optional>
#include <span>

#include "bot/nav_model.hpp"
#include "bot/nav_planner.hpp"
#include "engine/core/math.hpp"

namespace vorlash {

struct VantageQuery {
  int stand = -1;         // where the hero stands now
  float x = 0;            // its feet
  float keep_off = 2.f;   // least distance to any enemy
  float spacing = 0.75f;  // between the points tried along a stand
  int routes = 4;         // candidates, nearest first, that are planned before the best is taken
  float arrival = 0.3f;   // the hero rests this near the point: the sight must hold that far

  // Places not to shoot from (feet), kept `avoid_radius` off.
  std::span<const engine::Vec2> avoid;
  float avoid_radius = 1.5f;

  // How well a point serves beyond its sight, 0 best: the points of the best rank that the hero
  // can reach are taken before any other. None ranks every point alike.
  std::function<int(engine::Vec2)> rank;
};

// Whether `at` (feet), chosen before, would still be chosen: on a stand, off the enemies, not
// avoided, with a steady sight of an enemy.
bool still_vantage(const NavRoom& room, engine::Vec2 at, const VantageQuery& q);

// The point (feet) to head for, or nothing when no standing point of the room sees an enemy.
std::optional<engine::Vec2> find_vantage(const NavRoom& room, NavPlanner& planner, const VantageQuery& q);

}  // namespace vorlash
