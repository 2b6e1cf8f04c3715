// BURROWER: it sinks out of sight every `time_between_burrower` seconds and, after
// `time_in_burrower`, comes up on the ground under the hero; with no ground there it waits below.
// The spot is fixed and marked a moment before it comes up.
#include <algorithm>
#include <optional>

#include "enemies/behavior_probes.hpp"
#include "enemies/enemy.hpp"
#include "enemies/telegraph.hpp"
#include "game/gi.hpp"
#include "game/hero.hpp"

namespace vorlash {
namespace {

constexpr float kSearchDepth = 100;
constexpr float kWarning = 0.75f;  // seconds the spot is shown before it comes up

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

// The ground under the hero, or nothing over a pit.
std::optional<engine::Vec3> ground_under_hero() {
  Hero* hero = GI::player.get();
  if (!hero) return std::nullopt;
  // From a little above the feet, so the floor the hero stands on is found.
  return ground_below(hero->position() + engine::Vec3{0, 0.5f, 0}, kSearchDepth, kGroundMask | kPlatformMask);
}

void surface_at(Enemy& e, engine::Vec3 ground) {
  // A walker's feet are at its position; a centred body is raised by half its height.
  float lift = e.m_collider && e.m_collider->center().y <= 0 ? e.m_collider->height() * 0.5f : 0;
  e.transform().set_position({ground.x, ground.y + lift, e.transform().position().z});
  if (e.m_collider) e.m_collider->sync_pose();
  e.dp.y = 0;
  shift_picture(e, burrow_depth(e));
  e.in_burrower = false;
  e.counter_burrower = e.time_between_burrower;
  e.burrow_exit_chosen = false;
}

}  // namespace

void Enemy::handle_burrower_behavior() {
  if (!burrow_waited) {
    burrow_waited = true;
    counter_burrower = time_between_burrower;
  }
  if (!in_burrower && counter_burrower <= 0) {
    counter_burrower = time_between_burrower;
    shift_picture(*this, -burrow_depth(*this));
    in_burrower = true;
    counter_in_burrower = time_in_burrower;
  } else {
    counter_burrower -= dt;
  }
  if (!in_burrower) return;
  // The spot under the hero is marked a moment ahead, and it comes up there: the hero can step off.
  if (!burrow_exit_chosen && counter_in_burrower <= kWarning)
    if (auto ground = ground_under_hero()) {
      burrow_exit_chosen = true;
      burrow_exit = *ground;
      burrow_surface_count = std::min(0.f, counter_in_burrower - kWarning);
      if (TelegraphMark* mark = telegraph())
        mark->show(burrow_exit, (m_collider ? m_collider->radius() : 0.5f) + 0.3f,
                   counter_in_burrower - burrow_surface_count);
    }
  if (burrow_exit_chosen && counter_in_burrower <= burrow_surface_count)
    surface_at(*this, burrow_exit);
  else
    counter_in_burrower -= dt;
}

}  // namespace vorlash
