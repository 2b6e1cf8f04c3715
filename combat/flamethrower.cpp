/*
 * Burns the enemies inside a cone that aim() places and switches on. Each update clears the seen
 * marks in the inside_ table, tests the level's living enemies against the cone, hits those that
 * are new or due, and finally drops the entries left unmarked.
 */
#include "combat/flamethrower.hpp"

#include <cmath>

#include "combat/area_projectiles.hpp"
#include "combat/weapon.hpp"
#include "engine/core/time.hpp"
#include "game/active_level.hpp"
#include "game/gi.hpp"

namespace vorlash {

void Flamethrower::aim(engine::Vec3 muzzle, engine::Vec3 dir) {
  engine::Vec3 d{dir.x, dir.y, 0};
  d = d.normalized();
  // A zero direction keeps the last aim.
  if (d.sqr_length() > 0) direction = d;
  transform().set_position({muzzle.x, muzzle.y, 0});
  transform().set_rotation_z(std::atan2(direction.y, direction.x) * engine::kRadToDeg);
  if (!object().active_self()) object().set_active(true);
}

void Flamethrower::switch_off() {
  if (object().active_self()) object().set_active(false);
}

void Flamethrower::on_disable() {
  // Forgetting everyone here makes an enemy still in place count as newly entered when the cone
  // returns.
  for (Burning& b : inside_) b = {};
}

bool Flamethrower::contains(engine::Vec3 point) const {
  engine::Vec3 v = point - transform().position();
  v.z = 0;
  float d = v.length();
  if (d > range) return false;
  // At the muzzle itself there is no direction to divide out.
  if (d < 1e-4f) return true;
  // Compares cosines: at 22 degrees the limit is about 0.927, so a point 3 ahead and 1 aside
  // (0.949) is inside, and one 3 ahead and 1.5 aside (0.894) is not.
  return engine::dot(v / d, direction) >= std::cos(half_angle * engine::kDegToRad);
}

void Flamethrower::update() {
  if (!weapon) return;
  const float now = static_cast<float>(engine::Time::time());
  for (Burning& b : inside_) b.seen = false;
  for (const engine::Ref<Unit>& ref : GI::level.enemys) {
    Unit* u = ref.get();
    if (!u || !u->is_alive() || !contains(aim_point(*u))) continue;
    Burning* slot = nullptr;
    Burning* free_slot = nullptr;
    for (Burning& b : inside_) {
      if (b.unit.get() == u) slot = &b;
      // An entry whose unit is gone counts as free too.
      if (!free_slot && !b.unit.get()) free_slot = &b;
    }
    if (!slot) {
      if (!free_slot) continue;  // a crowd beyond the table waits for a place
      *free_slot = {u, now, true};
      // The entry hit has a fixed multiplier of 1; damage_multiplier applies to the later ticks.
      weapon->hit(*u, 1, DamageSource::Flame);
      continue;
    }
    slot->seen = true;
    if (now - slot->last_tick > time_between_ticks_damage) {
      slot->last_tick = now;
      weapon->hit(*u, damage_multiplier, DamageSource::Flame);
    }
  }
  // Leaving the cone frees the place, so coming back brings a new entry hit at once, whatever the
  // tick interval.
  for (Burning& b : inside_)
    if (!b.seen) b = {};
}

void Flamethrower::draw(engine::WorldPainter& p) {
  // Overlapping tongues along +x that flicker with time.
  const float t = static_cast<float>(engine::Time::time());
  const float spread = std::tan(half_angle * engine::kDegToRad);
  for (int i = 0; i < 3; ++i) {
    float k = 1 - 0.25f * static_cast<float>(i);
    float wobble = 0.1f * std::sin(t * 23 + static_cast<float>(i) * 2.1f);
    float len = range * k * (0.92f + 0.08f * std::sin(t * 31 + static_cast<float>(i)));
    float w = len * spread;
    engine::Color c = i == 0   ? engine::Color::rgb(230, 70, 20, 120)
                      : i == 1 ? engine::Color::rgb(255, 150, 30, 150)
                               : engine::Color::rgb(255, 235, 140, 190);
    p.polygon({{0, 0.05f}, {len * 0.7f, w + wobble}, {len, wobble * 0.5f}, {len * 0.7f, -w + wobble}, {0, -0.05f}}, c);
  }
}

}  // namespace vorlash
