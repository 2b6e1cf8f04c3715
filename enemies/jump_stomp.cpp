// JUMP_STOMP: when it sees its target along its facing, it leaps in a high arc onto the ground
// under it and hurts the hero within `radius_stomp` where it lands.
#include "enemies/behavior_probes.hpp"
#include "enemies/enemy.hpp"
#include "enemies/telegraph.hpp"
#include "game/gi.hpp"
#include "game/hero.hpp"

namespace vorlash {
namespace {

using engine::Vec3;

constexpr float kSightRange = 999;
constexpr float kArcHeight = 3;
constexpr float kLandingSearch = 50;

uint32_t floor_mask(const Enemy& e) { return kGroundMask | (e.ground_only ? 0u : kPlatformMask); }

// The ground under a point (the target may be in the air), or the point itself over a pit.
Vec3 ground_under(const Enemy& e, Vec3 p) {
  if (auto ground = ground_below(p + Vec3{0, 0.5f, 0}, kLandingSearch, floor_mask(e))) return *ground;
  return p;
}

void place(Enemy& e, Vec3 p) {
  e.transform().set_position(p);
  if (e.m_collider) e.m_collider->sync_pose();
}

void land(Enemy& e) {
  // On the ground actually there; with none below it falls from where it is.
  Vec3 at = e.transform().position();
  if (auto ground = ground_below(at + Vec3{0, 1, 0}, 2, floor_mask(e))) {
    float lift = e.m_collider && e.m_collider->center().y <= 0 ? e.m_collider->height() * 0.5f : 0;
    place(e, {ground->x, ground->y + lift, at.z});
  }
  e.in_jump = false;
  e.t = 0;
  e.counter_jump = e.time_between_jumps;
  e.dp.y = 0;
  e.explosion_damage_to_player(e.radius_stomp, e.damage_stomp, "");
  if (TelegraphMark* mark = e.telegraph()) mark->hide();
}

// How long the arc takes: a tenth of it at full speed, the rest at half.
float air_time(const Enemy& e) { return e.speed_jump > 0 ? 1.9f / e.speed_jump : 0; }

}  // namespace

bool Enemy::can_jump_and_stomp() {
  switch (look_ahead(*this, kSightRange, kPlatformMask | kPlayerMask | kGroundMask)) {
    case Sighted::Player: target_transform = &GI::player->object(); return true;
    case Sighted::Decoy: target_transform = standing_decoy(); return true;
    case Sighted::Nothing: return false;
  }
  return false;
}

void Enemy::handle_jump_stomp_behavior() {
  if (counter_jump > 0 || in_jump) {
    counter_jump -= dt;
  } else if (can_jump_and_stomp()) {
    engine::Object* aim = target_transform.get();
    if (!aim) return;
    in_jump = true;
    t = 0;
    target = ground_under(*this, aim->transform().position());
    start_pos = transform().position();
    median_point = target + Vec3{0, kArcHeight, 0};
    if (TelegraphMark* mark = telegraph()) mark->show(target, radius_stomp, air_time(*this));
  }
  if (!in_jump) return;
  t += dt * speed_jump * (t < 0.1f ? 1.f : 0.5f);
  // A step past the end of the arc would land far off the curve: it ends on the landing point.
  Vec3 p = t >= 1 ? target
                  : engine::lerp(engine::lerp(start_pos, median_point, t), engine::lerp(median_point, target, t), t);
  place(*this, p);
  Vec3 left = p - target;
  if (left.x * left.x + left.y * left.y <= 1 || t >= 1) land(*this);
}

}  // namespace vorlash
