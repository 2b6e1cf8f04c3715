#include "bot/nav_model.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/intervals.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/components/collider.hpp"
#include "engine/physics/components/physics.hpp"
#include "game/config/player_config.hpp"
#include "player/player.hpp"

namespace vorlash {
namespace {

// The ground probe reaches about this far past an edge: beyond it the capsule rests on the
// corner, and the bot does not count on that.
constexpr float kFootReach = 0.1f;
// Capsule overlaps closer than this skin are contacts, not hits (standing, sliding along walls).
constexpr float kSkin = 0.01f;
constexpr float kProbeDepth = 0.1f;

float capsule_box_distance(float x, float y, const HeroMotion& m, const NavBox& b) {
  float seg0 = y + m.radius, seg1 = y + m.height - m.radius;
  float dx = std::max({b.x0 - x, 0.f, x - b.x1});
  float dy = 0;
  if (seg1 < b.y0) dy = b.y0 - seg1;
  if (seg0 > b.y1) dy = seg0 - b.y1;
  return std::sqrt(dx * dx + dy * dy);
}

float edge_distance(float x, const NavBox& b) { return std::max({b.x0 - x, 0.f, x - b.x1}); }

}  // namespace

HeroMotion HeroMotion::of(const Player& hero, float dt) {
  HeroMotion m;
  m.dt = dt;
  m.jump_velocity = hero.inital_jump_velocity;
  m.half_gravity = 0.5f * hero.gravity;
  m.grounded_gravity = hero.grounded_gravity;
  float tanker = GI::config.upgrade_tanker_friction_amount * static_cast<float>(hero.run_upgrades[TANKER]);
  m.acceleration = Player::kNormalAcceleration;
  m.ice_acceleration = Player::kIceAcceleration;
  m.friction = Player::kBaseFriction + tanker;
  m.ice_friction = Player::kIceFriction + tanker;
  m.extra_jumps = hero.extra_jumps();
  if (const engine::CharacterController* c = hero.character_controller) {
    m.radius = c->radius();
    m.height = c->height();
  }
  return m;
}

bool HeroState::is_open(int platform) const {
  for (int p : open)
    if (p == platform) return true;
  return false;
}

void HeroState::open_platform(int platform, bool drop) {
  if (platform < 0 || is_open(platform)) return;
  for (int i = 0; i < kOpen; ++i)
    if (open[i] < 0) {
      open[i] = platform;
      dropping[i] = drop;
      return;
    }
}

NavRoom NavRoom::from_colliders(const HeroMotion& motion) {
  std::vector<NavBox> solids, platforms;
  engine::PhysicsWorld& world = engine::Physics::world();
  std::vector<engine::Collider*> colliders(engine::Collider::all().begin(), engine::Collider::all().end());
  std::sort(colliders.begin(), colliders.end(),
            [](const engine::Collider* a, const engine::Collider* b) { return a->registration() < b->registration(); });
  for (engine::Collider* c : colliders) {
    if (!c || c->is_trigger() || !world.enabled(c->id())) continue;
    int layer = world.layer(c->id());
    if (layer != engine::kLayerGround && layer != engine::kLayerPlatform) continue;
    engine::Rect r = c->bounds();
    NavBox box{r.min.x, r.min.y, r.max.x, r.max.y};
    box.ice = world.has_tag(c->id(), "IceGround") || world.has_tag(c->id(), "IcePlatform");
    (layer == engine::kLayerGround ? solids : platforms).push_back(box);
  }
  return from_boxes(std::move(solids), std::move(platforms), motion);
}

NavRoom NavRoom::from_boxes(std::vector<NavBox> solids, std::vector<NavBox> platforms, const HeroMotion& motion) {
  NavRoom room;
  room.solids = std::move(solids);
  room.platforms = std::move(platforms);
  room.lowest = 0;
  for (const NavBox& b : room.solids) room.lowest = std::min(room.lowest, b.y0);
  room.build_stands(motion);
  return room;
}

void NavRoom::build_stands(const HeroMotion& m) {
  struct Top {
    float y, x0, x1;
    int platform;
    bool ice;
  };
  std::vector<Top> tops;
  for (const NavBox& b : solids) tops.push_back({b.y1, b.x0, b.x1, -1, b.ice});
  for (size_t i = 0; i < platforms.size(); ++i)
    tops.push_back({platforms[i].y1, platforms[i].x0, platforms[i].x1, static_cast<int>(i), platforms[i].ice});
  std::vector<NavStand> raw;
  for (const Top& top : tops) {
    engine::Intervals spans{{top.x0, top.x1}};
    auto cut = [&](engine::Intervals& from, const NavBox& b) {
      if (b.y1 > top.y + 0.01f && b.y0 < top.y + m.height)
        engine::subtract_interval(from, b.x0 - m.radius, b.x1 + m.radius);
    };
    for (const NavBox& b : solids) cut(spans, b);
    engine::Intervals open = spans;
    for (size_t i = 0; i < platforms.size(); ++i)
      if (static_cast<int>(i) != top.platform) cut(open, platforms[i]);
    for (auto [s0, s1] : open)
      if (s1 - s0 >= 0.05f) raw.push_back({top.y, s0, s1, top.platform, top.ice, false});
    // What the platforms took is cramped room.
    engine::Intervals cramped = spans;
    for (auto [s0, s1] : open) engine::subtract_interval(cramped, s0, s1);
    for (auto [s0, s1] : cramped)
      if (s1 - s0 >= 0.05f) raw.push_back({top.y, s0, s1, top.platform, top.ice, true});
  }
  // Stretches at one height that touch are one walk.
  std::sort(raw.begin(), raw.end(),
            [](const NavStand& a, const NavStand& b) { return a.y != b.y ? a.y < b.y : a.x0 < b.x0; });
  stands.clear();
  for (const NavStand& s : raw) {
    if (!stands.empty()) {
      NavStand& last = stands.back();
      if (std::fabs(last.y - s.y) < 0.02f && s.x0 <= last.x1 + 0.02f && last.cramped == s.cramped) {
        last.x1 = std::max(last.x1, s.x1);
        if (last.platform != s.platform) last.platform = last.platform >= 0 && s.platform >= 0 ? last.platform : -1;
        continue;
      }
    }
    stands.push_back(s);
  }
}

int NavRoom::stand_at(float x, float y, float below, float above, float slack) const {
  int best = -1;
  for (size_t i = 0; i < stands.size(); ++i) {
    const NavStand& s = stands[i];
    if (y - s.y > below || s.y - y > above || x < s.x0 - slack || x > s.x1 + slack) continue;
    if (best < 0 || s.y > stands[static_cast<size_t>(best)].y) best = static_cast<int>(i);
  }
  return best;
}

namespace {
// Whether the capsule comes nearer `b` than `reach`. A box a whole reach away along one axis is
// left before the square root: sqrt(dx * dx + dy * dy) is never below dx in floats either.
bool capsule_within(float x, float y, const HeroMotion& m, const NavBox& b, float reach) {
  if (b.x0 - x >= reach || x - b.x1 >= reach) return false;
  if (b.y0 - (y + m.height - m.radius) >= reach || (y + m.radius) - b.y1 >= reach) return false;
  return capsule_box_distance(x, y, m, b) < reach;
}
}  // namespace

bool NavRoom::capsule_hits(float x, float y, const HeroMotion& m, const HeroState* s) const {
  float reach = m.radius - kSkin;
  for (const NavBox& b : solids)
    if (capsule_within(x, y, m, b, reach)) return true;
  if (!s) return false;
  for (size_t i = 0; i < platforms.size(); ++i)
    if (!s->is_open(static_cast<int>(i)) && capsule_within(x, y, m, platforms[i], reach)) return true;
  return false;
}

int NavRoom::ray_platform(float x, float y, bool up, float length) const {
  int best = -1;
  float best_d = length;
  for (size_t i = 0; i < platforms.size(); ++i) {
    const NavBox& p = platforms[i];
    if (x < p.x0 || x > p.x1) continue;
    if (y > p.y0 && y < p.y1) continue;  // the ray starts inside it
    float d = up ? p.y0 - y : y - p.y1;
    if (d < 0 || d > best_d) continue;
    best_d = d;
    best = static_cast<int>(i);
  }
  return best;
}

namespace {

// The platform rays of the hero's platform_fall: three rays (up from the feet, or down from a unit
// above them), then two rays down from the feet ±0.6 when rising or dropping.
void platform_rays(const NavRoom& room, const HeroMotion& m, HeroState& s, bool upper) {
  float base = upper ? s.y : s.y + 1;
  for (float dx : {0.f, 0.5f, -0.5f}) {
    int hit = room.ray_platform(s.x + dx, base, upper, 1.25f * m.height);
    if (hit >= 0) {
      s.open_platform(hit, !upper);
      break;
    }
  }
  if (upper && s.vy <= 0) return;
  for (float dx : {0.6f, -0.6f}) {
    int hit = room.ray_platform(s.x + dx, s.y, false, m.height);
    if (hit >= 0) {
      s.open_platform(hit, !upper);
      break;
    }
  }
}

// A passed platform turns solid once the hero is clear of it, or, unless dropped through, when
// the hero comes down with its feet on or over the top.
void close_platforms(const NavRoom& room, const HeroMotion& m, HeroState& s) {
  for (int i = 0; i < HeroState::kOpen; ++i) {
    if (s.open[i] < 0) continue;
    const NavBox& p = room.platforms[static_cast<size_t>(s.open[i])];
    bool above = s.y - 0.1f > p.y1;
    bool below = s.y + m.height + 0.1f < p.y0;
    bool landing = !s.dropping[i] && s.vy <= 0 && s.y >= p.y1;
    if (above || below || landing) {
      s.open[i] = -1;
      s.dropping[i] = false;
    }
  }
}

void move_horizontal(const NavRoom& room, const HeroMotion& m, HeroState& s, float px) {
  if (px == 0) return;
  if (!room.capsule_hits(s.x + px, s.y, m, &s)) {
    s.x += px;
    return;
  }
  // Slide up to the contact.
  float lo = 0, hi = 1;
  for (int i = 0; i < 5; ++i) {
    float mid = 0.5f * (lo + hi);
    (room.capsule_hits(s.x + px * mid, s.y, m, &s) ? hi : lo) = mid;
  }
  s.x += px * lo;
}

// Moving up: a solid overhead ends the rise when it lies over the hero's centre (the hero's own
// ceiling test); a corner clipped off-centre is reported as untrusted.
void move_up(const NavRoom& room, const HeroMotion& m, HeroState& s, float py, StepResult& r) {
  float ny = s.y + py;
  if (!room.capsule_hits(s.x, ny, m)) {
    s.y = ny;
    return;
  }
  float lo = 0, hi = 1;
  for (int i = 0; i < 5; ++i) {
    float mid = 0.5f * (lo + hi);
    (room.capsule_hits(s.x, s.y + py * mid, m) ? hi : lo) = mid;
  }
  s.y += py * lo;
  bool over_centre = false;
  for (const NavBox& b : room.solids)
    if (s.x >= b.x0 && s.x <= b.x1 && b.y0 >= s.y + m.height - 0.05f && b.y0 <= s.y + m.height + 0.25f)
      over_centre = true;
  if (over_centre)
    s.vy = 0;
  else
    r.corner = true;
}

// Moving down: lands on the highest top crossed (solid, or a platform not open) that the feet
// are over; a top only under the capsule's rim is a corner the hero would slide off.
void move_down(const NavRoom& room, const HeroMotion& m, HeroState& s, float py, bool was_airborne, StepResult& r) {
  float ny = s.y + py;
  const NavBox* best = nullptr;
  // The hero's ground probe reaches a little below the feet, and a hero that finds ground there
  // settles onto it.
  auto consider = [&](const NavBox& b) {
    if (b.y1 > s.y + 0.001f || b.y1 < ny - kProbeDepth) return;
    if (edge_distance(s.x, b) >= m.radius) return;
    if (!best || b.y1 > best->y1) best = &b;
  };
  for (const NavBox& b : room.solids) consider(b);
  for (size_t i = 0; i < room.platforms.size(); ++i)
    if (!s.is_open(static_cast<int>(i))) consider(room.platforms[i]);
  s.grounded = false;
  if (!best) {
    s.y = ny;
    return;
  }
  if (edge_distance(s.x, *best) <= kFootReach) {
    if (best->y1 < ny - 0.001f && s.vy >= m.grounded_gravity) {
      s.y = ny;  // only a falling hero settles
      return;
    }
    s.y = best->y1;
    s.grounded = true;
    s.on_ice = best->ice;
    return;
  }
  if (was_airborne) r.corner = true;
  // Off the corner, beside the block.
  s.x = s.x < best->x0 ? best->x0 - m.radius - kSkin : best->x1 + m.radius + kSkin;
  s.y = ny;
}

bool jump_allowed(const HeroMotion& m, const HeroState& s) { return s.jumps_used <= m.extra_jumps; }

void jump(const HeroMotion& m, HeroState& s) {
  s.vy = m.jump_velocity;
  s.jumps_used += 1;
  s.buffer = 0;
}

}  // namespace

StepResult step_hero(const NavRoom& room, const HeroMotion& m, HeroState& s, TickInput in, bool was_jump) {
  StepResult r;
  bool was_airborne = !s.grounded;
  bool jumped = false;
  // The keyboard controller: drop, move, jump press, jump release.
  if (in.drop) platform_rays(room, m, s, false);
  bool pressed = in.jump && !was_jump;
  if (pressed) {
    s.buffer = 0.2f;
    if (jump_allowed(m, s)) {
      jump(m, s);
      jumped = true;
    }
  } else {
    s.buffer -= m.dt;
  }
  if (!in.jump && was_jump && s.vy > 0) s.vy /= 3;

  // The hero's tick.
  close_platforms(room, m, s);
  bool ice = s.on_ice;
  float a = ice ? m.ice_acceleration : m.acceleration;
  float f = ice ? m.ice_friction : m.friction;
  float ax = a * static_cast<float>(in.dir) - f * s.vx;
  s.vx += m.dt * ax;
  float px = m.dt * s.vx + 0.5f * m.dt * m.dt * ax;
  float py = m.dt * s.vy;
  if (py > 0) platform_rays(room, m, s, true);
  move_horizontal(room, m, s, px);
  if (py > 0) {
    move_up(room, m, s, py, r);
    s.grounded = false;
  } else {
    move_down(room, m, s, py, was_airborne, r);
  }
  if (s.grounded) {
    s.jumps_used = 0;
  } else {
    platform_rays(room, m, s, true);
  }
  if (s.buffer > 0 && jump_allowed(m, s)) {
    jump(m, s);
    jumped = true;
  }
  if (!s.grounded)
    s.vy += m.half_gravity * m.dt;
  else if (!jumped)
    s.vy = m.grounded_gravity;
  if (jumped) s.grounded = false;
  r.landed = was_airborne && s.grounded;
  r.out_of_room = s.y < room.lowest - 2;
  return r;
}

}  // namespace vorlash
