#include "tools/rooms/lib/reachability.hpp"

#include <algorithm>
#include <cmath>
#include <deque>

namespace vorlash::rooms {
namespace {

// One way of steering a flight: horizontal speed share and when it starts, and when the air
// jumps are pressed (negative: not pressed).
struct Control {
  float speed;
  float delay;
  float jump_at[2];
};

// Jumps from the ground: the first jump at take-off, the air jump early, at the top or never.
constexpr Control kJumpControls[] = {
    {1.0f, 0.0f, {-1, -1}},     {1.0f, 0.0f, {0.30f, -1}}, {1.0f, 0.0f, {0.45f, -1}}, {0.6f, 0.0f, {-1, -1}},
    {0.6f, 0.0f, {0.45f, -1}},  {0.3f, 0.0f, {-1, -1}},    {0.3f, 0.0f, {0.45f, -1}}, {1.0f, 0.35f, {-1, -1}},
    {1.0f, 0.35f, {0.45f, -1}}, {1.0f, 0.7f, {0.45f, -1}}, {0.0f, 0.0f, {0.45f, -1}}, {0.0f, 0.0f, {-1, -1}},
};
// Walking off an edge or dropping through a platform: both jumps are still available.
constexpr Control kFallControls[] = {
    {1.0f, 0.0f, {-1, -1}},      {0.5f, 0.0f, {-1, -1}},      {0.0f, 0.0f, {-1, -1}},      {1.0f, 0.0f, {0.05f, -1}},
    {1.0f, 0.0f, {0.05f, 0.5f}}, {0.5f, 0.0f, {0.05f, 0.5f}}, {0.0f, 0.0f, {0.05f, 0.5f}},
};

struct Flight {
  const Room_Shape& shape;
  const Jump_Envelope& env;

  bool blocked(float x, float y) const {
    Box hero = hero_box(x, y + 0.001f);
    for (const Box& b : shape.blocks)
      if (hero.overlaps(b)) return true;
    return false;
  }

  // The highest top crossed on the way from y down to ny at x (platform `ignored` is not solid).
  const Surface* landing(float x, float y, float ny, int ignored) const {
    const Surface* best = nullptr;
    for (const Surface& t : shape.tops) {
      if (t.y > y + 1e-4f || t.y < ny || x < t.x0 || x > t.x1) continue;
      if (t.platform >= 0 && t.platform == ignored) continue;
      if (!best || t.y > best->y) best = &t;
    }
    return best;
  }

  int stand_at(float x, float y) const { return surface_under(shape, x, y, 0.01f, 0.01f, 0.05f); }

  // Returns the stretch it lands on, or -1 (left the room, stuck, or still flying at the end).
  // From ice the hero takes off standing and gathers speed as slowly as on the ice, which it keeps
  // under its feet until it lands.
  int fly(float x, float y, float vy, int jumps_left, int dir, const Control& c, int ignored, bool ice) const {
    float t = 0, ice_vx = 0;
    int next_jump = 0;
    while (t < env.max_flight) {
      t += env.dt;
      if (next_jump < 2 && jumps_left > 0 && c.jump_at[next_jump] >= 0 && t >= c.jump_at[next_jump]) {
        vy = env.jump_speed;
        --jumps_left;
        ++next_jump;
      }
      vy -= env.gravity * env.dt;
      float vx = t >= c.delay ? dir * c.speed * env.run_speed : 0.0f;
      if (ice) {
        float push = t >= c.delay ? env.ice_acceleration * static_cast<float>(dir) * c.speed : 0.0f;
        ice_vx += env.dt * (push - env.ice_friction * ice_vx);
        vx = ice_vx;
      }
      float nx = x + vx * env.dt;
      if (vx != 0 && !blocked(nx, y)) x = nx;
      float ny = y + vy * env.dt;
      if (vy > 0) {
        if (blocked(x, ny))
          vy = 0;  // head against a ceiling
        else
          y = ny;
        continue;
      }
      if (const Surface* top = landing(x, y, ny, ignored)) {
        if (!blocked(x, top->y)) return stand_at(x, top->y);
      }
      if (blocked(x, ny) && !slide_off_corner(x, ny)) return -1;
      y = ny;
      if (y < shape.lowest - 1.0f) return -1;
      if (ignored >= 0 && y < shape.tops[shape.blocks.size() + ignored].y - kHeroHeight - 0.1f) ignored = -1;
    }
    return -1;
  }

  // A capsule over a corner slides off it: push the hero beside the block it overlaps.
  bool slide_off_corner(float& x, float y) const {
    Box hero = hero_box(x, y + 0.001f);
    for (const Box& b : shape.blocks) {
      if (!hero.overlaps(b)) continue;
      x = x < (b.x0 + b.x1) / 2 ? b.x0 - kHeroRadius - 0.01f : b.x1 + kHeroRadius + 0.01f;
      return !blocked(x, y);
    }
    return true;
  }
};

std::vector<float> take_off_points(const Surface& s) {
  std::vector<float> xs{s.x0, s.x1};
  float width = s.x1 - s.x0;
  int inner = static_cast<int>(width / 1.5f);
  for (int i = 1; i <= inner; ++i) xs.push_back(s.x0 + width * i / (inner + 1));
  return xs;
}

}  // namespace

Reach_Result reach_from(const Room_Shape& shape, int start, const Jump_Envelope& envelope, int goal) {
  Reach_Result result;
  result.reached.assign(shape.stands.size(), false);
  if (start < 0 || start >= static_cast<int>(shape.stands.size())) return result;
  Flight flight{shape, envelope};
  std::deque<int> queue{start};
  result.reached[start] = true;
  auto visit = [&](int to) {
    if (to >= 0 && !result.reached[to]) {
      result.reached[to] = true;
      queue.push_back(to);
    }
  };
  while (!queue.empty()) {
    if (goal >= 0 && result.reached[goal]) break;
    int from = queue.front();
    queue.pop_front();
    const Surface& s = shape.stands[from];
    // Walking: stretches of the same height that touch.
    for (size_t i = 0; i < shape.stands.size(); ++i) {
      const Surface& o = shape.stands[i];
      if (std::abs(o.y - s.y) < 0.02f && o.x0 <= s.x1 + 0.01f && s.x0 <= o.x1 + 0.01f) visit(static_cast<int>(i));
    }
    for (float x : take_off_points(s))
      for (int dir : {-1, 1})
        for (const Control& c : kJumpControls) {
          if (c.speed == 0 && dir < 0) continue;
          ++result.flights;
          visit(flight.fly(x, s.y, envelope.jump_speed, envelope.jumps - 1, dir, c, -1, s.ice));
        }
    for (int dir : {-1, 1}) {
      float edge = dir < 0 ? s.x0 - 0.02f : s.x1 + 0.02f;
      for (const Control& c : kFallControls) {
        if (c.speed == 0) continue;
        ++result.flights;
        visit(flight.fly(edge, s.y, 0, envelope.jumps, dir, c, -1, s.ice));
      }
    }
    if (s.platform >= 0)
      for (float x : take_off_points(s))
        for (int dir : {-1, 1})
          for (const Control& c : kFallControls) {
            if (c.speed == 0 && dir < 0) continue;
            ++result.flights;
            visit(flight.fly(x, s.y, 0, envelope.jumps, dir, c, s.platform, false));
          }
  }
  return result;
}

}  // namespace vorlash::rooms
