#pragma once
// A bot that walks and jumps the hero to the room's exit through the keyboard only: each tick it
// reads the hero, decides A / D / W / S and queues the changes with engine::Input::queue_key, to
// be read at the start of the next tick. It never moves the hero itself.
//
// Planning (NavPlanner over NavRoom, built from the room's ground and platform colliders and the
// hero's own motion constants) is kept apart from acting (this class): the route is a list of
// edges between standable stretches; the bot walks to each take-off point, re-checks the flight
// from the hero's real state, plays its keys and compares the hero with the predicted path every
// tick, correcting in the air when they part. Landing somewhere else replans from there. It gives
// up after a bounded number of ticks or replans and says where the hero was.
//
// Call begin_room once the room is built and the hero placed, then step() once before every tick.
// Deterministic: it reads only the game state, no clock and no random numbers.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "bot/nav_model.hpp"
#include "bot/nav_planner.hpp"
#include "engine/core/math.hpp"
#include "engine/input/input.hpp"

namespace vorlash {

class Player;

struct NavBotConfig {
  float exit_reach = 0.8f;  // the exit takes the hero within 1 unit; aim a little closer
  int max_ticks = 3600;     // give up after this many ticks in one room
  int max_replans = 40;
  float deviation = 0.05f;  // distance from the predicted path that triggers a correction
};

enum class NavStatus { Idle, Running, Arrived, Failed };

class NavBot {
 public:
  explicit NavBot(NavBotConfig config = {}) : config_(config) {}

  // Reads the room's colliders and the hero's constants and heads for `exit`.
  void begin_room(engine::Vec2 exit);
  // Heads for another point of the same room within `reach`, keeping the edges found so far.
  void head_for(engine::Vec2 goal, float reach);
  // Queues `in` instead of the bot's own keys (another player of the hero takes over for a tick);
  // a route under way is planned afresh on the next step().
  void press(TickInput in);
  // Decides this tick's keys and queues them. Does nothing without a hero or a room.
  void step();
  // Lets go of every key it holds.
  void release_keys();

  NavStatus status() const { return status_; }
  const std::string& failure() const { return failure_; }
  int ticks() const { return ticks_; }
  int replans() const { return replans_; }
  int corrections() const { return corrections_; }
  const NavRoom& room() const { return room_; }
  const NavRoute& route() const { return route_; }
  engine::Vec2 goal() const { return exit_; }
  bool holding_jump() const { return held_[2]; }
  const HeroMotion& motion() const { return motion_; }
  NavPlanner* planner() { return planner_ ? &*planner_ : nullptr; }
  // The x the hero is making for now (the next take-off point, a flight's target, the goal), or
  // nothing while no route is under way.
  std::optional<float> waypoint_x() const;
  // The stand under the hero, or -1.
  int stand_of(const HeroState& s) const { return locate(s); }
  long flights_simulated() const { return planner_ ? planner_->flights_simulated() : 0; }

  // The hero as the model sees it (feet, velocity, jumps, ground contact, open platform).
  HeroState read_hero(Player& hero) const;

 private:
  enum class Phase { Plan, Walk, Fly };
  // The stand the hero is on, or the one beside it on the same top when it stands under a low
  // platform; -1 when none.
  int locate(const HeroState& s) const;
  TickInput decide(const HeroState& s);
  TickInput plan_from(const HeroState& s);
  TickInput walk(const HeroState& s);
  TickInput take_off(const HeroState& s, const NavEdge& edge);
  TickInput fly_on(const HeroState& s);
  TickInput replan(const char* why);
  void fail(std::string why, const HeroState& s);
  void queue(TickInput in);

  NavBotConfig config_;
  HeroMotion motion_;
  NavRoom room_;
  std::optional<NavPlanner> planner_;
  engine::Vec2 exit_{};
  float reach_ = 0.8f;
  NavStatus status_ = NavStatus::Idle;
  std::string failure_;
  Phase phase_ = Phase::Plan;
  NavRoute route_;
  size_t edge_ = 0;
  Maneuver maneuver_;
  std::vector<HeroState> trace_;  // predicted states from tick trace_base_
  int trace_base_ = 0;
  int tick_ = 0;   // of the maneuver
  int air_ = -1;   // airborne ticks of the maneuver
  int ticks_ = 0;  // in the room
  int replans_ = 0;
  int corrections_ = 0;
  int waiting_ = 0;                    // ticks spent without progress in the current phase
  bool again_ = false;                 // the phase changed and wants to decide this tick too
  const char* last_replan_ = nullptr;  // why the bot last replanned
  std::array<bool, 4> held_{};         // left, right, jump, drop as queued
  std::array<engine::Key, 4> held_key_{engine::Key::A, engine::Key::D, engine::Key::W, engine::Key::S};
};

}  // namespace vorlash
