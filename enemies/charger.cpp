// CHARGER: cool-down, then a wind-up aimed at where the hero stood when it began, then a dash.
// A walker must see the hero along its facing; a flyer only needs it in range, walls or not.
#include <cmath>

#include "enemies/behavior_probes.hpp"
#include "enemies/enemy.hpp"
#include "game/gi.hpp"
#include "game/hero.hpp"

namespace vorlash {
namespace {

using engine::Vec3;

constexpr float kFlyerDash = 23.1415f;
constexpr float kWalkerDash = 93.1415f;
constexpr float kWalkerOvershoot = 2.5f;
// Nothing else damps a flyer's impulse, so its dash fades here (per second).
constexpr float kFlyerDashDamping = 3;

// A flyer's own movement does not read `dp`: the dash is carried here until it fades.
void carry_flyer_dash(Enemy& e) {
  if (!e.is_flying || e.type_movement == Movement_Type::ZERO_G) return;
  if (e.dp.x * e.dp.x + e.dp.y * e.dp.y < 1e-4f) return;
  Vec3 step{e.dp.x * e.dt, e.dp.y * e.dt, 0};
  if (e.m_collider)
    e.m_collider->move(step);
  else
    e.transform().set_position(e.transform().position() + step);
  e.dp = e.dp * std::exp(-kFlyerDashDamping * e.dt);
}

void release_dash(Enemy& e) {
  Vec3 at = e.transform().position();
  if (e.is_flying) {
    Vec3 to = e.target_pos_charger - at;
    to.z = 0;
    Vec3 unit = to.sqr_length() > 1e-8f ? to.normalized() : Vec3{static_cast<float>(e.is_right), 0, 0};
    e.dp = engine::Vec2{unit.x, unit.y} * kFlyerDash;
  } else {
    e.dp.x += e.target_pos_charger.x > at.x ? kWalkerDash : -kWalkerDash;
  }
  e.in_charge = false;
  if (e.m_material && e.t_blink <= 0) e.m_material->tint = e.rest_tint();
  e.between_charger_count = e.time_between_charger;
}

}  // namespace

bool Enemy::can_charge() {
  Hero* hero = GI::player.get();
  if (!hero || hero->sneaky_counter > 0) return false;
  if (is_flying) {
    engine::Object* aim = choose_target();
    if (!aim) return false;
    Vec3 d = aim->transform().position() - transform().position();
    return d.x * d.x + d.y * d.y <= distance_charger * distance_charger;
  }
  switch (look_ahead(*this, distance_charger, kPlayerMask | kGroundMask)) {
    case Sighted::Player: target_transform = &hero->object(); return true;
    case Sighted::Decoy: target_transform = standing_decoy(); return true;
    case Sighted::Nothing: return false;
  }
  return false;
}

void Enemy::handle_charger_behavior() {
  carry_flyer_dash(*this);
  if (between_charger_count > 0) {
    between_charger_count -= dt;
    return;
  }
  if (!in_charge && can_charge()) {
    Hero* hero = GI::player.get();
    charger_count = time_to_charger;
    in_charge = true;
    // The hero, even when the decoy set it off: the dash goes where the hero stands now.
    target_transform = &hero->object();
    Vec3 at = transform().position(), aim = hero->position();
    if (!is_flying) {
      Vec3 to = aim - at;
      to.z = 0;
      if (to.sqr_length() > 1e-8f) aim = aim + to.normalized() * kWalkerOvershoot;
      aim.y = at.y;
    }
    target_pos_charger = aim;
    if (m_material) m_material->tint = rest_tint();  // the wind-up reads at a glance
  }
  if (charger_count < 0 && in_charge)
    release_dash(*this);
  else
    charger_count -= dt;
}

}  // namespace vorlash
