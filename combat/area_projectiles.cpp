/*
 * Moves, draws and ends three pooled projectiles, a homing missile, a lobbed grenade and a
 * straight blast, and deals their damage through the weapon that fired them. init sets up a flight
 * and switches the object on, update carries it frame by frame, and a contact or a timer leads to
 * the weapon's release. While in_pool is set, the update, contact and draw methods do nothing, so
 * init has to clear it.
 */
#include "combat/area_projectiles.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "combat/sight.hpp"
#include "combat/weapon.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/components/physics.hpp"
#include "fx/audio.hpp"
#include "fx/visual_effects.hpp"
#include "game/active_level.hpp"
#include "game/config/player_config.hpp"
#include "game/gi.hpp"

namespace vorlash {
namespace {

using engine::Vec3;

Vec3 flat(Vec3 v) { return {v.x, v.y, 0}; }

// The tag is read from the collider's own object, but the Unit may sit on a parent. Dead enemies
// give null, so a body does not set off a missile or a grenade.
Unit* enemy_of(engine::Collider& other) {
  if (other.object().tag != "Enemy") return nullptr;
  Unit* u = other.object().get_component_in_parent<Unit>();
  return u && u->is_alive() ? u : nullptr;
}

// Every living enemy with a collider within `radius` of `at`, each once, hit for `multiplier`.
void hurt_around(Weapon& w, Vec3 at, float radius, float multiplier, DamageSource source) {
  std::array<engine::Collider*, 48> found{};
  size_t n = engine::Physics::overlap_sphere(at, radius, found, engine::layer_bit(engine::kLayerEnemy));
  // An enemy with several colliders turns up several times in `found`; this list lets it be hit
  // once. Each collider adds at most one unit, so it needs no more places than `found`.
  std::array<Unit*, 48> hurt{};
  size_t hurt_count = 0;
  for (size_t i = 0; i < n; ++i) {
    Unit* u = found[i]->object().get_component_in_parent<Unit>();
    if (!u || !u->is_alive() || std::find(hurt.begin(), hurt.begin() + hurt_count, u) != hurt.begin() + hurt_count)
      continue;
    hurt[hurt_count++] = u;
    w.hit(*u, multiplier, source);
  }
}

}  // namespace

// The middle of the collider rather than the unit's origin, when the unit's own object has one; z
// is 0 so that aiming stays in the plane.
Vec3 aim_point(const Unit& u) {
  if (auto* c = u.object().get_component<engine::Collider>()) return Vec3{c->bounds().center(), 0};
  return u.position();
}

// --- Guided missile ---------------------------------------------------------------------------

void Bullet_Missile::init(Weapon* w, Unit* target_unit, Vec3 start_pos, float multiplier) {
  m_weapon = w;
  target = target_unit;
  // The first stack adds nothing: with three stacks the multiplier grows by twice
  // upgrade_missiles_inc. The max keeps zero stacks from lowering it.
  const int32_t stacks = w ? w->shooter.stacks(GUIDED_MISSILES) : 1;
  damage_multiplier = multiplier + GI::config.upgrade_missiles_inc * static_cast<float>(std::max(stacks - 1, 0));
  transform().set_position(flat(start_pos));
  transform().snap_interpolation();
  in_pool = false;
  object().set_active(true);
}

// Shows the burst and gives the missile back, but deals no damage: on_trigger_enter does that
// before it calls here.
void Bullet_Missile::explode_here() {
  VisualEffects::SpawnAtPosition("grenade_explosion", transform().position(), nullptr, 0.6f);
  if (m_weapon) m_weapon->release(this);
}

// A lost or dead target is replaced by the nearest enemy visible from the missile. If there is
// none, the missile flies on along its last heading and looks again next frame. With the enemy
// list empty it bursts where it is.
void Bullet_Missile::update() {
  if (in_pool) return;
  if (GI::level.enemys.empty()) return explode_here();
  Unit* t = target.get();
  if (!t || !t->is_alive()) {
    t = nearest_visible_enemy(transform().position());
    target = t;
  }
  const float step = speed * engine::Time::delta_time();
  Vec3 p = transform().position();
  if (t) {
    Vec3 to = flat(aim_point(*t) - p);
    float d = to.length();
    // oldPosition holds the unit heading, not a place. At almost no distance the old heading
    // stays, which avoids dividing by zero.
    if (d > 1e-5f) oldPosition = to / d;
    // Within one step it lands on the aim point, so it does not overshoot and swing back: with a
    // step of 0.3 and 0.2 to go, it moves 0.2.
    transform().set_position(d <= step ? p + to : p + oldPosition * step);
  } else {
    transform().set_position(p + oldPosition * step);
  }
  transform().set_rotation_z(std::atan2(oldPosition.y, oldPosition.x) * engine::kRadToDeg);
}

void Bullet_Missile::on_trigger_enter(engine::Collider& other) {
  if (in_pool || !m_weapon) return;
  // Ground takes the missile away with no burst and no damage.
  if (other.object().tag == "Ground") return m_weapon->release(this);
  if (Unit* e = enemy_of(other)) {
    m_weapon->hit(*e, damage_multiplier, DamageSource::Missiles);
    Audio::PlayAtPosition("explosion", transform().position());
    explode_here();
  }
}

// Drawn pointing along +x, with the flame behind; the rotation set in update turns it to its
// heading.
void Bullet_Missile::draw(engine::WorldPainter& p) {
  if (in_pool) return;
  float flicker = 0.8f + 0.2f * std::sin(static_cast<float>(engine::Time::time()) * 60);
  p.capsule({-0.75f, 0}, {-0.3f, 0}, 0.12f * flicker, engine::Color::rgb(255, 140, 40, 170), engine::Roundness::Soft);
  p.capsule({-0.3f, 0}, {0.22f, 0}, 0.1f, engine::Color::rgb(225, 230, 235));
  p.circle({0.24f, 0}, 0.09f, engine::Color::rgb(220, 50, 50));
  p.polygon({{-0.32f, 0.08f}, {-0.45f, 0.2f}, {-0.2f, 0.08f}}, engine::Color::rgb(220, 50, 50));
  p.polygon({{-0.32f, -0.08f}, {-0.45f, -0.2f}, {-0.2f, -0.08f}}, engine::Color::rgb(220, 50, 50));
}

// --- Grenade ----------------------------------------------------------------------------------

void Grenade::init(Weapon* w, Vec3 start, Vec3 end, bool is_launcher) {
  m_weapon = w;
  const Player_Config& c = GI::config;
  const int32_t stacks = w ? w->shooter.stacks(GRENADE_LAUNCHER) : 1;
  // A launcher's grenade starts from the default and gains one increment for each stack after the
  // first; any other grenade deals a fixed 0.5.
  damage_multiplier = is_launcher ? c.upgrade_grenade_damage_default +
                                        c.upgrade_grenade_inc * static_cast<float>(std::max(stacks - 1, 0))
                                  : 0.5f;
  t = 0;
  explode_counter = 0;
  in_explosion = false;
  start_pos = flat(start);
  target = flat(end);
  // The control point lies 2 above the middle of the throw. A quadratic curve goes only halfway to
  // it, so at t = 0.5 the grenade is 1 above the straight line.
  median_point = (start_pos + target) * 0.5f + Vec3{0, 2, 0};
  transform().set_position(start_pos);
  transform().snap_interpolation();
  in_pool = false;
  object().set_active(true);
}

// Flight and fuse run apart: t grows with `speed`, explode_counter in plain seconds. The move
// comes before the fuse test, so a burst happens at this frame's place.
void Grenade::update() {
  if (in_pool) return;
  const float dt = engine::Time::delta_time();
  t += dt * speed;
  // Unclamped: past the target it keeps falling along the curve.
  const float u = 1 - t;
  transform().set_position(start_pos * (u * u) + median_point * (2 * u * t) + target * (t * t));
  if (explode_counter >= time_explode) return explode();
  explode_counter += dt;
  transform().rotate_z(-360 * dt);
}

void Grenade::on_trigger_enter(engine::Collider& other) {
  if (in_pool || in_explosion) return;
  if (other.object().tag == "Ground" || enemy_of(other)) explode();
}

// Reached from the fuse and from contacts. in_explosion holds off a second burst while the hits of
// the first are dealt, and it is cleared before release so that the grenade can explode again on
// its next throw.
void Grenade::explode() {
  if (in_pool || in_explosion) return;
  in_explosion = true;
  const Vec3 at = transform().position();
  if (m_weapon) hurt_around(*m_weapon, at, radius, damage_multiplier, DamageSource::Grenades);
  // The effect grows with the reach: a radius of 2.5 shows it at scale 1.
  VisualEffects::SpawnAtPosition("grenade_explosion", at, nullptr, radius / 2.5f);
  Audio::PlayAtPosition("explosion", at);
  explode_counter = 0;
  in_explosion = false;
  if (m_weapon) m_weapon->release(this);
}

void Grenade::draw(engine::WorldPainter& p) {
  if (in_pool) return;
  p.circle({0, 0}, 0.2f, engine::Color::rgb(60, 80, 50));
  p.circle({-0.05f, 0.05f}, 0.08f, engine::Color::rgb(110, 140, 90));
  p.rect({0, 0.2f}, {0.1f, 0.08f}, engine::Color::rgb(40, 40, 40));
  // The fuse glows faster as it burns down.
  float f = explode_counter / std::max(time_explode, 0.01f);
  // The rate climbs from 8 to 38 as f goes from 0 to 1, and the light is on for the positive half
  // of the sine. The 0.01 floor above guards against a fuse time of zero.
  bool lit = std::sin(static_cast<float>(engine::Time::time()) * (8 + 30 * f)) > 0;
  if (lit) p.circle({0, 0.27f}, 0.06f, engine::Color::rgb(255, 80, 40));
}

// --- Blast ------------------------------------------------------------------------------------

void Bullet_Blast::init(Weapon* w, Vec3 direction, Vec3 start) {
  m_weapon = w;
  const int32_t stacks = w ? w->shooter.stacks(BLAST_SHOT) : 0;
  // Every stack counts here, the first included: two stacks add twice upgrade_blast_inc to the
  // default.
  damage_multiplier =
      GI::config.upgrade_blast_damage_default + GI::config.upgrade_blast_inc * static_cast<float>(stacks);
  Vec3 d = flat(direction).normalized();
  // A direction with no length in the plane would leave the blast standing still, so it goes to +x
  // instead.
  facing = d.sqr_length() > 0 ? d : Vec3{1, 0, 0};
  life = 0;
  transform().set_position(flat(start));
  transform().snap_interpolation();
  transform().set_rotation_z(std::atan2(facing.y, facing.x) * engine::kRadToDeg);
  in_pool = false;
  object().set_active(true);
}

void Bullet_Blast::update() {
  if (in_pool) return;
  const float dt = engine::Time::delta_time();
  transform().set_position(transform().position() + facing * (speed * dt));
  life += dt;
  // Only its age ends a blast; contacts never release it.
  if (life >= kLife) {
    life = 0;
    if (m_weapon) m_weapon->release(this);
  }
}

// The blast flies on after a hit, so one shot can hurt several enemies along its way. Ground gives
// no enemy and is passed through.
void Bullet_Blast::on_trigger_enter(engine::Collider& other) {
  if (in_pool || !m_weapon) return;
  if (Unit* e = enemy_of(other)) m_weapon->hit(*e, damage_multiplier, DamageSource::Blasts);
}

// Hurts the enemies within the radius at once, where on_trigger_enter hits only the one touched,
// and leaves the blast flying.
void Bullet_Blast::handle_hit() {
  if (m_weapon) hurt_around(*m_weapon, transform().position(), radius, damage_multiplier, DamageSource::Blasts);
}

void Bullet_Blast::draw(engine::WorldPainter& p) {
  if (in_pool) return;
  // Swells the two outer layers by 8 percent either way; the bright core keeps its size.
  float pulse = 1 + 0.08f * std::sin(static_cast<float>(engine::Time::time()) * 25);
  p.ellipse({-0.2f, 0}, {0.9f * pulse, 0.55f * pulse}, engine::Color::rgb(120, 90, 255, 70), engine::Roundness::Soft);
  p.ellipse({0, 0}, {0.55f * pulse, 0.4f * pulse}, engine::Color::rgb(160, 130, 255, 150), engine::Roundness::Soft);
  p.ellipse({0.1f, 0}, {0.3f, 0.22f}, engine::Color::rgb(235, 225, 255));
}

}  // namespace vorlash
