/*
 * Drives the hero along a planned route by turning each tick's state into key changes. step()
 * reads the hero, decide() runs the current phase, and queue() sends only the keys that differ
 * from those held. Plan finds a route and hands over to Walk, Walk steers to an edge's take-off
 * point and starts the flight, and Fly plays the maneuver until a landing returns it to Walk. A
 * mismatch on the way goes back to Plan through replan(). begin_room() must have built the planner
 * before step() does anything.
 */
#include "bot/nav_bot.hpp"

#include <cmath>

#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/components/physics.hpp"
#include "fmt/format.h"
#include "game/controls.hpp"
#include "game/gi.hpp"
#include "player/player.hpp"

namespace vorlash {
namespace {

using engine::Key;
// Left, right, jump and drop, in the order of NavBot's held keys.
constexpr Action kActions[4] = {Action::RunLeft, Action::RunRight, Action::Jump, Action::Drop};
constexpr float kTakeOffTolerance = 0.1f;
constexpr float kTakeOffSpeed = 0.25f;

// Matches a collider to its box by the left, bottom and right edges, within 0.001; gives -1 for
// null or no match.
int platform_index(const NavRoom& room, const engine::Collider* c) {
  if (!c) return -1;
  engine::Rect r = c->bounds();
  for (size_t i = 0; i < room.platforms.size(); ++i) {
    const NavBox& p = room.platforms[i];
    if (std::fabs(p.x0 - r.min.x) < 1e-3f && std::fabs(p.y0 - r.min.y) < 1e-3f && std::fabs(p.x1 - r.max.x) < 1e-3f)
      return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

int NavBot::locate(const HeroState& s) const {
  int stand = room_.stand_at(s.feet.x, s.feet.y);
  if (stand >= 0) return stand;
  // Under a low platform the hero stands with its head in the (open) platform, where no stand is
  // counted; it walks out of there freely, so it belongs to the stand beside it on that top.
  float best = 2.0f;
  // Takes the stand at nearly the same height with the smallest sideways gap. Feet at x 5.3 beside
  // a stand from 3 to 5 give max(-2.3, 0.3) = 0.3, which wins unless another is nearer; a gap of 2
  // or more leaves -1.
  for (size_t i = 0; i < room_.stands.size(); ++i) {
    const NavStand& n = room_.stands[i];
    if (std::fabs(n.y - s.feet.y) > 0.12f) continue;
    float d = std::max(n.x0 - s.feet.x, s.feet.x - n.x1);
    if (d < best) {
      best = d;
      stand = static_cast<int>(i);
    }
  }
  return stand;
}

void NavBot::begin_room(engine::Vec2 exit) {
  release_keys();
  Player* hero = Player::current();
  motion_ = hero ? HeroMotion::of(*hero, engine::Time::delta_time() > 0 ? engine::Time::delta_time() : 1.f / 60.f)
                 : HeroMotion{};
  room_ = NavRoom::from_colliders(motion_);
  // Room and motion must be set by now. This drops the old planner with all it gathered, whereas
  // head_for() keeps it.
  planner_.emplace(room_, motion_);
  head_for(exit, config_.exit_reach);
}

void NavBot::head_for(engine::Vec2 goal, float reach) {
  exit_ = goal;
  reach_ = reach;
  status_ = planner_ ? NavStatus::Running : NavStatus::Idle;
  failure_.clear();
  phase_ = Phase::Plan;
  route_ = {};
  edge_ = 0;
  trace_.clear();
  ticks_ = replans_ = corrections_ = waiting_ = 0;
  last_replan_ = nullptr;
}

HeroState NavBot::read_hero(Player& hero) const {
  HeroState s = hero.motion_state();
  engine::Vec3 feet = hero.transform().position();
  // The hero's ground probe, without its side effect on the ice flag.
  std::array<engine::Collider*, 2> hits{};
  // Centred 0.05 above the feet with radius 0.15, the sphere reaches 0.1 below them.
  size_t n =
      engine::Physics::overlap_sphere(feet + engine::Vec3{0, 0.05f, 0}, 0.15f, hits, hero.layer_collision, false);
  engine::Collider* tracked = hero.active_platform_fall.get();
  int count = 0;
  for (size_t i = 0; i < n; ++i)
    if (hits[i] != tracked) ++count;
  // Contact while still rising is not ground, or the first ticks of a jump would read as a
  // landing.
  s.grounded = count > 0 && s.dp.y <= 0;
  // The platforms the hero passes, as the room model names them.
  auto in_room = [&](BodyId body) {
    int i = platform_index(room_, engine::Collider::from_id(body));
    return i >= 0 ? NavRoom::platform_body(static_cast<size_t>(i)) : BodyId{};
  };
  // NavRoom names platforms by their index, so physics ids are translated; one that matches no box
  // becomes an empty id.
  s.platforms.tracked = in_room(s.platforms.tracked);
  for (BodyId& parked : s.platforms.parked) parked = in_room(parked);
  return s;
}

std::optional<float> NavBot::waypoint_x() const {
  if (status_ != NavStatus::Running || phase_ == Phase::Plan) return std::nullopt;
  if (phase_ == Phase::Fly) return maneuver_.target_x;
  if (edge_ >= route_.edges.size()) return route_.goal_x;
  const NavEdge& edge = route_.edges[edge_];
  return edge.maneuver.kind == Maneuver::Kind::Walk ? edge.landing_x : edge.takeoff_x;
}

void NavBot::step() {
  // An arrived hero is still steered, which holds it at the goal.
  if (status_ != NavStatus::Running && status_ != NavStatus::Arrived) return;
  Player* hero = Player::current();
  if (!hero || !planner_) return;
  HeroState s = read_hero(*hero);
  if (++ticks_ > config_.max_ticks) {
    fail(fmt::format("time bound of {} ticks", config_.max_ticks), s);
    return;
  }
  queue(decide(s));
}

TickInput NavBot::decide(const HeroState& s) {
  // Two passes at most: a phase may hand over to the next one within the tick.
  TickInput in;
  for (int pass = 0; pass < 3 && status_ != NavStatus::Failed; ++pass) {
    again_ = false;
    switch (phase_) {
      case Phase::Plan: in = plan_from(s); break;
      case Phase::Walk: in = walk(s); break;
      case Phase::Fly: in = fly_on(s); break;
    }
    // A phase that sets again_ has returned no keys, so the next pass decides them; planning and
    // the first walking step thus share one tick.
    if (!again_) return in;
  }
  return status_ == NavStatus::Failed ? TickInput{} : in;
}

// Costs a tick without keys: again_ stays false, so planning waits for the next step(). Only the
// pointer is kept, so `why` must outlive the bot's use of it, as a literal does.
TickInput NavBot::replan(const char* why) {
  last_replan_ = why;
  ++replans_;
  phase_ = Phase::Plan;
  waiting_ = 0;
  return {};
}

void NavBot::fail(std::string why, const HeroState& s) {
  int stand = locate(s);
  std::string where = stand >= 0 ? fmt::format("stand [{:.2f}, {:.2f}] at y {:.2f}", room_.stands[stand].x0,
                                               room_.stands[stand].x1, room_.stands[stand].y)
                                 : std::string("no stand");
  failure_ = fmt::format("{}; hero at ({:.2f}, {:.2f}) on {}, {} replans (last: {})", why, s.feet.x, s.feet.y, where,
                         replans_, last_replan_ ? last_replan_ : "none");
  status_ = NavStatus::Failed;
  release_keys();
}

TickInput NavBot::plan_from(const HeroState& s) {
  if (replans_ > config_.max_replans) {
    fail("too many replans", s);
    return {};
  }
  // A route has to start from a stand, so an airborne hero is left to fall without keys. Both
  // waits here share waiting_, which a found route clears.
  if (!s.grounded) {
    if (++waiting_ > 300) fail("airborne for 5 s without a plan", s);
    return {};
  }
  int stand = locate(s);
  if (stand < 0) {
    if (++waiting_ > 60) fail("standing where no stand is known", s);
    return {};
  }
  route_ = planner_->plan(stand, s.feet.x, exit_, reach_);
  if (!route_.found) {
    fail("no route to the exit", s);
    return {};
  }
  edge_ = 0;
  waiting_ = 0;
  phase_ = Phase::Walk;
  again_ = true;
  return {};
}

TickInput NavBot::walk(const HeroState& s) {
  if (!s.grounded) {
    // Knocked off or walked off by the stop: wait for the ground and replan.
    if (++waiting_ > 20) return replan("left the ground while walking");
    return {};
  }
  int stand = locate(s);
  if (edge_ >= route_.edges.size()) {
    if (stand != route_.goal_stand) return replan("not on the goal stand");
    // Squares spare the root: with a reach of 0.8, 0.5 across and 0.6 up give 0.61 against 0.64,
    // so the hero has arrived.
    float dx = s.feet.x - exit_.x, dy = s.feet.y - exit_.y;
    if (dx * dx + dy * dy <= reach_ * reach_) status_ = NavStatus::Arrived;
    TickInput in;
    in.dir = steer_toward(s, motion_, route_.goal_x);
    return in;
  }
  const NavEdge& edge = route_.edges[edge_];
  if (edge.maneuver.kind == Maneuver::Kind::Walk) {
    if (stand == edge.to) {
      ++edge_;
      again_ = true;
      return {};
    }
    if (stand != edge.from || ++waiting_ > 600) return replan("could not walk out from under the platform");
    TickInput in;
    in.dir = steer_toward(s, motion_, edge.landing_x);
    return in;
  }
  if (stand != edge.from) return replan("not on the planned stand");
  // Being at the point is not enough: a hero passing it at speed would start the flight from a
  // state the plan did not assume.
  if (std::fabs(s.feet.x - edge.takeoff_x) > kTakeOffTolerance || std::fabs(s.dp.x) > kTakeOffSpeed) {
    if (++waiting_ > 600) {
      planner_->report_failure(edge.from, edge.to);
      planner_->report_failure(edge.from, edge.to);
      return replan("could not reach the take-off point");
    }
    TickInput in;
    in.dir = steer_toward(s, motion_, edge.takeoff_x);
    return in;
  }
  return take_off(s, edge);
}

TickInput NavBot::take_off(const HeroState& s, const NavEdge& edge) {
  // The model counts a jump press only when the key was up the tick before, so every simulation
  // needs to know whether it is held.
  bool was_jump = held_[2];
  std::vector<HeroState> trace;
  Flight f = fly(room_, motion_, s, edge.maneuver, 0, -1, was_jump, &trace);
  Maneuver chosen = edge.maneuver;
  if (f.stand != edge.to || !f.clean) {
    std::optional<Maneuver> other = planner_->maneuver_from(s, edge.from, edge.to, was_jump);
    if (!other) {
      planner_->report_failure(edge.from, edge.to);
      planner_->report_failure(edge.from, edge.to);
      return replan("take-off no longer lands");
    }
    chosen = *other;
    trace.clear();
    fly(room_, motion_, s, chosen, 0, -1, was_jump, &trace);
  }
  maneuver_ = chosen;
  trace_ = std::move(trace);
  trace_base_ = 0;
  tick_ = 0;
  air_ = -1;
  waiting_ = 0;
  phase_ = Phase::Fly;
  return fly_on(s);
}

TickInput NavBot::fly_on(const HeroState& s) {
  const NavEdge& edge = route_.edges[edge_];
  if (tick_ > 0) {
    if (air_ >= 0)
      ++air_;
    else if (!s.grounded)
      air_ = 0;
  }
  // Ground contact ends the flight only once the hero has been airborne; before that it is still
  // the run-up.
  if (air_ >= 0 && s.grounded) {
    int stand = locate(s);
    if (stand == edge.to) {
      ++edge_;
      phase_ = Phase::Walk;
      waiting_ = 0;
      again_ = true;
      return {};
    }
    planner_->report_failure(edge.from, edge.to);
    return replan("landed somewhere else");
  }
  if (tick_ > 360) return replan("flight did not end");
  if (tick_ > 0 && (air_ >= 0 || tick_ > 90)) {
    // The trace starts at trace_base_, not at the maneuver's first tick: after a new simulation at
    // tick 30, tick 34 reads trace_[4].
    size_t at = static_cast<size_t>(tick_ - trace_base_);
    bool off = at >= trace_.size() || std::fabs(trace_[at].feet.x - s.feet.x) > config_.deviation ||
               std::fabs(trace_[at].feet.y - s.feet.y) > config_.deviation;
    if (off) {
      bool was_jump = held_[2];
      std::vector<HeroState> trace;
      Flight f = fly(room_, motion_, s, maneuver_, tick_, air_, was_jump, &trace);
      // Leaving the predicted path does not change the keys by itself. If the same maneuver still
      // lands cleanly on the target, only the prediction is renewed; if no correction is found
      // either, the maneuver plays on and the landing decides.
      if (f.stand != edge.to || !f.clean) {
        if (std::optional<Maneuver> fix = planner_->correction(s, air_, edge.to, was_jump)) {
          ++corrections_;
          maneuver_ = *fix;
          trace.clear();
          fly(room_, motion_, s, maneuver_, tick_, air_, was_jump, &trace);
        }
      }
      trace_ = std::move(trace);
      trace_base_ = tick_;
    }
  }
  TickInput in = maneuver_.input(tick_, air_, s, motion_);
  ++tick_;
  return in;
}

void NavBot::queue(TickInput in) {
  std::array<bool, 4> want{in.dir<0, in.dir> 0, in.jump, in.drop};
  for (size_t i = 0; i < want.size(); ++i)
    if (want[i] != held_[i]) {
      // A key is let go as it was pressed, whatever the bindings became meanwhile.
      if (want[i]) held_key_[i] = Controls::bindings.key_for(kActions[i]);
      engine::Input::queue_key(held_key_[i], want[i]);
      held_[i] = want[i];
    }
}

// An empty input differs from held_ only in the keys that are down, so just those are let go.
void NavBot::release_keys() { queue({}); }

void NavBot::press(TickInput in) {
  queue(in);
  // The keys pressed here may take the hero off its route, so the old one is dropped, without
  // counting towards max_replans. Idle and Failed stay as they are.
  if (status_ == NavStatus::Running || status_ == NavStatus::Arrived) {
    status_ = NavStatus::Running;
    phase_ = Phase::Plan;
    waiting_ = 0;
  }
}

}  // namespace vorlash
