// BURROWER: it sinks out of sight every `time_between_burrower` seconds and, after
// `time_in_burrower`, comes up on the ground under the hero; with no ground there it waits below.
#include <algorithm>

#include "enemies/behavior_probes.hpp"
#include "enemies/enemy.hpp"
#include "game/gi.hpp"
#include "game/hero.hpp"

namespace vorlash {
namespace {

constexpr float kSearchDepth = 100;

// How far the picture sinks: the height of the body's middle above its position.
float burrow_depth(const Enemy& e) {
  if (!e.m_collider) return 0.5f;
  return std::max(e.m_collider->center().y, e.m_collider->height() * 0.5f);
}

void shift_picture(Enemy& e, float dy) {
  if (!e.gfx) return;
  engine::Vec3 p = e.gfx->local_position();
  e.gfx->set_local_position({p.x, p.y + dy, p.z});
}

// Puts the enemy on the ground under the hero; false when there is none.
bool surface_under_hero(Enemy& e) {
  Hero* hero = GI::player.get();
  if (!hero) return false;
  // From a little above the feet, so the floor the hero stands on is found.
  auto ground = ground_below(hero->position() + engine::Vec3{0, 0.5f, 0}, kSearchDepth, kGroundMask | kPlatformMask);
  if (!ground) return false;
  // A walker's feet are at its position; a centred body is raised by half its height.
  float lift = e.m_collider && e.m_collider->center().y <= 0 ? e.m_collider->height() * 0.5f : 0;
  e.transform().set_position({ground->x, ground->y + lift, e.transform().position().z});
  if (e.m_collider) e.m_collider->sync_pose();
  e.dp.y = 0;
  return true;
}

}  // namespace

void Enemy::handle_burrower_behavior() {
  if (!in_burrower && counter_burrower <= 0) {
    counter_burrower = time_between_burrower;
    shift_picture(*this, -burrow_depth(*this));
    in_burrower = true;
    counter_in_burrower = time_in_burrower;
  } else {
    counter_burrower -= dt;
  }
  if (in_burrower && counter_in_burrower <= 0) {
    if (!surface_under_hero(*this)) return;  // tried again next frame
    shift_picture(*this, burrow_depth(*this));
    in_burrower = false;
    counter_burrower = time_between_burrower;
  } else {
    counter_in_burrower -= dt;
  }
}

}  // namespace vorlash
