/*
 * Turns the room's flying bullets and living enemies into a list of movers, and tests whether a
 * mover touches the hero at a coming time. Each look builds the list anew and gets speeds by
 * comparing places with those noted in the look before, so `dt` must be the time between the two.
 * begin_room drops the old places.
 */
#include "bot/threat_watch.hpp"

#include <algorithm>
#include <cmath>

#include "enemies/bullet_enemy.hpp"
#include "enemies/enemy.hpp"
#include "engine/scene/world.hpp"
#include "game/active_level.hpp"
#include "game/gi.hpp"

namespace vorlash {

using engine::Vec2;

// The curve is a quadratic Bezier, made of two blends and a blend between them. With u 0.5 and
// rate 1, a look 0.25 s ahead reads it at 0.75. Nothing holds k to 1, so past its end the curve
// runs on.
Vec2 Mover::at_time(float t) const {
  if (!curve) return {at.x + v.x * t, at.y + v.y * t};
  float k = u + rate * t;
  auto lerp = [k](Vec2 a, Vec2 b) { return Vec2{a.x + (b.x - a.x) * k, a.y + (b.y - a.y) * k}; };
  return lerp(lerp(p0, p1), lerp(p1, p2));
}

bool touches(const Mover& m, float t, Vec2 feet, const HeroShape& shape) {
  Vec2 p = m.at_time(t);
  if (m.body) {
    float dx = p.x - feet.x, dy = p.y - feet.y;
    return dx * dx + dy * dy <= m.radius * m.radius;
  }
  // Distance from the shot's centre to the nearest point of the box, 0 within its span. With
  // half_width 0.35 and feet at x 0, a shot at x 0.6 is 0.25 away.
  float dx = std::max({feet.x - shape.half_width - p.x, 0.f, p.x - feet.x - shape.half_width});
  float dy = std::max({feet.y - p.y, 0.f, p.y - feet.y - shape.height});
  float r = m.radius + shape.margin;
  return dx * dx + dy * dy <= r * r;
}

ThreatWatch::ThreatWatch() {
  last_.reserve(kThingsReserved);
  now_.reserve(kThingsReserved);
  movers_.reserve(kThingsReserved);
}

void ThreatWatch::begin_room() {
  last_.clear();
  now_.clear();
  movers_.clear();
}

Vec2 ThreatWatch::motion_of(engine::ObjectId what, Vec2 at, float dt) {
  // Noted even when no motion can be told, so that the next look has a place to measure from.
  now_.push_back({what, at});
  if (dt <= 0) return {};
  // Each thing is in last_ at most once, and mostly just after the one found before it.
  const size_t n = last_.size();
  // next_ may equal n after a match on the last entry; the remainder wraps it to 0. An empty last_
  // never gets as far as the division.
  for (size_t k = 0; k < n; ++k) {
    const size_t i = (next_ + k) % n;
    if (last_[i].what != what) continue;
    next_ = i + 1;
    return {(at.x - last_[i].at.x) / dt, (at.y - last_[i].at.y) / dt};
  }
  return {};
}

void ThreatWatch::look(float dt) {
  now_.clear();
  movers_.clear();
  next_ = 0;
  engine::World::current().for_each_component<BulletEnemy>([&](BulletEnemy& b) {
    if (b.in_pool) return;
    engine::Vec3 p = b.transform().position();
    Vec2 at{p.x, p.y};
    Mover m{.at = at, .v = motion_of(b.object().id(), at, dt), .radius = BulletEnemy::kHitRadius};
    // A shot that bursts on the ground hurts all about where it lands.
    if (b.profile.damage_in_area) m.radius = std::max(m.radius, b.profile.area_damage);
    // A mover on a curve still carries its measured v, but at_time then reads only the curve.
    if (b.profile.falling && b.angular_speed <= 0) {
      m.curve = true;
      m.p0 = {b.start_pos.x, b.start_pos.y};
      m.p1 = {b.median_point.x, b.median_point.y};
      m.p2 = {b.target.x, b.target.y};
      m.u = b.t;
      m.rate = b.speed_multiplier * b.profile.bullet_speed;
    }
    movers_.push_back(m);
  });
  for (const auto& ref : GI::level.enemys) {
    auto* e = engine::component_cast<Enemy>(ref.get());
    if (!e || !e->is_alive()) continue;
    engine::Vec3 p = e->position();
    Vec2 at{p.x, p.y};
    // A little beyond the touching distance, for the turn of speed the straight look misses.
    float reach = std::sqrt(std::max(e->distance_to_collision, 0.f)) + 0.2f;
    movers_.push_back({.at = at, .v = motion_of(e->object().id(), at, dt), .radius = reach, .body = true});
  }
  // This look becomes the last one. Swapping keeps the storage of both lists for reuse.
  std::swap(last_, now_);
}

}  // namespace vorlash
