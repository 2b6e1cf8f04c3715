// UP_DOWN_PLATFORM: now and then it jumps up through the platform above it or drops through the
// one under it, passing through that platform alone until it is clear of it on the far side.
#include <algorithm>
#include <cmath>

#include "enemies/behavior_probes.hpp"
#include "enemies/enemy.hpp"
#include "engine/physics/components/physics.hpp"
#include "game/active_level.hpp"
#include "game/gi.hpp"

namespace vorlash {
namespace {

using engine::Vec3;

constexpr float kReach = 25;
constexpr float kCrossSpeed = 10;
constexpr int kMaxSkipped = 4;

engine::Rect body_bounds(const Enemy& e) {
  if (e.m_collider) return e.m_collider->bounds();
  Vec3 p = e.transform().position();
  return {{p.x, p.y}, {p.x, p.y}};
}

// A platform the enemy could stand on: solid for it and of some thickness.
bool usable(const Enemy& e, const engine::Collider& c) {
  if (c.is_trigger() || !c.enabled() || c.bounds().size().y <= 0) return false;
  return !e.m_collider || !engine::Physics::world().is_collision_ignored(e.m_collider->id(), c.id());
}

// How far up or down the room reaches from `from`; without an extent the fixed reach.
float room_reach(float from_y, float sign) {
  const std::optional<engine::Rect>& room = GI::level.extent;
  if (!room) return kReach;
  float to_edge = sign > 0 ? room->max.y - from_y : from_y - room->min.y;
  return std::clamp(to_edge, 0.f, kReach);
}

// The nearest usable platform along `sign` (+1 up, -1 down) from `from` within the room, skipping
// the rest.
engine::Collider* platform_along(const Enemy& e, Vec3 from, float sign) {
  Vec3 dir = e.transform().up() * sign;
  float left = room_reach(from.y, sign);
  for (int i = 0; i < kMaxSkipped && left > 0; ++i) {
    auto hit = engine::Physics::raycast(from, dir, left, kPlatformMask);
    if (!hit || !hit->collider) return nullptr;
    if (usable(e, *hit->collider)) return hit->collider;
    // Go on from its far side.
    engine::Rect b = hit->collider->bounds();
    float beyond = (sign > 0 ? b.max.y - from.y : from.y - b.min.y) + 0.01f;
    from = from + dir * beyond;
    left -= beyond;
  }
  return nullptr;
}

// How high the upward push lifts its feet under the walk's gravity.
float jump_reach(const Enemy& e) {
  float fall = 0.5f * std::fabs(e.gravity) * e.fall_multiplier;
  return fall > 0 ? kCrossSpeed * kCrossSpeed / (2 * fall) : kReach;
}

void start_crossing(Enemy& e, engine::Collider& platform, bool upward) {
  e.dp.y = upward ? kCrossSpeed : -kCrossSpeed;
  e.check_upper = upward;
  e.current_platform = &platform;
  if (e.m_collider) engine::Physics::ignore_collision(e.m_collider, &platform, true);
}

void end_crossing(Enemy& e) {
  if (engine::Collider* platform = e.current_platform.get(); platform && e.m_collider)
    engine::Physics::ignore_collision(e.m_collider, platform, false);
  e.current_platform = nullptr;
  e.counter_switch_platform = e.time_between_switch_platform;
}

// The platform over its middle, else over its leading shoulder: a body too tall to walk under a
// platform stops with the platform's end above its shoulder.
engine::Collider* platform_above(const Enemy& e) {
  Vec3 from = e.body_centre();
  if (engine::Collider* above = platform_along(e, from, 1)) return above;
  float shoulder = e.m_collider ? e.m_collider->radius() * 0.9f : 0;
  if (shoulder <= 0) return nullptr;
  return platform_along(e, from + e.transform().right() * (shoulder * static_cast<float>(e.is_right)), 1);
}

}  // namespace

void Enemy::check_the_platforms() {
  if (can_up_platforms)
    if (engine::Collider* above = platform_above(*this);
        above && above->bounds().max.y - body_bounds(*this).min.y < jump_reach(*this)) {
      start_crossing(*this, *above, true);
      return;
    }
  if (can_down_platforms)
    if (engine::Collider* below = platform_along(*this, body_centre(), -1)) start_crossing(*this, *below, false);
}

void Enemy::handle_up_down_platform_behavior() {
  if (counter_switch_platform <= 0 && !current_platform) {
    check_the_platforms();
    return;
  }
  counter_switch_platform -= dt;
  engine::Collider* platform = current_platform.get();
  if (!platform) return;
  engine::Rect me = body_bounds(*this), it = platform->bounds();
  bool cleared = check_upper ? me.min.y > it.max.y : me.max.y < it.min.y;
  // A jump that fell short is over as well: it is falling back, wholly below the platform.
  bool fell_short = check_upper && dp.y <= 0 && me.max.y < it.min.y;
  // A drop onto ground too close under the platform to clear it.
  bool landed = !check_upper && me.max.y < it.max.y && is_grounded();
  if (cleared || fell_short || landed) end_crossing(*this);
}

}  // namespace vorlash
