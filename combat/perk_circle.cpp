/*
 * Orbs turn about the hero and strike an enemy at the moment it enters one, while the paired
 * shields merely turn with their colliders. Each circle update rotates first, then tests the
 * level's living enemies against the turned orbs and calls touch for those absent from the
 * previous tick's list. That list makes contact a single event instead of damage every frame, so
 * it is replaced only after the whole pass.
 */
#include "combat/perk_circle.hpp"

#include <algorithm>
#include <cmath>

#include "combat/area_projectiles.hpp"
#include "combat/weapon.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/components/collider.hpp"
#include "engine/scene/world.hpp"
#include "game/active_level.hpp"
#include "game/config/player_config.hpp"
#include "game/gi.hpp"

namespace vorlash {
namespace {

using engine::Color;
using engine::Vec3;

Color element_color(int32_t c) {
  switch (c) {
    case BURN: return Color::rgb(255, 120, 30);
    case COLD: return Color::rgb(140, 210, 255);
    case HOLY: return Color::rgb(255, 235, 130);
    case BOLT: return Color::rgb(170, 150, 255);
    default: return Color::rgb(220, 220, 220);
  }
}

}  // namespace

// The orbs are spread evenly from the current rotation: with two of them and a rotation of 90
// degrees, orb 1 is at 270, straight below the centre.
Vec3 PerkCircle::orb_position(int i) const {
  float a = (transform().rotation_z() + 360.f * static_cast<float>(i) / kOrbs) * engine::kDegToRad;
  return transform().position() + Vec3{std::cos(a) * orbit, std::sin(a) * orbit, 0};
}

void PerkCircle::touch(Unit& u) {
  const Player_Config& c = GI::config;
  if (!weapon) return u.add_condition(condition, 1.5f);
  switch (condition) {
    case BURN: weapon->hit(u, c.upgrade_fire_circle_percent, DamageSource::Circles); break;
    case COLD: weapon->hit(u, c.upgrade_ice_circle_percent, DamageSource::Circles); break;
    case HOLY: weapon->hit(u, c.upgrade_holy_circle_percent, DamageSource::Circles); break;
    case BOLT:
      weapon->hit(u, c.upgrade_bolt_circle_percent, DamageSource::Circles);
      // get_bullet_damage rolls afresh here, so the explosion can be based on a crit when the hit
      // was not.
      u.bolt_explosion(3, c.upgrade_bolt_circle_percent * weapon->get_bullet_damage() * 0.25f, "bolt",
                       DamageSource::Circles);
      break;
    default: break;
  }
  // The hit may have killed the unit, so the condition goes only to a survivor.
  if (u.is_alive()) u.add_condition(condition, 1.5f);
}

void PerkCircle::update() {
  transform().rotate_z(degrees_per_second * engine::Time::delta_time());
  std::array<engine::Ref<Unit>, 16> now_inside{};
  size_t n = 0;
  for (const engine::Ref<Unit>& ref : GI::level.enemys) {
    Unit* u = ref.get();
    // Once 16 enemies are listed, the rest are passed over for this tick, neither touched nor
    // remembered.
    if (!u || !u->is_alive() || n == now_inside.size()) continue;
    const Vec3 at = aim_point(*u);
    bool touching = false;
    for (int i = 0; i < kOrbs && !touching; ++i) {
      Vec3 d = at - orb_position(i);
      d.z = 0;
      // With the default radius the reach is 0.35 + 0.4 = 0.75, compared squared as 0.5625.
      touching = d.sqr_length() <= (orb_radius + 0.4f) * (orb_radius + 0.4f);
    }
    if (!touching) continue;
    now_inside[n++] = u;
    bool was_inside =
        std::any_of(inside_.begin(), inside_.end(), [&](const engine::Ref<Unit>& r) { return r.get() == u; });
    if (!was_inside) touch(*u);
  }
  inside_ = now_inside;
}

// Forgetting the list makes an enemy already in an orb count as entering when the circle is
// enabled again.
void PerkCircle::on_disable() { inside_ = {}; }

void PerkCircle::draw(engine::WorldPainter& p) {
  const Color c = element_color(condition);
  // Drawn in the circle's own turning frame: the orbs sit on its x axis.
  p.circle_outline({0, 0}, orbit, c.with_alpha(0.18f), 0.03f, engine::Roundness::Soft);
  // The glint lies on the orb's core, so its mix with the core is known: opaque paint.
  const Color glint = mix(c, Color::white(), 0.8f);
  for (int i = 0; i < kOrbs; ++i) {
    float a = 360.f * static_cast<float>(i) / kOrbs * engine::kDegToRad;
    engine::Vec2 at{std::cos(a) * orbit, std::sin(a) * orbit};
    p.circle(at, orb_radius, c.with_alpha(0.35f), engine::Roundness::Soft);
    p.circle(at, orb_radius * 0.55f, c);
    // The offset is fixed while the radii scale: by default the glint reaches about 0.085 + 0.07 =
    // 0.155 from the orb's centre, inside the core's 0.1925.
    p.circle(at + engine::Vec2{-0.06f, 0.06f}, orb_radius * 0.2f, glint);
  }
}

void RotatingShields::awake() {
  for (size_t i = 0; i < shields_.size(); ++i) {
    engine::Object* o = engine::create_object("shield", &transform());
    o->tag = "Shield";
    o->layer = engine::kLayerPlayer;
    float side = i == 0 ? 1.f : -1.f;
    // As children of this transform, the shields are carried round by the rotation in update; draw
    // uses the same side and orbit to paint over them.
    o->transform().set_local_position({side * orbit, 0, 0});
    o->add_component<engine::BoxCollider>(engine::Vec2{0.5f, 0.5f}, engine::Vec2{}, true);
    shields_[i] = &o->transform();
  }
}

void RotatingShields::update() { transform().rotate_z(angular_speed * engine::Time::delta_time()); }

void RotatingShields::draw(engine::WorldPainter& p) {
  for (size_t i = 0; i < shields_.size(); ++i) {
    float side = i == 0 ? 1.f : -1.f;
    engine::Vec2 at{side * orbit, 0};
    p.rect(at, {0.16f, 0.6f}, Color::rgb(120, 190, 255, 170), 0.06f);
    p.rect_outline(at, {0.16f, 0.6f}, Color::rgb(230, 245, 255), 0.03f, 0.06f);
  }
}

}  // namespace vorlash
