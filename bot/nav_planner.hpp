#pragma once
// Route planning for the navigation bot, apart from acting on it: maneuvers (how the keys are
// played during one flight), flights simulated with the hero model, edges between standable
// stretches found by trying a few maneuvers per pair, and a cheapest-time search to the stretch
// that reaches the exit. Edges are found lazily per stretch and kept for the room. Deterministic:
// no clock, no random draws.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "bot/nav_model.hpp"

namespace vorlash {

// The keys of one flight. Ticks count from the maneuver's first tick; `air` ticks count from the
// first tick the hero is airborne. Horizontal input steers the feet toward `target_x` (stopping
// on it, friction included), held back while the hero rises below `clear_y`.
// Walk: along one top, out from under a low platform (no flight).
struct Maneuver {
  enum class Kind : uint8_t { Jump, WalkOff, Drop, Walk };
  Kind kind = Kind::Jump;
  int8_t dir = 0;  // WalkOff: the side walked off
  float target_x = 0;
  float clear_y = -1e9f;
  int hold_first = 31;  // Jump: ticks W is held for the take-off jump (fewer: a short hop)
  int second_at = -1;   // next jump press: Jump counts ticks, WalkOff/Drop air ticks; -1 none
  int hold_second = 31;
  int third_at = -1;  // WalkOff/Drop: a second air jump, in air ticks

  TickInput input(int tick, int air_tick, const HeroState& s, const HeroMotion& m) const;
};

// Horizontal input that brings the feet to rest on `target` (-1, 0 or 1).
int8_t steer_toward(const HeroState& s, const HeroMotion& m, float target);

struct Flight {
  int stand = -1;      // where it came down, -1 nowhere (left the room, still flying, stuck)
  float x = 0, y = 0;  // feet on landing
  int ticks = 0;
  bool clean = false;  // no corner contact on the way
};

// Plays `maneuver` from `start` (its tick `first_tick`, air tick `first_air`, W held before when
// `was_jump`). `trace`, when given, receives the state before each tick, then the landing state.
Flight fly(const NavRoom& room, const HeroMotion& m, HeroState start, const Maneuver& maneuver, int first_tick = 0,
           int first_air = -1, bool was_jump = false, std::vector<HeroState>* trace = nullptr, int max_ticks = 240);

struct NavEdge {
  int from = -1, to = -1;
  float takeoff_x = 0;  // where the hero stands, still, to start the maneuver
  Maneuver maneuver;
  float landing_x = 0;
  int ticks = 0;
};

struct NavRoute {
  bool found = false;
  std::vector<NavEdge> edges;
  int goal_stand = -1;
  float goal_x = 0;  // where to stand on the goal stretch
  float seconds = 0;
};

class NavPlanner {
 public:
  NavPlanner(const NavRoom& room, const HeroMotion& motion);

  // Cheapest route from feet x on stand `start` to a stand point within `reach` of `goal`.
  NavRoute plan(int start, float x, engine::Vec2 goal, float reach);
  // Edges out of a stand (found on first use).
  const std::vector<NavEdge>& edges_from(int stand);
  // Maneuvers worth trying from `from` to `to`, with their take-off x, best first.
  std::vector<std::pair<float, Maneuver>> candidates(int from, int to) const;
  // A maneuver from the hero's actual state (standing on `from`) that lands on `to`, if any.
  std::optional<Maneuver> maneuver_from(const HeroState& s, int from, int to, bool was_jump) const;
  // A maneuver for the rest of a flight under way that lands on `to` (steering and remaining
  // jumps), if any.
  std::optional<Maneuver> correction(const HeroState& s, int air_tick, int to, bool was_jump) const;
  // Marks a pair that failed in play; after two failures its edge is not used again.
  void report_failure(int from, int to);
  long flights_simulated() const { return flights_; }

 private:
  bool plausible(const NavStand& from, const NavStand& to) const;
  const NavRoom* room_;
  HeroMotion motion_;
  std::map<int, std::vector<NavEdge>> edges_;
  // The same room's edges from earlier visits, and what this visit adds to them (report_failure
  // changes edges_ only).
  std::shared_ptr<std::map<int, std::vector<NavEdge>>> book_;
  std::map<std::pair<int, int>, int> failures_;
  mutable long flights_ = 0;
};

}  // namespace vorlash
