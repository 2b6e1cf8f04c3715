// What an enemy's hit does, its volleys and the projectile pool.
#include <algorithm>
#include <numbers>

#include "enemies/bullet_enemy.hpp"
#include "enemies/enemy.hpp"
#include "engine/assets/asset_store.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "fx/audio.hpp"
#include "game/active_level.hpp"
#include "game/gi.hpp"

namespace vorlash {

using engine::Vec3;

// Turns an enemy's attack into conditions and shoves on the hero, or into volleys of pooled
// projectiles. A volley picks its target and directions, takes each projectile from the room's
// pool and launches it with a copy of the owner's numbers. A spent projectile goes back under its
// template's key, where the next shooter of that template finds it. The pool is filled at
// start-up, which needs the fire rate to be set by then.
void Enemy::attacks_handle(Hero& player) {
  if (apply_debuff) {
    // The lists are read in pairs, so an entry without a partner is dropped: three conditions with
    // two durations apply two.
    size_t n = std::min(applied_conditions.size(), applied_conditions_duration.size());
    for (size_t i = 0; i < n; ++i) player.add_condition(applied_conditions[i], applied_conditions_duration[i]);
  }
  if (verify_has_behavior(SHOVEL)) {
    engine::Object* target = choose_target();
    float tx = target ? target->transform().position().x : player.position().x;
    player.shovel(transform().position().x > tx ? -1 : 1);
  }
}

// The factors multiply, and the critical roll is made anew on each call. With damage 10, STRONG,
// HOLY and crit_damage 2, a critical gives 10 * 2 * 0.75 * 2 = 30. The roll stays below 1, so a
// chance of 1 always succeeds and 0 never does.
float Enemy::get_bullet_damage() const {
  float d = damage;
  if (verify_has_behavior(STRONG)) d *= 2;
  if (enraged()) d *= damage_inc;
  if (condition_active(HOLY)) d *= 0.75f;
  if (engine::Random::range(0.f, 0.9999f) < crit_chance) d *= crit_damage;
  return d;
}

void Enemy::shoot() {
  engine::Object* target_object = choose_target();
  Vec3 muzzle = get_shot_location();
  Vec3 target_at = target_object ? target_object->transform().position() : muzzle;
  Hero* hero = GI::player.get();
  Vec3 player_at = hero ? hero->position() : target_at;
  switch (type_shoot) {
    case Shoot_Type::SIMPLE: {
      time_to_shoot = 0;
      // The timer is already reset, so an empty volley still waits a full interval; leaving here
      // also avoids dividing by zero below.
      if (simple_count <= 0) return;
      Vec3 aim = target_at + Vec3{engine::Random::range(-target_radius, target_radius), 0.6f, 0} - muzzle;
      aim.z = 0;
      // Too short a vector cannot be normalized, so a target on top of the muzzle gets a shot in
      // the facing direction.
      aim = aim.sqr_length() > 1e-10f ? aim.normalized() : Vec3{static_cast<float>(is_right), 0, 0};
      float step = 2 * simple_spread / static_cast<float>(simple_count);
      for (int32_t i = 0; i < simple_count; ++i)
        start_bullet(muzzle, engine::rotate_z(aim, -simple_spread + static_cast<float>(i) * step), target_at, true);
      break;
    }
    case Shoot_Type::RADIAL:
    case Shoot_Type::RADIAL_CIRCULAR: {
      time_to_shoot = 0;
      if (radial_count <= 0) return;
      for (int32_t i = 0; i < radial_count; ++i) {
        // The ring starts straight up and splits the full turn evenly: four projectiles leave at
        // 0, 90, 180 and 270 degrees.
        float k = static_cast<float>(i) / static_cast<float>(radial_count);
        BulletEnemy* b = get_free_bullet();
        if (!b) return;
        b->init(*this, muzzle, engine::rotate_z({0, 1, 0}, 360.f * k), player_at, true);
        if (type_shoot == Shoot_Type::RADIAL_CIRCULAR) {
          b->angular_speed = radial_circular_bullet_angular_speed;
          // The same fraction of a turn as the direction above, but in radians.
          b->angular_offset = 2 * std::numbers::pi_v<float> * k;
        }
      }
      break;
    }
    case Shoot_Type::CONSTANT: return;  // a stream, not a report
  }
  Audio::PlayAtPosition("enemy_shot", muzzle);  // one report a volley, spaced by the table
}

void Enemy::start_bullet(Vec3 at, Vec3 direction, Vec3 target_point, bool main) {
  if (BulletEnemy* b = get_free_bullet()) b->init(*this, at, direction, target_point, main);
}

// Takes the oldest pooled copy, or builds one when none is usable. Null means the template failed,
// which is logged here, so callers only need to skip the shot.
BulletEnemy* Enemy::get_free_bullet() {
  BulletEnemy* b = nullptr;
  auto it = GI::level.free_enemy_bullets.find(bullet_go);
  while (!b && it != GI::level.free_enemy_bullets.end() && !it->second.empty()) {
    engine::Object* o = it->second.front().get();
    it->second.erase(it->second.begin());
    b = o ? o->get_component<BulletEnemy>() : nullptr;  // copies of a room that is gone are skipped
  }
  if (!b) {
    engine::Object* o = engine::AssetStore::instance().instantiate_now(bullet_go, transform().position());
    b = o ? o->get_component<BulletEnemy>() : nullptr;
    if (!b) {
      engine::Log::errorf("Enemy {}: no projectile template {}", object().name, bullet_go);
      return nullptr;
    }
  }
  // The profile travels with the projectile, so the owner may die while it flies.
  fill_profile(b->profile);
  // destroy_bullet files the projectile by this key, so it must match the pool searched above.
  if (b->pool_key != bullet_go) b->pool_key = bullet_go;
  return b;
}

// The critical roll is left out of damage; its chance and multiplier are copied instead. Enrage
// and HOLY count as they stand now, so later changes to the owner do not reach a projectile in
// flight.
void Enemy::fill_profile(Shot_Profile& s) const {
  s.damage = damage * (verify_has_behavior(STRONG) ? 2.f : 1.f) * (enraged() ? damage_inc : 1.f) *
             (condition_active(HOLY) ? 0.75f : 1.f);
  s.crit_chance = crit_chance;
  s.crit_damage = crit_damage;
  s.bullet_speed = bullet_speed;
  s.bullet_life = bullet_life;
  s.area_damage = area_damage;
  s.ricochet_radial_count = ricochet_radial_count;
  s.apply_debuff = apply_debuff;
  s.applied_count = static_cast<int32_t>(
      std::min({applied_conditions.size(), applied_conditions_duration.size(), Shot_Profile::kMaxConditions}));
  for (int32_t i = 0; i < s.applied_count; ++i) {
    s.applied_conditions[static_cast<size_t>(i)] = applied_conditions[static_cast<size_t>(i)];
    s.applied_conditions_duration[static_cast<size_t>(i)] = applied_conditions_duration[static_cast<size_t>(i)];
  }
  s.shovel = verify_has_behavior(SHOVEL);
  s.falling = verify_has_behavior(FALLING_PROJECTILE);
  s.bouncy = verify_has_behavior(BOUNCY_SHOTS);
  s.ricochet = verify_has_behavior(RICOCHET_BULLETS_RADIAL);
  s.damage_in_area = damage_in_area;
  s.bullet_follow_player = bullet_follow_player;
  s.can_pass_ground = can_pass_ground;
  s.owner_x = transform().position().x;
}

void Enemy::prewarm_bullets() {
  bool shoots = verify_has_behavior(RANGED) || verify_has_behavior(RANGED_LOOK_PLAYER) || shoot_only_death ||
                std::find(attacks.begin(), attacks.end(), RANGED_LOOK_PLAYER) != attacks.end();
  if (!shoots || fire_rate <= 0) return;
  // A stream is counted as ten shots a second plus one: 1.5 seconds gives 16.
  int32_t volley = type_shoot == Shoot_Type::SIMPLE     ? simple_count
                   : type_shoot == Shoot_Type::CONSTANT ? static_cast<int32_t>(time_shoot_counter * 10) + 1
                                                        : radial_count;
  // Each shot may split, so 3 shots with 8 splinters count as 27; four such volleys make 108,
  // which the clamp below cuts to 96.
  if (verify_has_behavior(RICOCHET_BULLETS_RADIAL)) volley *= 1 + ricochet_radial_count;
  auto& pool = GI::level.free_enemy_bullets[bullet_go];
  pool.reserve(256);
  // Shooters share a template's pool, so each adds its own share.
  int32_t wanted = std::clamp(volley * 4, 0, 96);
  for (int32_t k = 0; k < wanted; ++k) {
    engine::Object* o = engine::AssetStore::instance().instantiate_now(bullet_go, transform().position());
    auto* b = o ? o->get_component<BulletEnemy>() : nullptr;
    if (!b) return;
    b->pool_key = bullet_go;
    // Marked as pooled before it is stored, so destroy_bullet will not add it again.
    b->in_pool = true;
    o->set_active(false);
    pool.push_back(o);
  }
}

void Enemy::destroy_bullet(BulletEnemy* b) {
  // A hit and the end of its life in one tick must not put it in the pool twice.
  if (!b || b->in_pool) return;
  b->in_pool = true;
  b->object().set_active(false);
  GI::level.free_enemy_bullets[b->pool_key].push_back(&b->object());
}

}  // namespace vorlash
