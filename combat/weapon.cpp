/*
 * Each used slot of a volley becomes a bullet, taken from the idle list or created when that is
 * empty, and perks then add partners and periodic extras aimed from the first slot. Damage is not
 * fixed at launch: hit rolls it on contact through get_bullet_damage, which leaves the crit result
 * in a shared flag that hit reads straight afterwards. The perk numbers come from `shooter` at
 * that moment, so a hit reflects the holder's latest state. Finished projectiles return to their
 * lists until clear_pools drops them.
 */
#include "combat/weapon.hpp"

#include <algorithm>
#include <cmath>

#include "combat/area_projectiles.hpp"
#include "combat/bullet.hpp"
#include "combat/projectile_pool.hpp"
#include "combat/sight.hpp"
#include "engine/core/random.hpp"
#include "engine/physics/components/physics.hpp"
#include "engine/scene/world.hpp"
#include "fx/audio.hpp"
#include "fx/damage_text.hpp"
#include "fx/visual_effects.hpp"
#include "game/config/player_config.hpp"
#include "game/gi.hpp"

namespace vorlash {
namespace {

float f(int32_t v) { return static_cast<float>(v); }

// Volley numbers a count setting of N fires on; 0 never fires.
bool every(int32_t shots_count, int32_t n) { return n > 0 && shots_count % n == 0; }

}  // namespace

// A pooled projectile object of kind T with its trigger ball; T sets itself up in init.
template <class T>
T* make_projectile(Weapon* w, const char* name, float radius) {
  // Reached only when a pool has no live object left; the new one joins that pool on its first
  // release. Callers run init before it flies.
  engine::Object* o = engine::create_object(name);
  o->layer = kLayerPlayerBullet;
  o->tag = "PlayerBullet";
  auto* collider = o->add_component<engine::SphereCollider>(radius, engine::Vec2{}, true);
  T* t = o->add_component<T>();
  t->collider = collider;
  t->m_weapon = w;
  t->sorting_order = 30;
  return t;
}

void Weapon::awake() {
  free_bullets.reserve(kPoolReserve);
  free_missiles.reserve(kPoolReserve / 8);
  free_blast.reserve(kPoolReserve / 8);
  free_grenades.reserve(kPoolReserve / 8);
  // Player projectiles pass through one another, the hero, platforms and the decoy.
  engine::Physics::ignore_layer_collision(kLayerPlayerBullet, kLayerPlayerBullet);
  engine::Physics::ignore_layer_collision(kLayerPlayerBullet, engine::kLayerPlayer);
  engine::Physics::ignore_layer_collision(kLayerPlayerBullet, engine::kLayerPlatform);
  engine::Physics::ignore_layer_collision(kLayerPlayerBullet, engine::kLayerDecoy);
}

// Nothing here clears `in_pool`, so a reused bullet comes back with the flag still set; prewarm
// has to reset it by hand.
Bullet* Weapon::get_free_bullet() {
  while (!free_bullets.empty()) {
    Bullet* b = free_bullets.front().get();
    free_bullets.erase(free_bullets.begin());
    if (b) return b;  // a bullet of a room that has gone is skipped
  }
  engine::Object* o = engine::create_object("bullet");
  o->layer = kLayerPlayerBullet;
  o->tag = "PlayerBullet";
  auto* collider = o->add_component<engine::SphereCollider>(0.15f, engine::Vec2{}, true);
  auto* b = o->add_component<Bullet>();
  b->collider = collider;
  b->weapon = this;
  return b;
}

void Weapon::destroy_bullet(Bullet* b) {
  if (!b || b->in_pool) return;
  // The flag is set before destroy, so a nested or repeated call returns early. A bullet listed
  // twice could be handed to two shots at once.
  b->in_pool = true;
  b->destroy();
  free_bullets.emplace_back(b);
}

Bullet_Missile* Weapon::spawn_guided_missile() {
  if (Bullet_Missile* m = take_front(free_missiles)) return m;
  return make_projectile<Bullet_Missile>(this, "guided_missile", 0.2f);
}

Grenade* Weapon::get_free_grenade() {
  if (Grenade* g = take_front(free_grenades)) return g;
  return make_projectile<Grenade>(this, "grenade", 0.2f);
}

Bullet_Blast* Weapon::get_free_blast() {
  if (Bullet_Blast* b = take_front(free_blast)) return b;
  return make_projectile<Bullet_Blast>(this, "blast", 0.6f);
}

void Weapon::release(Bullet_Missile* m) { give_back(free_missiles, m); }
void Weapon::release(Grenade* g) { give_back(free_grenades, g); }
void Weapon::release(Bullet_Blast* b) { give_back(free_blast, b); }

void Weapon::toss_grenade(engine::Vec3 hero_position) {
  get_free_grenade()->init(this, hero_position + engine::Vec3{0.5f, 0.5f, 0}, hero_position + engine::Vec3{1, 0, 0},
                           false);
}

// The focus target and its count go too, since that enemy belongs to the room being left. The
// tally stays, as it covers the run.
void Weapon::clear_pools() {
  free_bullets.clear();
  free_missiles.clear();
  free_blast.clear();
  free_grenades.clear();
  current_enemy = nullptr;
  Stack_Focus = 0;
}

void Weapon::prewarm(size_t count) {
  std::vector<Bullet*> taken;
  // Bullets are held aside until the count is met, because returning one at once would just hand
  // it out again. With 10 idle and a count of 64, the loop drains the 10, creates 54 and then
  // returns all 64.
  taken.reserve(count);
  while (free_bullets.size() + taken.size() < count) taken.push_back(get_free_bullet());
  for (Bullet* b : taken) {
    // destroy_bullet ignores a bullet marked as pooled, so without this reset a reused one would
    // be lost from the list.
    b->in_pool = false;
    destroy_bullet(b);
  }
}

// Volley slots, partners, rifle, shotgun and nova bullets all pass through here to be counted in
// `shots_fired`; missiles, grenades and blasts do not. `importance` is 0 for a slot's own bullet
// and 1 for derived ones.
Bullet* Weapon::start_bullet(int32_t type, engine::Vec3 p, engine::Vec3 direction, float mult, float delay,
                             int32_t importance) {
  Bullet* b = get_free_bullet();
  b->init(this, static_cast<Type_Bullet>(type), p, direction, mult, delay, nullptr, importance);
  ++tally.shots_fired;
  return b;
}

void Weapon::death_nova(engine::Vec3 at, float multiplier) {
  constexpr int kBullets = 8;
  for (int i = 0; i < kBullets; ++i) {
    // The half step puts the first bullet at 22.5 degrees from straight up and the last at 337.5,
    // 45 apart.
    float degrees = (static_cast<float>(i) + 0.5f) * 360.f / kBullets;
    Bullet* b = start_bullet(NORMAL, at, engine::rotate_z({0, 1, 0}, degrees), multiplier, 0, 1);
    b->source = DamageSource::DeathNova;
  }
}

void Weapon::shoot(const ShootArray& shoots, int32_t shots_count, engine::Vec3 muzzle, engine::Vec3 aim_at) {
  ++tally.volleys;
  last_volley_count = 0;
  if (engine::Object* flash = VisualEffects::SpawnAtPosition("muzzle_flash", muzzle, nullptr, 1))
    flash->transform().set_rotation_z(std::atan2(shoots[0].target.y, shoots[0].target.x) * engine::kRadToDeg);
  for (const Shoots& s : shoots) {
    // Used slots must be contiguous from the front, as the first free one ends the volley.
    if (!s.in_use) break;
    last_volley[static_cast<size_t>(last_volley_count++)] = s.damage_mult;
    start_bullet(NORMAL, muzzle + s.offset, s.target, s.damage_mult, s.delay, 0);
    // One sound per slot asked; the sound's repeat interval keeps a 24-shot volley from
    // stacking 24 copies of it.
    Audio::PlayAtPosition("player_shot", muzzle);
    // The partner follows 0.03 seconds later with 40% of the slot's multiplier, so 0.5 becomes
    // 0.2. It is left out of `last_volley`, and further stacks change nothing.
    if (shooter.has(MULTISHOT))
      start_bullet(NORMAL, muzzle + s.offset, s.target, s.damage_mult * 0.4f, s.delay + 0.03f, 1);
  }

  const Player_Config& c = GI::config;
  const Shoots& first = shoots[0];
  // With a setting of 3 the missile joins volleys 3, 6, 9 and so on. It prefers the focused enemy,
  // then the nearest visible one, and init receives null when neither exists.
  if (shooter.has(GUIDED_MISSILES) && every(shots_count, c.upgrade_missiles_number)) {
    Unit* homing = current_enemy.get();
    if (!homing || !homing->is_alive()) homing = nearest_visible_enemy(muzzle);
    spawn_guided_missile()->init(this, homing, muzzle, c.upgrade_missiles_default_damage);
  }
  if (shooter.has(RIFLE_COMPONENT) && every(shots_count, c.upgrade_rifle_number)) {
    // The bonus scales the first slot's multiplier: a default of 0.5 and an increment of 0.25 give
    // a factor of 1 at two stacks.
    float mult =
        first.damage_mult * (c.upgrade_rifle_damage_default + c.upgrade_rifle_inc * f(shooter.stacks(RIFLE_COMPONENT)));
    start_bullet(RIFLE, muzzle + first.offset, first.target, mult, first.delay + 0.03f, 1);
  }
  if (shooter.has(SHOTGUN) && every(shots_count, c.upgrade_shotgun_number)) {
    float spread = c.upgrade_shotgun_damage_default + c.upgrade_shotgun_inc * f(shooter.stacks(SHOTGUN));
    struct Pellet {
      float angle, mult;
    };
    // Only the four side pellets grow with stacks; the straight one stays at 1, and the first
    // slot's multiplier is not applied to any of them.
    const std::array<Pellet, 5> pellets{{{25, spread}, {0, 1}, {-25, spread}, {45, spread}, {-45, spread}}};
    bool first_pellet = true;
    for (const Pellet& p : pellets) {
      Bullet* b = start_bullet(NORMAL, muzzle + first.offset, engine::rotate_z(first.target, p.angle), p.mult,
                               first.delay + 0.03f, 1);
      if (first_pellet) b->life = 0.2f * Bullet::MAX_LIFE;
      first_pellet = false;
    }
  }
  if (shooter.has(GRENADE_LAUNCHER) && every(shots_count, c.upgrade_grenade_number))
    get_free_grenade()->init(this, muzzle, aim_at, true);
  if (shooter.has(BLAST_SHOT) && every(shots_count, c.upgrade_blast_number))
    get_free_blast()->init(this, first.target, muzzle);
}

float Weapon::crit_chance() const {
  return GI::config.base_crit_chance + GI::config.upgrade_crit_chance_inc * f(shooter.stacks(MORE_CRIT_CHANCE));
}

float Weapon::crit_damage() const {
  return GI::config.base_crit_damage + GI::config.upgrade_crit_damage_inc * f(shooter.stacks(MORE_CRIT_DAMAGE));
}

float Weapon::get_bullet_damage() {
  // Cleared before the early return, so a zero-damage shot never reports the crit of an earlier
  // roll.
  last_crit_ = false;
  if (shooter.no_damage) return 0;
  const Player_Config& c = GI::config;
  // Bonuses add up instead of compounding, the crit included. With base damage 10, perks worth 0.2
  // and crit damage 1, a crit deals 10 × 2.2 = 22, not 24.
  float m = 1 + c.upgrade_damage_inc * f(shooter.stacks(MORE_DAMAGE)) +
            c.upgrade_damage_when_cleared_room_not_taking_damage_inc *
                f(shooter.rooms_cleared_without_taking_damage *
                  shooter.stacks(MORE_DAMAGE_WHEN_CLEAR_ROOM_WITHOUT_TAKING_DAMAGE)) +
            c.upgrade_attack_inc * f(shooter.stacks(ATTACK_PLUS));
  if (shooter.has(KILLING_SPREE)) m += c.upgrade_killing_spree_inc * f(shooter.killing_spree_count);
  if (shooter.has(BLOODSEEKER)) m += c.upgrade_bloodseker_percent;
  // The threshold is inclusive: 40 of 100 health already counts.
  if (shooter.has(RAGE) && shooter.health <= 0.4f * shooter.max_health)
    m += c.upgrade_rage_amount * f(shooter.stacks(RAGE));
  // The roll stops at 0.9999 and the comparison is strict, so a chance of 1 always crits and a
  // chance of 0 never does.
  if (engine::Random::range(0.f, 0.9999f) < crit_chance()) {
    m += crit_damage();
    last_crit_ = true;
  }
  return c.base_damage * m;
}

void Weapon::hit(Unit& u, float multiplier, DamageSource source) {
  if (!u.is_alive()) return;
  // This must come before `last_crit_` is read, as the call sets it for this hit.
  float damage = get_bullet_damage() * multiplier;
  ++tally.hits;
  const engine::Vec3 at = aim_point(u);
  if (last_crit_) {
    ++tally.crits;
    Audio::PlayAtPosition("crit", at);
    VisualEffects::SpawnAtPosition("crit_spark", at, nullptr, 1);
  } else {
    Audio::PlayAtPosition("hit", at);
    VisualEffects::SpawnAtPosition("hit_spark", at, nullptr, 1);
  }
  // The full rolled amount is recorded, not the health actually lost: 30 damage on a unit with 5
  // left adds 30.
  tally.damage_dealt += damage;
  RunDamage::add(source, damage);
  if (last_crit_) {
    // The scope object must outlive the take_damage call, so both stay in the same block.
    Damage_Text::CritScope crit;
    u.take_damage(damage, false);
  } else {
    u.take_damage(damage, false);
  }
  // The unit was alive on entry, so being dead now means it died during this hit, and later hits
  // on it return early without counting again.
  if (!u.is_alive()) ++tally.kills;
}

}  // namespace vorlash
