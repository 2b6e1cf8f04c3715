/*
 * Carries a pooled shot from launch to release. init resets what the last flight left behind,
 * update moves the bullet once its delay is over, and a contact goes by tag to hit_ground or
 * hit_enemy. Both either let the flight go on or hand the bullet back through the weapon's
 * destroy_bullet, as update does when its life runs out. damage_multipler travels with the bullet
 * and is changed by bounces, perks and pierced enemies, so the order of those steps decides the
 * damage of later hits.
 */
#include "combat/bullet.hpp"

#include <cmath>

#include "combat/weapon.hpp"
#include "engine/core/time.hpp"
#include "fx/comfort.hpp"
#include "game/active_level.hpp"
#include "game/config/player_config.hpp"
#include "game/gi.hpp"

namespace vorlash {
namespace {

using engine::Vec3;

float now() { return static_cast<float>(engine::Time::time()); }

bool near(float a, float b) { return std::fabs(a - b) < 1e-3f; }

}  // namespace

void Bullet::awake() { sorting_order = 30; }

void Bullet::init(Weapon* w, Type_Bullet type_bullet, Vec3 p, Vec3 direction, float damage, float delay,
                  Unit* /*enemy*/, int32_t importance) {
  weapon = w;
  type = type_bullet;
  transform().set_position({p.x, p.y, 0});
  transform().snap_interpolation();
  face(direction);
  life = 0;
  damage_multipler = damage;
  bullet_importance = importance;
  source = DamageSource::Bullets;
  delay_start = now() + delay;
  // Cleared for the new flight, like source above, so a caller that wants other values must set
  // them after init, as the ricochet does.
  ignore_enemy = nullptr;
  in_pool = false;
  // type indexes the radius table, so it must be below TYPE_BULLET_COUNT.
  if (collider) collider->set_radius(size_colliders[static_cast<size_t>(type)]);
  object().set_active(true);
}

void Bullet::destroy() { object().set_active(false); }

void Bullet::face(Vec3 direction) {
  Vec3 d = Vec3{direction.x, direction.y, 0}.normalized();
  // A direction without length in the plane falls back to +x, which keeps facing usable for both
  // movement and rotation.
  facing = d.sqr_length() > 0 ? d : Vec3{1, 0, 0};
  transform().set_rotation_z(std::atan2(facing.y, facing.x) * engine::kRadToDeg);
}

Vec3 Bullet::get_next_target(Vec3 position, const Unit* to_ignore) const {
  const Unit* best = nullptr;
  float best_d2 = 0;
  for (const engine::Ref<Unit>& ref : GI::level.enemys) {
    const Unit* u = ref.get();
    if (!u || u == to_ignore || !u->is_alive()) continue;
    float d2 = (u->position() - position).sqr_length();
    if (!best || d2 < best_d2) {
      best = u;
      best_d2 = d2;
    }
  }
  if (!best) return {};
  // Measured from the bullet, not from `position`, because the ricochet child starts where this
  // bullet is.
  Vec3 v = best->position() - transform().position();
  return Vec3{v.x, v.y, 0}.normalized();
}

void Bullet::update() {
  if (in_pool) return;
  if (now() < delay_start) return;
  float dt = engine::Time::delta_time();
  transform().set_position(transform().position() + facing * (Weapon::get_bullet_speed() * dt));
  // Waiting does not count towards life: a delayed bullet still gets its full MAX_LIFE of flight.
  life += dt;
  if (life >= MAX_LIFE && weapon) weapon->destroy_bullet(this);
}

// Walks back along the flight in steps of 0.1 until it leaves the box, then clamps that point to
// the box to see which edge was crossed. For a box from (0, 0) to (10, 2), a bullet at (5, 1.95)
// flying straight down leaves at (5, 2.05), which clamps to (5, 2): the top edge, so a floor.
bool Bullet::hits_wall(const engine::Rect& box, Vec3 position, Vec3 facing) {
  for (int i = 0; i < 10000; ++i) {
    engine::Vec2 q = (position - facing * (0.1f * static_cast<float>(i))).xy();
    bool inside = q.x > box.min.x && q.x < box.max.x && q.y > box.min.y && q.y < box.max.y;
    if (inside) continue;
    engine::Vec2 c{std::clamp(q.x, box.min.x, box.max.x), std::clamp(q.y, box.min.y, box.max.y)};
    // The sides are tested first, so a corner counts as a wall.
    if (near(c.x, box.min.x) || near(c.x, box.max.x)) return true;
    if (near(c.y, box.min.y) || near(c.y, box.max.y)) return false;
  }
  return true;
}

void Bullet::hit_ground(engine::Collider& ground) {
  // Each bounce halves the damage and raises the importance: a fresh bullet of multiplier 1 goes
  // on with 0.5, 0.25 and 0.125, and its fourth ground contact releases it. After the first bounce
  // it is no longer primary, and a ricochet child, starting at importance 1, has two bounces.
  if (weapon && weapon->shooter.has(BOUNCY_SHOT) && bullet_importance < kMaxBounces) {
    Vec3 d = facing;
    if (hits_wall(ground.bounds(), transform().position(), facing))
      d.x = -d.x;
    else
      d.y = -d.y;
    face(d);
    damage_multipler *= 0.5f;
    bullet_importance += 1;
    return;
  }
  if (weapon) weapon->destroy_bullet(this);
}

void Bullet::on_trigger_enter(engine::Collider& other) {
  if (in_pool || !weapon || now() < delay_start) return;
  const std::string& tag = other.object().tag;
  if (tag == "Ground") return hit_ground(other);
  if (tag != "Enemy") return;
  if (Unit* e = other.object().get_component_in_parent<Unit>(); e && e->is_alive()) hit_enemy(*e);
}

void Bullet::hit_enemy(Unit& e) {
  Weapon& w = *weapon;
  const Shooter& s = w.shooter;
  const Player_Config& c = GI::config;
  const bool primary = bullet_importance == 0;
  // The stack lives on the weapon, so it builds up across bullets. The first hit on a new enemy
  // resets it and adds nothing; the second adds one upgrade_focus_inc, the third two, up to the
  // cap.
  if (s.has(FOCUS) && primary) {
    if (w.current_enemy.get() != &e) {
      w.Stack_Focus = 0;
      w.current_enemy = &e;
    } else {
      w.Stack_Focus = std::min(w.Stack_Focus + 1, c.upgrade_focus_stacks + s.stacks(FOCUS));
      damage_multipler += c.upgrade_focus_inc * static_cast<float>(w.Stack_Focus);
    }
  }
  // A ricochet child starts at the enemy just struck, so it passes through that one without damage
  // or release.
  if (ignore_enemy.get() == &e) return;
  if (s.has(CLOSE_COMBAT)) {
    // Squared distances avoid a root: 36 is 6 units, and 0.0277777 is about 1/36. The bonus fades
    // from 0.35 at the hero to about 0 at 6 units; at 3 units d2 is 9, giving 0.35 × 0.75 =
    // 0.2625.
    float d2 = (e.position() - s.position).sqr_length();
    if (d2 <= 36) damage_multipler += 0.35f * std::fabs(d2 * 0.0277777f - 1);
  }
  if (s.has(DARK_ESSENCE) && primary) e.add_condition(DARK, 2);
  w.hit(e, damage_multipler, source);
  if (s.has(HOLY_ESSENCE) && primary) e.add_condition(HOLY, 2);
  if (s.has(BOLT_ESSENCE) && primary)
    e.bolt_explosion(3, w.get_bullet_damage() * c.effect_bolt_default, "bolt", DamageSource::Essences);
  if (primary) {
    if (s.has(BURN_ESSENCE)) e.add_condition(BURN, 2);
    if (s.has(COLD_ESSENCE)) e.add_condition(COLD, 2);
    if (s.has(POISON_ESSENCE)) e.add_condition(POISON, 2);
  }
  // Runs before the release below, while this bullet's position and damage still hold. The child
  // takes half the multiplier, focus and close-range bonuses included, and its higher importance
  // keeps it from ricocheting again.
  if (s.has(RICOCHET) && primary) {
    Vec3 dir = get_next_target(e.position(), &e);
    if (dir.sqr_length() > 0) {
      Bullet* child = w.get_free_bullet();
      child->init(&w, NORMAL, transform().position(), dir, damage_multipler * 0.5f, 0, &e, bullet_importance + 1);
      child->ignore_enemy = &e;
      child->source = source;
      ++w.tally.shots_fired;
    }
  }
  if (s.has(PIERCING_SHOTS))
    damage_multipler *= 0.5f;
  else
    w.destroy_bullet(this);
}

void Bullet::draw(engine::WorldPainter& painter) {
  if (in_pool || now() < delay_start) return;
  // A tracer along +x in the bullet's frame: a soft glow, a bright core, a trailing streak.
  if (type == RIFLE) {
    painter.capsule({-0.9f, 0}, {0.15f, 0}, 0.16f, engine::Color::rgb(80, 220, 255, 90), engine::Roundness::Soft);
    painter.capsule({-0.7f, 0}, {0.12f, 0}, 0.08f, engine::Color::rgb(210, 250, 255));
    return;
  }
  // The hero's shots are in its own blue, white-hot at the core: gold on screen is money only.
  float size = 0.7f + 0.3f * std::min(damage_multipler, 1.f);
  // In high contrast a dark edge takes the glow's place.
  if (Comfort::high_contrast)
    painter.capsule({-0.5f * size, 0}, {0.12f, 0}, 0.16f * size, engine::Color::rgb(0, 14, 40));
  else
    painter.capsule({-0.7f * size, 0}, {0.1f, 0}, 0.2f * size, engine::Color::rgb(70, 150, 255, 100),
                    engine::Roundness::Soft);
  // size is 0.85 at multiplier 0.5 and stops growing at 1, so weakened shots look smaller.
  painter.capsule({-0.45f * size, 0}, {0.08f, 0}, 0.11f * size, engine::Color::rgb(130, 200, 255));
  painter.capsule({-0.3f * size, 0}, {0.06f, 0}, 0.06f * size, engine::Color::rgb(240, 250, 255));
}

}  // namespace vorlash
