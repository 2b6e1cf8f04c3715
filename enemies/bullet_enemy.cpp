// Enemy projectiles: flight (straight, homing, arc, spiral), hits and the pool.
#include "enemies/bullet_enemy.hpp"

#include <cmath>

#include "enemies/enemy.hpp"
#include "engine/assets/asset_store.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/components/physics.hpp"
#include "engine/scene/world.hpp"
#include "fx/comfort.hpp"
#include "game/active_level.hpp"
#include "game/gi.hpp"
#include "game/hero.hpp"

namespace vorlash {

using engine::Vec3;

// applied_count must not exceed kMaxConditions, because it alone bounds the index into both
// arrays.
void Shot_Profile::attacks_handle(Hero& player) const {
  if (apply_debuff)
    for (int32_t i = 0; i < applied_count; ++i)
      player.add_condition(applied_conditions[static_cast<size_t>(i)],
                           applied_conditions_duration[static_cast<size_t>(i)]);
  if (shovel) player.shovel(owner_x > player.position().x ? -1 : 1);
}

float Shot_Profile::roll_damage() const {
  float d = damage;
  // The roll stops at 0.9999, so a crit_chance of 1 succeeds every time, and 0 never does because
  // the comparison is strict.
  if (engine::Random::range(0.f, 0.9999f) < crit_chance) d *= crit_damage;
  return d;
}

// Shots are reused, so what the last flight left is reset here. The profile must be filled in
// first, because its falling flag is read below, and a spiral's angular values must be set
// afterwards, because they are cleared.
void BulletEnemy::init(Enemy& e, Vec3 p, Vec3 direction, Vec3 target_point, bool main) {
  angular_speed = angular_offset = radius = 0;
  in_pool = false;
  inside_ground = false;
  object().set_active(true);
  m_enemy = &e;
  m_transform = &transform();
  transform().set_position(p);
  transform().snap_interpolation();
  direction.z = 0;
  forward = direction.sqr_length() > 1e-10f ? direction.normalized() : Vec3{static_cast<float>(e.is_right), 0, 0};
  target = target_point;
  base_pos = p;
  start_pos = p + forward;
  // The middle control point of the arc, 4 units above the midpoint; the curve goes halfway to it,
  // so at t 0.5 it is 2 units above the straight line.
  median_point = (start_pos + target) * 0.5f + Vec3{0, 4, 0};
  life = 0;
  t = 0;
  main_bullet = main;
  speed_multiplier = 1;
  if (profile.falling) {
    Vec3 to = target - p;
    float distance = std::sqrt(to.x * to.x + to.y * to.y);
    // Dividing by the distance makes a longer arc take longer: with bullet_speed 5, a target 10
    // away takes 1 / (5 * 0.1) = 2 seconds. The cap of 0.2 holds for targets nearer than 5, so a
    // close shot still takes 1 second.
    speed_multiplier = distance > 1e-4f ? std::min(0.2f, 1.f / distance) : 0.2f;
  }
}

void BulletEnemy::update() {
  if (GI::is_loading || engine::Time::is_paused() || in_pool) return;
  float dt = engine::Time::delta_time();
  bool room_empty = GI::level.enemys.empty();
  Vec3 at = transform().position();
  if (angular_speed > 0) {
    // The angle comes from the shared clock, so shots with the same angular_speed keep the spacing
    // given by angular_offset while the radius grows from 0.
    float theta = static_cast<float>(engine::Time::time()) * angular_speed + angular_offset;
    transform().set_position({base_pos.x + std::cos(theta) * radius, base_pos.y + std::sin(theta) * radius, at.z});
    radius += dt * speed_multiplier * profile.bullet_speed;
  } else if (profile.falling) {
    t += dt * speed_multiplier * profile.bullet_speed;
    Vec3 a = engine::lerp(start_pos, median_point, t), b = engine::lerp(median_point, target, t);
    transform().set_position(engine::lerp(a, b, t));
  } else {
    // Homing changes the heading for this frame alone; forward stays as it was and is used again
    // when there is no hero to follow.
    Vec3 heading = forward;
    if (profile.bullet_follow_player)
      if (Hero* hero = GI::player.get()) {
        Vec3 to = hero->position() + Vec3{0, 0.6f, 0} - at;
        to.z = 0;
        if (to.sqr_length() > 1e-8f) heading = to.normalized();
      }
    transform().set_position(at + heading * (profile.bullet_speed * dt));
  }
  // This comes before hit_checks, so a shot cannot hurt the hero once the room is cleared.
  if (room_empty) {
    destroy();
    return;
  }
  hit_checks();
  // A hit may have ended the shot, and it must not be given back a second time below.
  if (in_pool) return;
  life += dt;
  if (life >= profile.bullet_life) Enemy::destroy_bullet(this);
}

void BulletEnemy::hit_checks() {
  std::array<engine::Collider*, 4> hits{};
  uint32_t mask = engine::layer_bit(engine::kLayerGround) | engine::layer_bit(engine::kLayerPlayer) |
                  engine::layer_bit(engine::kLayerDecoy);
  size_t n = engine::Physics::overlap_sphere(transform().position(), kHitRadius, hits, mask, true);
  bool touching_ground = false;
  for (size_t i = 0; i < n && !in_pool; ++i) {
    engine::Collider* c = hits[i];
    const std::string& tag = c->object().tag;
    if (tag == "Shield" || tag == "Dummy") {  // a shield or the decoy takes the shot
      Enemy::destroy_bullet(this);
    } else if (tag == "Ground") {
      if (profile.can_pass_ground) continue;
      touching_ground = true;
      if (!inside_ground) on_ground(*c);
    } else if (tag == "Player") {
      Hero* hero = GI::player.get();
      if (!hero || &hero->object() != &c->object() || hero->conditions[PHANTOM] != 0) continue;
      // While the owner lives its hit reads its current state (enrage, holy); after, the profile.
      if (Enemy* owner = m_enemy.get(); owner && owner->is_alive()) {
        owner->attacks_handle(*hero);
        hero->take_damage(owner->get_bullet_damage(), false);
      } else {
        profile.attacks_handle(*hero);
        hero->take_damage(profile.roll_damage(), false);
      }
      Enemy::destroy_bullet(this);
    }
  }
  // Written only after the loop, so a shot still overlapping the ground in the next frame does not
  // react to it again; leaving the ground re-arms it.
  if (!in_pool) inside_ground = touching_ground;
}

void BulletEnemy::on_ground(engine::Collider& ground) {
  // Ricochet comes first and only for a main bullet. The fragments are launched with main false,
  // so they cannot split again and go on to the bounce or area cases.
  if (main_bullet && profile.ricochet) {
    int32_t count = profile.ricochet_radial_count;
    Enemy* owner = m_enemy.get();
    Hero* hero = GI::player.get();
    Vec3 aim = hero ? hero->position() : transform().position();
    Vec3 at = transform().position() - forward * (kHitRadius * 2);  // out of the ground it hit
    for (int32_t i = 0; owner && owner->is_alive() && i < count; ++i) {
      BulletEnemy* b = owner->get_free_bullet();
      if (!b) break;
      b->profile = profile;
      // Directions are spread evenly, starting from straight up: a count of 4 gives 0, 90, 180 and
      // 270 degrees. A count of 0 never reaches the division.
      b->init(*owner, at, engine::rotate_z({0, 1, 0}, 360.f / static_cast<float>(count) * static_cast<float>(i)), aim,
              false);
    }
    Enemy::destroy_bullet(this);
    return;
  }
  if (profile.bouncy) {
    bounce(ground);
    return;
  }
  if (profile.damage_in_area) damage_area();
  Enemy::destroy_bullet(this);
}

void BulletEnemy::bounce(engine::Collider& ground) {
  // Step back along the flight until outside the block, then see which face is nearest.
  engine::Rect box = ground.bounds();
  Vec3 probe = transform().position();
  bool side = true;
  // Example: a block spans x 5 to 6 and y 0 to 4, and a shot flying right is at (5.05, 2). Backing
  // up takes it out through x 5 while y is still inside, so side is true and forward.x flips.
  // Leaving both ranges in one step also counts as a side hit.
  for (int i = 0; i < 10000; ++i) {
    probe -= forward * 0.025f;
    bool inside_x = probe.x > box.min.x && probe.x < box.max.x;
    bool inside_y = probe.y > box.min.y && probe.y < box.max.y;
    if (inside_x && inside_y) continue;
    side = !inside_x;
    break;
  }
  if (side)
    forward.x = -forward.x;
  else
    forward.y = -forward.y;
  base_pos = transform().position();
}

void BulletEnemy::damage_area() {
  std::array<engine::Collider*, 2> hits{};
  size_t n = engine::Physics::overlap_sphere(transform().position(), profile.area_damage, hits,
                                             engine::layer_bit(engine::kLayerPlayer));
  Hero* hero = GI::player.get();
  if (n == 0 || !hero || &hits[0]->object() != &hero->object()) return;
  // Area damage comes from the stored profile even while the owner lives, unlike a direct hit.
  profile.attacks_handle(*hero);
  hero->take_damage(profile.roll_damage(), false);
}

void BulletEnemy::destroy() { object().set_active(false); }

// An enemy's shot is a round orb with a dark ring, so it reads as a threat by its shape and its
// edge as well as its colour; in high contrast the glow gives way to a heavy ring.
void BulletEnemyLook::draw(engine::WorldPainter& p) {
  const bool contrast = Comfort::high_contrast;
  if (!contrast) {
    float pulse = 1 + 0.12f * std::sin(static_cast<float>(engine::Time::time()) * 18);
    p.circle({0, 0}, 0.32f * pulse, engine::Color{core_.r, core_.g, core_.b, 0.35f}, engine::Roundness::Soft);
  }
  const float ring = contrast ? 0.08f : 0.035f;
  p.circle({0, 0}, 0.2f + ring, engine::Color::rgb(20, 8, 24));
  p.circle({0, 0}, 0.2f, core_);
  p.circle({0, 0}, contrast ? 0.11f : 0.09f, engine::Color::white());
}

void register_enemy_bullet_templates() {
  struct Variant {
    const char* address;
    engine::Color colour;
  };
  static const Variant variants[] = {
      {"enemy_bullet", engine::Color::rgb(255, 70, 200)},      {"enemy_bullet_fire", engine::Color::rgb(255, 120, 30)},
      {"enemy_bullet_ice", engine::Color::rgb(110, 220, 255)}, {"enemy_bullet_toxic", engine::Color::rgb(140, 240, 40)},
      {"enemy_bullet_dark", engine::Color::rgb(170, 80, 255)},
  };
  for (const Variant& v : variants) {
    // Copied so that the lambda, which can run long after this loop has ended, holds its own
    // colour.
    engine::Color colour = v.colour;
    engine::AssetStore::instance().register_template(v.address, [colour](Vec3 position, engine::Transform* parent) {
      engine::Object* o = engine::create_object("enemy_bullet", parent);
      o->transform().set_position({position.x, position.y, -0.1f});
      o->tag = "Bullet";
      o->add_component<BulletEnemy>();
      auto* look = o->add_component<BulletEnemyLook>(colour);
      look->sorting_order = 30;
      look->over_interface = true;  // a shot under a label would hit unseen
      return o;
    });
  }
}

}  // namespace vorlash
