#include "combat/weapon.hpp"

#include <algorithm>

#include "audio/audio.hpp"
#include "combat/bullet.hpp"
#include "engine/core/random.hpp"
#include "engine/physics/components/physics.hpp"
#include "engine/scene/world.hpp"
#include "game/config/player_config.hpp"
#include "game/gi.hpp"

namespace vorlash {
namespace {

float f(int32_t v) { return static_cast<float>(v); }

// Volley numbers a count setting of N fires on; 0 never fires.
bool every(int32_t shots_count, int32_t n) { return n > 0 && shots_count % n == 0; }

}  // namespace

void Weapon::awake() {
  free_bullets.reserve(kPoolReserve);
  engine::Physics::ignore_layer_collision(kLayerPlayerBullet, kLayerPlayerBullet);
  engine::Physics::ignore_layer_collision(kLayerPlayerBullet, engine::kLayerPlayer);
  engine::Physics::ignore_layer_collision(kLayerPlayerBullet, engine::kLayerPlatform);
  engine::Physics::ignore_layer_collision(kLayerPlayerBullet, engine::kLayerDecoy);
}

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
  b->in_pool = true;
  b->destroy();
  free_bullets.push_back(b);
}

void Weapon::clear_pools() {
  free_bullets.clear();
  current_enemy = nullptr;
  Stack_Focus = 0;
}

void Weapon::prewarm(size_t count) {
  std::vector<Bullet*> taken;
  taken.reserve(count);
  while (free_bullets.size() + taken.size() < count) taken.push_back(get_free_bullet());
  for (Bullet* b : taken) {
    b->in_pool = false;
    destroy_bullet(b);
  }
}

Bullet* Weapon::start_bullet(int32_t type, engine::Vec3 p, engine::Vec3 direction, float mult, float delay,
                             int32_t importance) {
  Bullet* b = get_free_bullet();
  b->init(this, static_cast<Type_Bullet>(type), p, direction, mult, delay, nullptr, importance);
  ++tally.shots_fired;
  return b;
}

void Weapon::shoot(const ShootArray& shoots, int32_t shots_count, engine::Vec3 muzzle) {
  ++tally.volleys;
  last_volley_count = 0;
  for (const Shoots& s : shoots) {
    if (!s.in_use) break;
    last_volley[static_cast<size_t>(last_volley_count++)] = s.damage_mult;
    start_bullet(NORMAL, muzzle + s.offset, s.target, s.damage_mult, s.delay, 0);
    Audio::Play("player_shot");
    if (shooter.has(MULTISHOT))
      start_bullet(NORMAL, muzzle + s.offset, s.target, s.damage_mult * 0.4f, s.delay + 0.03f, 1);
  }

  const Player_Config& c = GI::config;
  const Shoots& first = shoots[0];
  if (shooter.has(RIFLE_COMPONENT) && every(shots_count, c.upgrade_rifle_number)) {
    float mult =
        first.damage_mult * (c.upgrade_rifle_damage_default + c.upgrade_rifle_inc * f(shooter.stacks(RIFLE_COMPONENT)));
    start_bullet(RIFLE, muzzle + first.offset, first.target, mult, first.delay + 0.03f, 1);
  }
  if (shooter.has(SHOTGUN) && every(shots_count, c.upgrade_shotgun_number)) {
    float spread = c.upgrade_shotgun_damage_default + c.upgrade_shotgun_inc * f(shooter.stacks(SHOTGUN));
    struct Pellet {
      float angle, mult;
    };
    const std::array<Pellet, 5> pellets{{{25, spread}, {0, 1}, {-25, spread}, {45, spread}, {-45, spread}}};
    bool first_pellet = true;
    for (const Pellet& p : pellets) {
      Bullet* b = start_bullet(NORMAL, muzzle + first.offset, engine::rotate_z(first.target, p.angle), p.mult,
                               first.delay + 0.03f, 1);
      if (first_pellet) b->life = 0.2f * Bullet::MAX_LIFE;
      first_pellet = false;
    }
  }
}

float Weapon::crit_chance() const {
  return GI::config.base_crit_chance + GI::config.upgrade_crit_chance_inc * f(shooter.stacks(MORE_CRIT_CHANCE));
}

float Weapon::crit_damage() const {
  return GI::config.base_crit_damage + GI::config.upgrade_crit_damage_inc * f(shooter.stacks(MORE_CRIT_DAMAGE));
}

float Weapon::get_bullet_damage() {
  last_crit_ = false;
  if (shooter.no_damage) return 0;
  const Player_Config& c = GI::config;
  float m = 1 + c.upgrade_damage_inc * f(shooter.stacks(MORE_DAMAGE)) +
            c.upgrade_damage_when_cleared_room_not_taking_damage_inc *
                f(shooter.rooms_cleared_without_taking_damage *
                  shooter.stacks(MORE_DAMAGE_WHEN_CLEAR_ROOM_WITHOUT_TAKING_DAMAGE)) +
            c.upgrade_attack_inc * f(shooter.stacks(ATTACK_PLUS));
  if (shooter.has(KILLING_SPREE)) m += c.upgrade_killing_spree_inc * f(shooter.killing_spree_count);
  if (shooter.has(BLOODSEEKER)) m += c.upgrade_bloodseker_percent;
  if (shooter.has(RAGE) && shooter.health <= 0.4f * shooter.max_health)
    m += c.upgrade_rage_amount * f(shooter.stacks(RAGE));
  if (engine::Random::range(0.f, 0.9999f) < crit_chance()) {
    m += crit_damage();
    last_crit_ = true;
  }
  return c.base_damage * m;
}

void Weapon::hit(Unit& u, float multiplier) {
  if (!u.is_alive()) return;
  float damage = get_bullet_damage() * multiplier;
  ++tally.hits;
  if (last_crit_) {
    ++tally.crits;
    Audio::PlayAtPosition("crit", u.position());
  } else {
    Audio::PlayAtPosition("hit", u.position());
  }
  tally.damage_dealt += damage;
  u.take_damage(damage, false);
  if (!u.is_alive()) ++tally.kills;
}

}  // namespace vorlash
