/*
 * Finds routes across a room by trying key sequences in simulation. For a pair of stands, a rough
 * reach bound weeds out hopeless targets, a short ordered list of maneuvers is built, and these
 * are flown tick by tick through step_hero until one lands cleanly on the target. Clean landings
 * on other stands become edges, kept per stand. A cheapest-time search runs over those edges and
 * asks for a stand's edges only when it expands that stand. The same simulator also tests
 * maneuvers from the hero's actual state, before a take-off or in mid-flight.
 */
#include "bot/nav_planner.hpp"

#include "bot/edge_book.hpp"

#include <algorithm>
#include <cmath>
#include <queue>

namespace vorlash {
namespace {

// Ticks count from the take-off press. {17, 18, 31} holds W on ticks 0 to 16, lets go for tick 17
// alone and holds it again on 18 to 48; without the free tick the second hold would not be a new
// press.
struct JumpPattern {
  int hold_first, second_at, hold_second;
};
// Full jump, short hop, and double jumps pressed early to late.
constexpr JumpPattern kSingle{31, -1, 31};
constexpr JumpPattern kHop{8, -1, 31};
constexpr JumpPattern kDoubles[] = {{17, 18, 31}, {25, 26, 31}, {9, 10, 31}, {33, 34, 31}};

struct AirPattern {
  int second_at, third_at;
};
// After walking off or dropping: no jump, an air jump at once, both air jumps, a late air jump.
constexpr AirPattern kAirPatterns[] = {{-1, -1}, {1, -1}, {1, 24}, {14, -1}};

float steer_friction(const HeroState& s, const HeroMotion& m) { return s.on_ice_ground ? m.ice_friction : m.friction; }

HeroState standing(const NavRoom& room, const HeroMotion& m, const NavStand& stand, float x) {
  HeroState s;
  s.feet.x = x;
  s.feet.y = stand.y;
  s.grounded = true;
  s.on_ice_ground = stand.ice;
  s.dp.y = m.grounded_gravity;
  // A platform the hero stands in is open for it.
  const OpenPlatforms none;
  // Each platform is tested in a throwaway room of its own, so a hit names exactly that platform.
  // The first goes to the tracked slot, later ones to free parked slots; with none free they are
  // left out.
  for (size_t i = 0; i < room.platforms.size(); ++i) {
    NavRoom one;
    one.platforms = {room.platforms[i]};
    if (!one.capsule_hits(x, s.feet.y, m, &none)) continue;
    OpenPlatforms& open = s.platforms;
    if (open.tracked.is_null()) {
      open.tracked = NavRoom::platform_body(i);
    } else {
      for (BodyId& slot : open.parked)
        if (slot.is_null()) {
          slot = NavRoom::platform_body(i);
          break;
        }
    }
  }
  return s;
}

// Below this speed on ice the hero coasts onto its target.
constexpr float kIceCoastSpeed = 0.2f;

// How far the hero slides with the key against its run held: the speed falls at a + f·v.
float braking_distance(const HeroState& s, const HeroMotion& m) {
  float a = s.on_ice_ground ? m.ice_acceleration : m.acceleration, f = steer_friction(s, m);
  float v = std::fabs(s.dp.x);
  // This is the integral of v / (a + f·v) from 0 to v. With v = 2, a = 2 and f = 1 it gives 2 -
  // 2·ln 2, about 0.61, against 1.0 without friction.
  return v / f - a / (f * f) * std::log1p(f * v / a);
}

bool window(int tick, int at, int hold) { return at >= 0 && tick >= at && tick < at + hold; }

}  // namespace

int8_t steer_toward(const HeroState& s, const HeroMotion& m, float target) {
  // Ice hardly slows the hero by itself: coasting to rest there takes seconds, so the hero runs
  // on until the opposite key would stop it on the target, and brakes with that key.
  float to = target - s.feet.x;
  if (s.on_ice_ground && to * s.dp.x > 0 && std::fabs(s.dp.x) > kIceCoastSpeed) {
    int8_t ahead = s.dp.x > 0 ? 1 : -1;
    return braking_distance(s, m) >= std::fabs(to) ? static_cast<int8_t>(-ahead) : ahead;
  }
  float stop = s.feet.x + s.dp.x / steer_friction(s, m);
  float error = target - stop;
  // One tick of input moves the stop by dt·a/f (0.11 on normal ground): a narrower band would
  // chatter between the keys instead of coasting to rest.
  float band = 0.6f * m.dt * (s.on_ice_ground ? m.ice_acceleration : m.acceleration) / steer_friction(s, m);
  // The band reaches 0.6 of a one-tick step to either side, 1.2 steps in all, so one tick of a key
  // cannot throw the stop from beyond one edge to beyond the other.
  if (error > band) return 1;
  if (error < -band) return -1;
  return 0;
}

TickInput Maneuver::input(int tick, int air_tick, const HeroState& s, const HeroMotion& m) const {
  TickInput in;
  if (kind == Kind::Jump) {
    in.jump = tick < hold_first || window(tick, second_at, hold_second);
  } else {
    // A third press needs W up on the tick before it. For {1, 24} the second hold shrinks to
    // min(31, 24 - 1 - 1) = 22: W is down on air ticks 1 to 22, up on 23 and down again from 24.
    int second_hold = third_at > second_at ? std::min(hold_second, third_at - second_at - 1) : hold_second;
    in.jump = air_tick >= 0 && (window(air_tick, second_at, second_hold) || window(air_tick, third_at, hold_second));
  }
  in.drop = kind == Kind::Drop && tick == 0;
  // A walk-off keeps its key until the hero is airborne, wherever the target lies. Below clear_y
  // steering waits while the hero rises; tick 0 is named too because the upward speed is not there
  // yet when the first input is chosen. The default clear_y of -1e9 turns this wait off.
  if (kind == Kind::WalkOff && air_tick < 0)
    in.dir = dir;
  else if ((kind == Kind::Drop && tick == 0) || ((tick == 0 || s.dp.y > 0) && s.feet.y < clear_y))
    in.dir = 0;
  else
    in.dir = steer_toward(s, m, target_x);
  return in;
}

Flight fly(const NavRoom& room, const HeroMotion& m, HeroState start, const Maneuver& maneuver, int first_tick,
           int first_air, bool was_jump, std::vector<HeroState>* trace, int max_ticks) {
  Flight f;
  HeroState s = start;
  int air = first_air;
  // A grounded start is not a landing: the hero must have been in the air first.
  bool airborne_seen = !s.grounded || air >= 0;
  bool clean = true;
  for (int t = first_tick; t < first_tick + max_ticks; ++t) {
    if (trace) trace->push_back(s);
    TickInput in = maneuver.input(t, air, s, m);
    StepResult r = step_hero(room, m, s, in, was_jump);
    was_jump = in.jump;
    clean = clean && !r.corner;
    if (air >= 0)
      ++air;
    else if (!s.grounded)
      air = 0;
    airborne_seen = airborne_seen || !s.grounded;
    // Giving up returns the default Flight, with stand -1. A landing can carry -1 too, when no
    // stand matches the feet, so callers check `stand` as well as `clean`.
    if (r.out_of_room) return f;
    if (airborne_seen && s.grounded) {
      if (trace) trace->push_back(s);
      f.stand = room.stand_at(s.feet.x, s.feet.y);
      f.x = s.feet.x;
      f.y = s.feet.y;
      f.ticks = t - first_tick + 1;
      f.clean = clean;
      return f;
    }
    if (!airborne_seen && t - first_tick > 120) return f;  // never left the ground
  }
  return f;
}

// A generous bound: full run speed throughout and all jumps chained at their apex. With jump
// velocity 10, half gravity -20, one extra jump and run speed 5, the hero climbs 5 in 1 s and
// falls back to its own level in about 0.71 s, so level gaps up to about 9.0 pass.
bool NavPlanner::plausible(const NavStand& from, const NavStand& to) const {
  float dy = to.y - from.y;
  float reach = motion_.reach_height();
  if (dy > reach - 0.15f) return false;
  float gap = std::max({0.f, to.x0 - from.x1, from.x0 - to.x1});
  float g = -motion_.half_gravity();
  float rise = static_cast<float>(motion_.extra_jumps + 1) * motion_.jump_velocity / g;
  float fall = std::sqrt(2 * std::max(0.f, reach - dy) / g);
  return gap <= motion_.run_speed() * (rise + fall) + 0.5f;
}

// The order is a preference: edges_from and maneuver_from settle for the first entry that lands on
// the target, not the quickest, so reordering changes routes.
std::vector<std::pair<float, Maneuver>> NavPlanner::candidates(int from, int to) const {
  std::vector<std::pair<float, Maneuver>> out;
  const NavStand& s = room_->stands[static_cast<size_t>(from)];
  const NavStand& t = room_->stands[static_cast<size_t>(to)];
  float dy = t.y - s.y;
  // Half the width at most keeps the clamp range valid on narrow tops: a stand 0.6 wide gets
  // margin 0.3, and its only target is the middle.
  float margin = std::min(0.45f, t.width() * 0.5f);
  auto inside_t = [&](float x) { return std::clamp(x, t.x0 + margin, t.x1 - margin); };
  auto inside_s = [&](float x) { return std::clamp(x, s.x0 + 0.05f, std::max(s.x0 + 0.05f, s.x1 - 0.05f)); };
  float t_mid = 0.5f * (t.x0 + t.x1), s_mid = 0.5f * (s.x0 + s.x1);
  bool overlap = s.x0 < t.x1 && t.x0 < s.x1;
  int side = t_mid >= s_mid ? 1 : -1;
  float s_end = side > 0 ? s.x1 - 0.05f : s.x0 + 0.05f;

  auto targets_from = [&](float x) {
    std::vector<float> xs{inside_t(x)};
    if (std::fabs(t_mid - xs[0]) > 0.3f) xs.push_back(t_mid);
    return xs;
  };
  std::vector<JumpPattern> jumps;
  float single = motion_.jump_height() - 0.3f;
  if (dy <= 0.5f) jumps.push_back(kHop);
  if (dy <= single) jumps.push_back(kSingle);
  for (const JumpPattern& d : kDoubles) jumps.push_back(d);
  auto add_jumps = [&](float takeoff, bool rise_first) {
    for (const JumpPattern& p : jumps)
      for (float target : targets_from(takeoff))
        for (bool clear : {false, true}) {
          // Waiting for height only matters when the target is higher: the hero rises beside it
          // until the feet are 0.1 above its top, then steers in.
          if (clear && !rise_first) continue;
          Maneuver mv;
          mv.kind = Maneuver::Kind::Jump;
          mv.target_x = target;
          mv.clear_y = clear ? t.y + 0.1f : -1e9f;
          mv.hold_first = p.hold_first;
          mv.second_at = p.second_at;
          mv.hold_second = p.hold_second;
          out.emplace_back(takeoff, mv);
        }
  };
  auto add_falls = [&](Maneuver::Kind kind, float takeoff, int8_t dir) {
    for (const AirPattern& p : kAirPatterns)
      for (float target : targets_from(takeoff + dir * 0.5f)) {
        Maneuver mv;
        mv.kind = kind;
        mv.dir = dir;
        mv.target_x = target;
        mv.second_at = p.second_at;
        mv.third_at = p.third_at;
        out.emplace_back(takeoff, mv);
      }
  };

  bool rise_first = dy > 0.05f;
  if (dy < -0.05f) {
    if (s.platform >= 0 && overlap)
      add_falls(Maneuver::Kind::Drop, inside_s(std::clamp(t_mid, std::max(s.x0, t.x0), std::min(s.x1, t.x1))), 0);
    add_falls(Maneuver::Kind::WalkOff, s_end, static_cast<int8_t>(side));
    if (overlap) add_falls(Maneuver::Kind::WalkOff, side > 0 ? s.x0 + 0.05f : s.x1 - 0.05f, static_cast<int8_t>(-side));
  }
  // A one-way platform can be entered from below, so the hero jumps from underneath it and needs
  // no clear_y variant.
  if (overlap && dy > 0.05f && t.platform >= 0)
    add_jumps(inside_s(std::clamp(t_mid, std::max(s.x0, t.x0), std::min(s.x1, t.x1))), false);
  if (!overlap || t.platform < 0 || dy <= 0.05f) {
    add_jumps(s_end, rise_first);
    if (overlap) {
      // Under a solid block: take off beside it.
      for (float x : {t.x0 - 0.8f, t.x1 + 0.8f})
        if (x > s.x0 && x < s.x1) add_jumps(x, rise_first);
    }
    // On a stand from 0 to 10 facing right, the take-offs are 9.95 and 8.45; one only 1.5 long
    // keeps just its end.
    float back = s_end - static_cast<float>(side) * 1.5f;
    if (back > s.x0 && back < s.x1) add_jumps(back, rise_first);
  }
  return out;
}

NavPlanner::NavPlanner(const NavRoom& room, const HeroMotion& motion)
    : room_(&room), motion_(motion), book_(EdgeBook::of(room, motion)) {}

const std::vector<NavEdge>& NavPlanner::edges_from(int stand) {
  auto found = edges_.find(stand);
  if (found != edges_.end()) return found->second;
  if (auto kept = book_->find(stand); kept != book_->end()) return edges_[stand] = kept->second;
  std::vector<NavEdge>& edges = edges_[stand];
  const NavStand& s = room_->stands[static_cast<size_t>(stand)];
  std::vector<bool> have(room_->stands.size(), false);
  if (s.cramped) {
    for (size_t to = 0; to < room_->stands.size(); ++to) {
      const NavStand& n = room_->stands[to];
      if (n.cramped || std::fabs(n.y - s.y) > 0.02f || n.x0 > s.x1 + 0.05f || s.x0 > n.x1 + 0.05f) continue;
      Maneuver walk;
      walk.kind = Maneuver::Kind::Walk;
      bool right = n.x0 >= s.x1 - 0.05f;
      float from_x = right ? s.x1 : s.x0;
      walk.target_x = n.clamp(from_x + (right ? 0.4f : -0.4f));
      // Running time plus a flat 10 ticks: 0.4 at 5 units/s and 60 ticks per second gives 4 + 10 =
      // 14.
      int ticks = static_cast<int>(std::fabs(walk.target_x - from_x) / motion_.run_speed() / motion_.dt) + 10;
      edges.push_back({stand, static_cast<int>(to), from_x, walk, walk.target_x, ticks});
      have[to] = true;
    }
  }
  for (size_t to = 0; to < room_->stands.size(); ++to) {
    if (static_cast<int>(to) == stand || have[to] || !plausible(s, room_->stands[to])) continue;
    for (const auto& [takeoff, mv] : candidates(stand, static_cast<int>(to))) {
      ++flights_;
      Flight f = fly(*room_, motion_, standing(*room_, motion_, s, takeoff), mv);
      if (f.stand < 0 || f.stand == stand || !f.clean) continue;
      auto land = static_cast<size_t>(f.stand);
      // A flight that misses `to` but lands cleanly on another stand still yields an edge there,
      // and that stand is then not tried for itself. Only a landing on `to` ends the trials.
      if (!have[land]) {
        have[land] = true;
        edges.push_back({stand, f.stand, takeoff, mv, f.x, f.ticks});
      }
      if (land == to) break;
    }
  }
  (*book_)[stand] = edges;
  return edges;
}

void NavPlanner::report_failure(int from, int to) {
  int& n = failures_[{from, to}];
  if (++n < 2) return;
  auto it = edges_.find(from);
  if (it == edges_.end()) return;
  auto& edges = it->second;
  // The shortened list stays in edges_, so edges_from returns it and does not simulate the pair
  // again.
  edges.erase(std::remove_if(edges.begin(), edges.end(), [to](const NavEdge& e) { return e.to == to; }), edges.end());
}

NavRoute NavPlanner::plan(int start, float x, engine::Vec2 goal, float reach) {
  NavRoute route;
  size_t n = room_->stands.size();
  if (start < 0 || static_cast<size_t>(start) >= n) return route;
  auto goal_x = [&](int i) { return room_->stands[static_cast<size_t>(i)].clamp(goal.x); };
  auto reaches = [&](int i) {
    float dx = goal_x(i) - goal.x, dy = room_->stands[static_cast<size_t>(i)].y - goal.y;
    return dx * dx + dy * dy <= reach * reach;
  };
  struct Label {
    float cost = 1e30f;
    float x = 0;
    int via = -1;  // index into `used`
    bool done = false;
  };
  std::vector<Label> labels(n);
  std::vector<NavEdge> used;
  using Item = std::pair<float, int>;
  std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
  labels[static_cast<size_t>(start)] = {0, x, -1, false};
  open.push({0.f, start});
  float speed = motion_.run_speed();
  while (!open.empty()) {
    auto [cost, at] = open.top();
    open.pop();
    Label& here = labels[static_cast<size_t>(at)];
    // An improved stand is pushed again instead of updated in the queue; its older, dearer entries
    // are skipped here.
    if (here.done || cost > here.cost) continue;
    here.done = true;
    // Tested when the stand leaves the queue, not when it enters, so no cheaper arrival can still
    // turn up. The last walk to goal_x is added to the time but does not guide the search.
    if (reaches(at)) {
      route.found = true;
      route.goal_stand = at;
      route.goal_x = goal_x(at);
      route.seconds = cost + std::fabs(here.x - route.goal_x) / speed;
      for (int v = here.via; v >= 0;) {
        route.edges.push_back(used[static_cast<size_t>(v)]);
        v = labels[static_cast<size_t>(used[static_cast<size_t>(v)].from)].via;
      }
      std::reverse(route.edges.begin(), route.edges.end());
      return route;
    }
    float here_x = here.x, here_cost = here.cost;
    for (const NavEdge& e : edges_from(at)) {
      // The flat 0.3 s per edge favours routes with fewer maneuvers. Walking 3 at 5 units/s and
      // flying 48 ticks of 1/60 s costs 0.6 + 0.8 + 0.3 = 1.7.
      float c = here_cost + std::fabs(here_x - e.takeoff_x) / speed + static_cast<float>(e.ticks) * motion_.dt + 0.3f;
      Label& there = labels[static_cast<size_t>(e.to)];
      if (there.done || c >= there.cost) continue;
      used.push_back(e);
      there = {c, e.landing_x, static_cast<int>(used.size()) - 1, false};
      open.push({c, e.to});
    }
  }
  return route;
}

std::optional<Maneuver> NavPlanner::maneuver_from(const HeroState& s, int from, int to, bool was_jump) const {
  // The listed take-off is ignored because the flight starts from where the hero really is.
  for (const auto& [takeoff, mv] : candidates(from, to)) {
    (void)takeoff;
    ++flights_;
    Flight f = fly(*room_, motion_, s, mv, 0, -1, was_jump);
    if (f.stand == to && f.clean) return mv;
  }
  return std::nullopt;
}

std::optional<Maneuver> NavPlanner::correction(const HeroState& s, int air_tick, int to, bool was_jump) const {
  const NavStand& t = room_->stands[static_cast<size_t>(to)];
  float margin = std::min(0.45f, t.width() * 0.5f);
  float near = std::clamp(s.feet.x, t.x0 + margin, t.x1 - margin);
  float targets[] = {near, 0.5f * (t.x0 + t.x1), s.feet.x < near ? t.x1 - margin : t.x0 + margin};
  int now = std::max(air_tick, 0);
  int jumps_left = motion_.extra_jumps + 1 - s.jump_count;
  // Steering alone is tried first, so a jump is spent only when needed. The earliest press is now
  // + 1, which leaves one tick for W to come up.
  int presses[] = {-1, now + 1, now + 8, now + 16};
  for (int press : presses) {
    if (press >= 0 && jumps_left <= 0) continue;
    for (float target : targets) {
      Maneuver mv;
      // WalkOff fits any flight under way: its presses count in air ticks, and from air tick 0 on
      // it steers to target_x.
      mv.kind = Maneuver::Kind::WalkOff;
      mv.target_x = target;
      mv.second_at = press;
      // Without a new press a held W stays held: letting go would cut the rise.
      if (press < 0 && was_jump) {
        mv.second_at = now;
        mv.hold_second = 60;
      }
      ++flights_;
      Flight f = fly(*room_, motion_, s, mv, 0, now, was_jump);
      if (f.stand == to && f.clean) return mv;
    }
  }
  return std::nullopt;
}

}  // namespace vorlash
