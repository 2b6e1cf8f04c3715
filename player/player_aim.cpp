// Targeting and the fire timer: the nearest enemy in sight, kept with a little hysteresis, the
// aim pose and line, and one volley each time the timer reaches the fire interval.
#include <cmath>

#include "combat/flamethrower.hpp"
#include "combat/sight.hpp"
#include "combat/weapon.hpp"
#include "game/active_level.hpp"
#include "player/aim_line.hpp"
#include "player/player.hpp"
#include "player/unit_animator.hpp"

namespace vorlash {
namespace {

using engine::Vec3;

Vec3 flat(Vec3 v) { return {v.x, v.y, 0}; }

}  // namespace

Unit* Player::get_nearby_object(Vec3 base_pos) const { return nearest_visible_enemy(base_pos); }

// With no enemy in sight, the target and the pose stay as they were.
void Player::set_target() {
  if (Unit* c = get_nearby_object(transform().position())) set_target(*c);
}

void Player::set_target(Unit& candidate) {
  Vec3 rig = transform().parent() ? transform().parent()->position() : Vec3{};
  const Vec3 origin = rig + Vec3{0, 0.5f, 0} + transform().position();
  Unit* current = target_transform.get();
  if (current && !current->is_alive()) current = nullptr;
  // Distances are compared by their difference, so near-equal enemies don't make the aim flicker.
  // With a margin of 2 and the current enemy 7 away, a candidate at 5.5 is passed over and one at
  // 4.5 takes the aim.
  if (!current || std::fabs((candidate.position() - origin).length() - (current->position() - origin).length()) >
                      distance_aim_ignored) {
    target_transform = &candidate;
    current = &candidate;
  }
  const Vec3 at = current->position();
  Vec3 aim = flat(at - origin).normalized();
  // An enemy exactly at the origin gives no direction, so the last aim stands.
  if (aim.sqr_length() > 0) target = aim;
  // The angle is elevation only, the same to either side; left or right comes from the figure's z
  // scale.
  if (unit_animator) unit_animator->set_float("aim", std::atan2(target.y, std::fabs(target.x)) * engine::kRadToDeg);
  // Must come before the muzzle() calls below, which read the facing from this scale.
  if (player_gfx) player_gfx->set_local_scale(transform().position().x < at.x ? Vec3{1, 1, 1} : Vec3{1, 1, -1});
  if (flamethrower) {
    if (has(FLAMETHROWER))
      flamethrower->aim(muzzle(), flat(at - muzzle()));
    else
      flamethrower->switch_off();
  }
  if (line_renderer) line_renderer->set_points(muzzle(), at + Vec3{0, 0.5f, 0}, true);
}

// Only the display is reset: target and target_transform survive, so an enemy seen again is still
// weighed against the old one.
void Player::reset_aim() {
  if (flamethrower) flamethrower->switch_off();
  if (unit_animator) unit_animator->set_float("aim", 0);
  float facing = player_gfx && player_gfx->local_scale().z < 0 ? -1.f : 1.f;
  Vec3 ahead = transform().position() + Vec3{10 * facing, 0.5f, 0};
  if (line_renderer) line_renderer->set_points(muzzle(), ahead, false);
}

Vec3 Player::muzzle() const {
  float facing = player_gfx && player_gfx->local_scale().z < 0 ? -1.f : 1.f;
  Vec3 s = transform().lossy_scale();
  engine::Vec2 arm{pipe_pos.x - kShoulder.x, pipe_pos.y - kShoulder.y};
  if (aiming_) {
    // The aim pose: the arm turned by the aim angle, mirrored with the facing.
    float a = std::atan2(target.y, std::fabs(target.x));
    // A level arm of (0.54, 0) aimed straight up becomes (0, 0.54), which puts the muzzle 1.39
    // above the feet at scale 1.
    arm = {arm.x * std::cos(a) - arm.y * std::sin(a), arm.x * std::sin(a) + arm.y * std::cos(a)};
  }
  engine::Vec2 local{kShoulder.x + arm.x, kShoulder.y + arm.y};
  return transform().position() + Vec3{local.x * facing * std::fabs(s.x), local.y * std::fabs(s.y), 0};
}

Shooter Player::shooter_values() const {
  Shooter s;
  s.run_upgrades = run_upgrades;
  s.stand_still_time = stand_still_time;
  s.health = health;
  s.max_health = max_health();
  s.rooms_cleared_without_taking_damage = rooms_cleared_without_taking_damage;
  s.killing_spree_count = killing_spree_count;
  s.no_damage = no_damage;
  s.position = transform().position();
  return s;
}

float Player::attack_speed() const { return fire_interval(shooter_values()); }

void Player::fire_step(float dt) {
  if (weapon) weapon->shooter = shooter_values();
  Unit* seen = nullptr;
  if (!condition_active(STUNNER) && !condition_active(FROZEN)) seen = get_nearby_object(transform().position());
  // Set before the aim is posed or reset, since muzzle() turns the arm only while this is true.
  aiming_ = seen != nullptr;
  if (!seen) {
    reset_aim();
    return;
  }
  set_target(*seen);
  // The timer stands still without a target and keeps what it had gathered.
  fire_t += dt;
  float interval = weapon ? fire_interval(weapon->shooter) : attack_speed();
  if (interval <= fire_t) {
    // The remainder carries over, so the rate doesn't depend on tick length: 0.52 against an
    // interval of 0.5 leaves 0.02. One tick fires at most one volley.
    fire_t -= interval;
    fire_volley();
  }
}

void Player::fire_volley() {
  lay_out_volley(shoots, target, weapon ? weapon->shooter : shooter_values());
  shots_count += 1;
  if (unit_animator) unit_animator->set_trigger("shoot");
  Unit* aimed = target_transform.get();
  // The weak reference may be empty; the shot then goes to a point 6 units along the aim.
  Vec3 aim_at = aimed ? aimed->position() : muzzle() + target * 6;
  if (weapon) weapon->shoot(shoots, shots_count, muzzle(), aim_at);
}

}  // namespace vorlash
