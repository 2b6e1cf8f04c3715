#include "player/hero_motion.hpp"

#include <cmath>

namespace vorlash {

namespace {

using engine::Vec2;

constexpr float kDashSpeed = 30;
constexpr float kShoveSpeed = 150;
constexpr float kPushSeconds = 0.2f;  // an enemy's push lasts at least this, then until landing
// The ground probe: a ball just above the feet that reaches 0.1 below them.
constexpr Vec2 kProbeLift{0, 0.05f};
constexpr float kProbeRadius = 0.15f;
// The wall probes: a ball at either side of the body, half a unit up.
constexpr float kWallReach = 0.25f, kWallLift = 0.5f, kWallRadius = 0.19f;
// How far the landing settles when the probe finds ground under a falling hero.
constexpr float kSettle = 0.12f;
constexpr float kClearance = 0.1f;  // a passed platform turns solid once the hero is this far off it

// The displacement a speed gives over one tick under SLOW (the velocity itself is not slowed).
float slowed(float v, const MotionRules& r) { return v * r.slow_factor; }

void track_platform(MotionState& s, BodyId platform) {
  OpenPlatforms& o = s.platforms;
  if (o.tracked == platform) return;
  // The replaced platform stays open until the hero is clear of it, so no platform is left open
  // for good; with every slot taken it turns solid at once.
  if (!o.tracked.is_null())
    for (BodyId& slot : o.parked)
      if (slot.is_null()) {
        slot = o.tracked;
        break;
      }
  o.tracked = platform;
}

bool clear_above(const PlatformSpan& p, float feet) { return feet - kClearance > p.top(); }
bool clear_below(const PlatformSpan& p, float feet, float height) { return feet + height + kClearance < p.bottom(); }

// Finds a one-way platform to pass: overhead (every tick in the air, off walls) or underfoot (a
// drop request).
void platform_fall(MotionState& s, bool upper, const MotionRules& r, const MotionWorld& w) {
  const Vec2 feet = s.feet;
  const Vec2 base = upper ? feet : feet + Vec2{0, 1};
  for (float dx : {0.f, 0.5f, -0.5f}) {
    BodyId hit = w.platform_ray(base + Vec2{dx, 0}, upper, 1.25f * r.height);
    if (hit.is_null()) continue;
    track_platform(s, hit);
    s.platforms.dropping = !upper;
    // A platform overhead must stay open; the side rays below would swap it for one already
    // passed and the hero would hit its head on the one it is jumping through.
    if (upper) return;
    break;
  }
  // The side rays look below the feet; while falling they would open the platform about to be
  // landed on, so they count only when rising or asked to drop, and never for a platform whose
  // top is already under the feet of a rising hero.
  if (upper && s.dp.y <= 0) return;
  for (float dx : {0.6f, -0.6f}) {
    BodyId hit = w.platform_ray(feet + Vec2{dx, 0}, false, r.height);
    if (hit.is_null()) continue;
    std::optional<PlatformSpan> span = w.platform(hit);
    if (upper && span && span->top() <= feet.y) continue;
    track_platform(s, hit);
    s.platforms.dropping = !upper;
    break;
  }
}

// The tracked platform turns solid once the hero is clear of it, or comes down on it; the parked
// ones once the hero is clear of them.
void restore_platforms(MotionState& s, const MotionRules& r, const MotionWorld& w) {
  OpenPlatforms& o = s.platforms;
  const float feet = s.feet.y;
  if (!o.tracked.is_null()) {
    std::optional<PlatformSpan> span = w.platform(o.tracked);
    // Coming down with the feet on or over the top (an apex just above it) lands instead of
    // dropping back through; a requested drop is left to fall clear.
    bool landing = span && !o.dropping && s.dp.y <= 0 && feet >= span->top();
    if (!span || landing || clear_above(*span, feet) || (clear_below(*span, feet, r.height) && s.dp.y < 0)) {
      o.tracked = {};
      o.dropping = false;
    }
  }
  for (BodyId& slot : o.parked) {
    if (slot.is_null()) continue;
    std::optional<PlatformSpan> span = w.platform(slot);
    if (!span || slot == o.tracked || clear_above(*span, feet) || clear_below(*span, feet, r.height)) slot = {};
  }
}

void move_body(MotionState& s, Vec2 delta, MotionWorld& w, BodyMove* out = nullptr) {
  BodyMove m = w.move(s.feet, delta, s.platforms);
  s.feet = m.feet;
  if (out) *out = m;
}

bool solid_overhead(const MotionState& s, const MotionRules& r, const MotionWorld& w) {
  return w.solid_above(s.feet + Vec2{0, r.height - 0.05f}, 0.2f);
}

void integrate(MotionState& s, const MotionRules& r, MotionWorld& w) {
  const bool ice = s.on_ice_ground && !s.is_pushed_by_enemy;
  const float a = ice ? r.ice_acceleration : r.acceleration;
  const float f = ice ? r.ice_friction : r.friction;
  const float dt = r.dt;
  s.ddp.x = a * s.ddp.x - f * s.dp.x;
  s.ddp.y = a * s.ddp.y;
  s.dp += dt * s.ddp;
  s.p = dt * s.dp + 0.5f * dt * dt * s.ddp;
  s.p = {slowed(s.p.x, r), slowed(s.p.y, r)};
  if (r.frozen) {
    s.dp = {0, 0};
    s.ddp = {0, 0};
    s.p = {0, 0};
  }
  if (r.rooted) s.p.x = 0;
  // Open a platform overhead before the move, so the take-off tick passes it too.
  if (s.p.y > 0) platform_fall(s, true, r, w);
  BodyMove m;
  move_body(s, s.p, w, &m);
  // Pressed against a wall the speed stays what the wall allows, so a jump or a turn away from it
  // starts from rest rather than from a run it never made.
  if (m.sides && std::fabs(m.moved.x) < 0.5f * std::fabs(s.p.x)) s.dp.x = 0;
  // A head bump on solid ground ends the rise instead of gliding along the ceiling.
  if (m.above && s.dp.y > 0 && solid_overhead(s, r, w)) s.dp.y = 0;
}

// The first tick of rise of a jump taken after this tick's move.
void take_off(MotionState& s, const MotionRules& r, MotionWorld& w) {
  float rise = slowed(r.dt * s.dp.y, r);
  if (rise <= 0) return;
  platform_fall(s, true, r, w);
  BodyMove m;
  move_body(s, {0, rise}, w, &m);
  if (m.above && solid_overhead(s, r, w)) s.dp.y = 0;
}

void apply_contact(MotionState& s, const MotionRules& r, MotionWorld& w, MotionEvents& ev) {
  bool grounded = probe_ground(s, w);
  ev.grounded_after_move = grounded;
  // The probe reaches 0.1 below the feet: a landing settles onto the ground at once, so a jump
  // taken on this tick leaves from the ground and not from where the probe first touched it.
  if (grounded && s.dp.y < r.grounded_gravity) move_body(s, {0, -kSettle}, w);
  if (grounded || on_wall(s, r, w)) {
    if (s.is_jumping) ev.landings += 1;
    s.is_jumping = false;
    s.is_falling = false;
    s.fall_multiplier = 1;
    s.jump_count = 0;
  } else {
    platform_fall(s, true, r, w);
  }
}

void apply_gravity(MotionState& s, const MotionRules& r, const MotionWorld& w, MotionEvents& ev) {
  s.is_falling = s.dp.y < r.grounded_gravity;
  const bool wall = on_wall(s, r, w);
  const bool grounded = probe_ground(s, w);
  s.grounded = grounded;
  // The speed gains half of gravity per second: a full jump rises about 2 units in half a second.
  if (wall || !grounded) {
    if (s.is_falling && !wall)
      s.dp.y += 0.5f * r.gravity * s.fall_multiplier * r.dt;
    else if (!wall || s.platforms.any())
      s.dp.y += 0.5f * r.gravity * r.dt;
    else
      s.dp.y = 2.f * r.grounded_gravity;  // sliding down the wall
  } else if (!s.jumped) {
    // A jump taken on this tick (the buffered one on landing) keeps its take-off speed.
    s.dp.y = r.grounded_gravity;
    if (s.is_falling) ev.landings += 1;
    s.is_falling = false;
  }
}

void apply_controls(MotionState& s, const MotionControls& c, const MotionRules& r, MotionWorld& w, MotionEvents& ev) {
  if (c.drop) platform_fall(s, false, r, w);
  if (r.may_jump()) s.ddp.x += c.move;
  if (c.jump_pressed) {
    // The press tick keeps the whole buffer: a held control, or a press just before landing,
    // jumps on the landing tick.
    s.jump_buffer_counter = r.jump_buffer_time;
    if (r.extra_jumps >= s.jump_count) motion_jump(s, r, ev);
  } else if (c.count_down) {
    s.jump_buffer_counter -= r.dt;
  }
  if (c.jump_released && s.dp.y > 0) s.dp.y /= kShortHopDivisor;
  if (c.dash && r.dash_ready && !r.frozen && !r.rooted) {
    Vec2 n = s.dp.sqr_length() > 1e-12f ? s.dp.normalized() : Vec2{0, 0};
    s.dp = {2.f * kDashSpeed * n.x, kDashSpeed * n.y};
    ev.dashed = true;
  }
}

}  // namespace

bool OpenPlatforms::is_open(BodyId body) const {
  if (body.is_null()) return false;
  if (tracked == body) return true;
  for (BodyId b : parked)
    if (b == body) return true;
  return false;
}

MotionRules MotionRules::with_jump(float height, float time) {
  MotionRules r;
  float t = time * 0.5f;
  if (t <= 0) t = 0.25f;
  r.gravity = -2.f * height / (t * t);
  r.jump_velocity = 2.f * height / t;
  return r;
}

bool probe_ground(MotionState& s, const MotionWorld& w) {
  std::array<Contact, 2> hits{};
  size_t count = w.overlap(s.feet + kProbeLift, kProbeRadius, hits);
  const BodyId tracked = s.platforms.tracked;
  // The platform being passed does not hold the hero; the last body looked at tells the ice.
  for (size_t i = 0; i < count; ++i) {
    if (!tracked.is_null() && hits[i].body == tracked) --count;
    s.on_ice_ground = hits[i].ice;
  }
  return count > 0;
}

bool on_wall(const MotionState& s, const MotionRules& r, const MotionWorld& w) {
  if (!r.wall_jump || s.in_shovel || s.dp.y > -1) return false;
  int total = 0;
  for (float side : {kWallReach, -kWallReach}) {
    std::array<Contact, 2> hits{};
    size_t n = w.overlap(s.feet + Vec2{side, kWallLift}, kWallRadius, hits);
    for (size_t i = 0; i < n; ++i)
      if (hits[i].body != s.platforms.tracked) ++total;
  }
  return total > 0;
}

bool motion_jump(MotionState& s, const MotionRules& r, MotionEvents& ev) {
  if (!r.may_jump()) return false;
  s.is_jumping = true;
  s.jump_buffer_counter = 0;
  s.dp.y = r.jump_velocity;
  s.jump_count += 1;
  s.jumped = true;
  if (ev.jump_count < ev.jumps.size()) ev.jumps[ev.jump_count++] = s.feet;
  return true;
}

MotionEvents step_motion(MotionState& s, const MotionControls& c, const MotionRules& r, MotionWorld& w) {
  MotionEvents ev;
  apply_controls(s, c, r, w, ev);
  restore_platforms(s, r, w);
  if (s.is_pushed_by_enemy) {
    s.time_elapsed_pushed_by_enemy += r.dt;
    if (s.time_elapsed_pushed_by_enemy >= kPushSeconds && probe_ground(s, w)) {
      s.is_pushed_by_enemy = false;
      s.time_elapsed_pushed_by_enemy = 0;
    }
  }
  integrate(s, r, w);
  ev.ddp_after_move = s.ddp;
  apply_contact(s, r, w, ev);
  if (s.jump_buffer_counter > 0 && r.extra_jumps >= s.jump_count && motion_jump(s, r, ev))
    take_off(s, r, w);  // leaves on the landing tick, as a press on that tick would
  apply_gravity(s, r, w, ev);
  if (s.in_shovel) {
    s.in_shovel = false;
    s.dp.x += kShoveSpeed * static_cast<float>(s.shovel_dir);
  }
  s.ddp = {0, 0};
  s.jumped = false;
  return ev;
}

}  // namespace vorlash
