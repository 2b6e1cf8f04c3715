// The per-tick loop: aura, contact hit, behaviour flags, movement, the constant stream, the hit
// blink, conditions and the fall out of the room.
#include <algorithm>
#include <cmath>
#include <span>

#include "enemies/bullet_enemy.hpp"
#include "enemies/enemy.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/components/physics.hpp"
#include "engine/routine/routine.hpp"
#include "engine/routine/scheduler.hpp"
#include "fx/comfort.hpp"
#include "game/active_level.hpp"
#include "game/gi.hpp"
#include "game/upgrade.hpp"

namespace vorlash {
namespace {

constexpr float kZeroGHeadroom = 1.5f;  // below the room's top, room for the body

using engine::Vec3;

uint32_t probe_mask(bool ground_only) {
  return engine::layer_bit(engine::kLayerGround) | (ground_only ? 0u : engine::layer_bit(engine::kLayerPlatform));
}

// Switches the pair's collisions back on after the contact hit's grace.
engine::Routine collision_grace(engine::Ref<engine::Collider> a, engine::Ref<engine::Collider> b, float seconds) {
  co_await engine::wait_seconds(seconds);
  if (a && b) engine::Physics::ignore_collision(a.get(), b.get(), false);
}

// A platform being crossed is neither floor nor wall.
bool any_but_crossed(std::span<engine::Collider* const> hits, size_t n, const engine::Collider* crossed) {
  for (size_t i = 0; i < n; ++i)
    if (hits[i] != crossed) return true;
  return false;
}

}  // namespace

engine::Object* Enemy::choose_target() {
  Hero* hero = GI::player.get();
  if (hero && hero->DummyIsActive)
    if (engine::Object* decoy = hero->dummy.get()) {
      target_transform = decoy;
      return decoy;
    }
  engine::Object* o = hero ? &hero->object() : nullptr;
  target_transform = o;
  return o;
}

void Enemy::update() {
  if (GI::is_loading || engine::Time::is_paused() || is_dead) return;
  time = static_cast<float>(engine::Time::time());
  dt = engine::Time::delta_time();
  Hero* hero = GI::player.get();
  if (!hero) {
    engine::Log::error("Missing player");
    return;
  }
  Vec3 d = hero->position() - transform().position();
  float d2 = d.x * d.x + d.y * d.y;
  curse_aura(*hero, d2);
  contact_hit(*hero, d2);
  if (is_dead) return;  // a stomp can kill it
  if (!is_freeze)
    for (Behaviors b : behaviors)
      if (BehaviorStep step = behavior_step(b)) {
        step(*this);
        if (is_dead) return;
      }
  movement_step();
  constant_stream();
  hit_blink();
  expire_conditions();
  handle_condition();
  if (is_dead) return;
  if (transform().position().y < -1) death(false);  // fell out of the room
}

void Enemy::curse_aura(Hero& player, float d2) {
  if (verify_has_behavior(CURSED) && d2 <= area_cursed * area_cursed) {
    counter_cursed -= dt;
    if (counter_cursed > 0) return;
    counter_cursed = time_to_damage_cursed;
    attacks_handle(player);
    player.take_damage(damage_cursed * (condition_active(HOLY) ? 0.75f : 1.f), false);
  } else {
    counter_cursed = time_to_damage_cursed;
  }
}

void Enemy::contact_hit(Hero& player, float d2) {
  if (d2 > distance_to_collision || time < last_attack_time + time_between_collision) return;
  if (player.has(STOMP) && player.velocity().y < -70) {
    player.stomp_bounce();
    take_damage(500, false);
    return;
  }
  if (player.conditions[PHANTOM] != 0) return;
  last_attack_time = time;
  attacks_handle(player);
  player.take_damage(get_bullet_damage(), false);
  Vec3 away = player.position() - transform().position();
  away.z = 0;
  away = away.sqr_length() > 1e-8f ? away.normalized() : Vec3{static_cast<float>(is_right), 0, 0};
  player.add_force(away, 15);
  auto* hero_body = player.object().get_component<engine::CharacterController>();
  if (m_collider && hero_body) {
    engine::Physics::ignore_collision(m_collider, hero_body, true);
    engine::start_routine(this, collision_grace(m_collider, hero_body, time_between_collision));
  }
}

void Enemy::handle_ranged_behavior(bool look_the_player) {
  if (shoot_only_death) return;
  fire_t += dt;
  Hero* hero = GI::player.get();
  float sneaky = hero ? hero->sneaky_counter : 0;
  // A zero fire rate never fires; a zero wind-up still fires (on the tick the shot is started).
  if (fire_rate > 0 && fire_t >= fire_rate && time_to_shoot <= 0 && sneaky <= 0 && can_shoot_player()) {
    fire_t = time_shoot_counter;
    time_to_shoot = time_shoot_counter;
    if (time_to_shoot <= 0) time_to_shoot = dt > 0 ? dt * 0.5f : 1e-4f;
  }
  if (time_to_shoot > 0) {
    time_to_shoot -= dt;
    if (look_the_player && gfx)
      if (engine::Object* target = choose_target()) {
        Vec3 s = gfx->local_scale();
        s.z = transform().position().x > target->transform().position().x ? std::fabs(s.z) : -std::fabs(s.z);
        gfx->set_local_scale(s);
      }
    if (time_to_shoot <= 0) {
      if (m_material && t_blink <= 0) m_material->tint = rest_tint();
      shoot();
    }
  }
  ddp = {0, 0};
}

bool Enemy::can_shoot_player() {
  if (can_pass_ground) return true;
  engine::Object* target = choose_target();
  if (!target) return false;
  Vec3 from = get_shot_location();
  Vec3 to = target->transform().position() + Vec3{0, 0.6f, 0};
  Vec3 ray = to - from;
  ray.z = 0;
  float length = ray.length();
  if (length < 1e-4f) return true;
  uint32_t mask = engine::layer_bit(engine::kLayerPlayer) | engine::layer_bit(engine::kLayerGround);
  Hero* hero = GI::player.get();
  if (hero && hero->has(DUMMY)) mask |= engine::layer_bit(engine::kLayerDecoy);
  auto hit = engine::Physics::raycast(from, ray / length, length, mask);
  return !(hit && hit->collider && hit->collider->object().tag == "Ground");
}

Vec3 Enemy::get_shot_location() const {
  return transform().position() + Vec3{shot_offset.x * static_cast<float>(is_right), shot_offset.y, shot_offset.z};
}

bool Enemy::is_grounded() {
  Vec3 at = transform().position() + Vec3{0.5f * static_cast<float>(is_right), -0.5f, 0};
  if (m_collider && m_collider->center().y > 0) at.y += 0.5f;  // feet at the position: probe just under them
  size_t n = engine::Physics::overlap_sphere(at, radius_grounded, hit_grounded, probe_mask(ground_only));
  return any_but_crossed(hit_grounded, n, current_platform.get());
}

bool Enemy::verify_hit_wall() {
  // Beyond its own body at least: a big walker's probe would sit inside it and never meet a wall.
  float reach = std::max(look_distance, m_collider ? m_collider->radius() + 0.05f : 0.f);
  Vec3 at = transform().position() + Vec3{reach * static_cast<float>(is_right), 0, 0};
  if (m_collider && m_collider->center().y > 0) at.y += m_collider->center().y;
  size_t n = engine::Physics::overlap_sphere(at, radius_wall, hit_wall, probe_mask(ground_only));
  return any_but_crossed(hit_wall, n, current_platform.get());
}

bool Enemy::verify_hit_walker() {
  // Bodies do not block each other, so walkers that meet turn back like at a wall instead of
  // walking into one heap.
  float reach = m_collider ? m_collider->radius() : 0.4f;
  Vec3 at = transform().position() + Vec3{reach * static_cast<float>(is_right), 0, 0};
  if (m_collider && m_collider->center().y > 0) at.y += m_collider->center().y;
  size_t n = engine::Physics::overlap_sphere(at, reach, hits_forward, engine::layer_bit(engine::kLayerEnemy));
  for (size_t i = 0; i < n; ++i) {
    if (&hits_forward[i]->object() == &object()) continue;
    Enemy* other = hits_forward[i]->object().get_component<Enemy>();
    if (!other || other->type_movement != Movement_Type::WALK) continue;
    // Only one ahead in the direction of travel counts, so two that touch part instead of both
    // turning back and forth.
    if ((other->transform().position().x - transform().position().x) * static_cast<float>(is_right) > 0) return true;
  }
  return false;
}

Vec3 Enemy::random_point_in_radius() const {
  Vec3 at = transform().position();
  int angle = at.y > 2 ? engine::Random::range(-100, 100) : engine::Random::range(-360, 360);
  Vec3 direction = engine::rotate_z({0, -1, 0}, static_cast<float>(angle));
  uint32_t mask = engine::layer_bit(engine::kLayerGround) | engine::layer_bit(engine::kLayerPlatform);
  if (auto hit = engine::Physics::raycast(at, direction, move_radius, mask)) return {hit->point.x, hit->point.y, at.z};
  return at + direction * move_radius;
}

void Enemy::move_to_target() {
  fly_target_p = random_point_in_radius();
  Vec3 to = fly_target_p - transform().position();
  to.z = 0;
  fly_target_dir = to.normalized();  // zero when the point is where it stands
}

void Enemy::movement_step() {
  auto move = [&](Vec3 v) {
    if (m_collider)
      m_collider->move({v.x, v.y, 0});
    else
      transform().set_position(transform().position() + Vec3{v.x, v.y, 0});
  };
  switch (type_movement) {
    case Movement_Type::KEEP_DISTANCE: break;
    case Movement_Type::CHASE_PLAYER: {
      can_move = !is_freeze;
      engine::Object* target = choose_target();
      if (!is_flying || !can_move || !target) break;
      if (time_to_recalculate_dir <= 0) {
        time_to_recalculate_dir = 0.5f;
        Vec3 to = target->transform().position() - transform().position();
        to.z = 0;
        dir = to.normalized() * (dt * get_speed());
      }
      move(dir);
      time_to_recalculate_dir -= dt;
      break;
    }
    case Movement_Type::RANDOM_FLY_POINT: {
      if (time_to_shoot != 0 || in_charge) {
        can_move = false;
        break;
      }
      can_move = !is_freeze;
      if (!can_move) break;
      Vec3 to = fly_target_p - transform().position();
      if (to.x * to.x + to.y * to.y <= 9 || time_to_change_target <= 0) {
        move_to_target();
        time_to_change_target = 3;
      }
      move(fly_target_dir * (dt * get_speed()));
      time_to_change_target -= dt;
      break;
    }
    case Movement_Type::WALK: walk_step(); break;
    case Movement_Type::FOLLOW_ALLIE: {
      can_move = !is_freeze;
      Enemy* ally = nullptr;
      if (engine::Object* o = allie_target.get()) ally = o->get_component<Enemy>();
      if (!can_move || !ally || !ally->is_alive()) break;
      Vec3 to = ally->transform().position() + offset - transform().position();
      to.z = 0;
      move(to.normalized() * (dt * get_speed()));
      break;
    }
    case Movement_Type::ZERO_G: {
      if (time_to_shoot != 0) {
        can_move = false;
        break;
      }
      can_move = !in_charge;
      if (!can_move) break;
      ddp.y = 15;
      dp += ddp * dt;
      p = ddp * (0.5f * dt * dt) + dp * dt;
      float y = transform().position().y;
      // Under an open sky it hangs at the top of the walls instead of rising out of the room.
      if (GI::level.extent && y + p.y > GI::level.extent->max.y - kZeroGHeadroom) {
        p.y = std::max(0.f, GI::level.extent->max.y - kZeroGHeadroom - y);
        dp.y = 0;
      }
      move({p.x, p.y, 0});
      if (std::fabs(transform().position().y - y) < 1e-5f) dp.y = 0;
      break;
    }
    case Movement_Type::AROUND_PLATFORM: around_platform(); break;
  }
}

void Enemy::walk_step() {
  if (can_movement_shooting)
    can_move = !is_freeze;
  else
    can_move = !(time_to_shoot != 0 || in_charge || is_freeze) && !in_jump;
  bool grounded = is_grounded();
  if (can_move) {
    // "Stood on ground last tick" is kept as a flag: the grounded velocity can also be reached
    // by a landing, so comparing dp.y with it alone would miss a ledge.
    bool at_ledge = !can_fall && !grounded && (was_grounded || std::fabs(dp.y - grounded_gravity) < 1e-4f);
    if ((verify_hit_wall() || at_ledge || verify_hit_walker()) && !verify_has_behavior(LOOK_AT)) {
      is_right = -is_right;
      if (gfx && !verify_has_behavior(DONT_ROTATE_IN_WALK)) {
        Vec3 s = gfx->local_scale();
        gfx->set_local_scale({s.x, s.y, -s.z});
      }
      grounded = is_grounded();
    }
  }
  if (!in_jump) {
    if (grounded && dp.y < 0)
      dp.y = grounded_gravity;
    else
      dp.y += 0.5f * gravity * fall_multiplier * dt;
  }
  was_grounded = grounded && dp.y <= 0;
  if (!can_move) return;
  ddp.x = get_speed() * static_cast<float>(is_right) * 100.f - 15.f * dp.x;
  p.x = ddp.x * dt * dt * 0.5f + (dp.x + ddp.x * dt) * dt;
  dp.x += ddp.x * dt;
  p.y = dp.y * dt;
  if (m_collider) {
    engine::MoveResult r = m_collider->move({p.x, p.y, 0});
    if (r.above && dp.y > 0) dp.y = 0;
  } else {
    transform().set_position(transform().position() + Vec3{p.x, p.y, 0});
  }
}

void Enemy::around_platform() {
  Vec3 at = transform().position();
  // `is_right` -1 crawls the outline the other way round: the mirror of every step.
  auto dir = static_cast<float>(is_right);
  uint32_t mask = engine::layer_bit(engine::kLayerGround) | engine::layer_bit(engine::kLayerPlatform);
  size_t below = engine::Physics::overlap_sphere(at - transform().up() * 0.3f, 0.25f, hits_down, mask);
  size_t ahead = engine::Physics::overlap_sphere(at + transform().right() * (0.1f * dir), 0.25f, hits_forward, mask);
  if (below > 0) found_ground = true;
  if (ahead > 0) {
    transform().rotate_z(90 * dir);
  } else if (below == 0 && found_ground) {
    transform().rotate_z(-90 * dir);
    found_ground = false;
  }
  // The crawler hugs the outline itself; its capsule would snag on the corners it turns.
  Vec3 step = transform().right() * (get_speed() * dt * dir);
  // Over the room's walls lies the outside: the crawler turns back at the edge of the room.
  if (const auto& room = GI::level.extent;
      room && !room->contains({at.x + step.x, at.y + step.y}) && room->contains({at.x, at.y})) {
    is_right = -is_right;
    if (gfx) {
      Vec3 s = gfx->local_scale();
      gfx->set_local_scale({s.x, s.y, -s.z});
    }
    return;
  }
  transform().set_position(at + step);
  if (m_collider) m_collider->sync_pose();
}

void Enemy::constant_stream() {
  if (type_shoot != Shoot_Type::CONSTANT || is_freeze || shoot_only_death) return;
  if (time_to_shoot > 0) {
    if (static_cast<int>(time_to_shoot * 20) % 2 == 1) {
      engine::Object* target = choose_target();
      if (!target) return;
      Vec3 aim = target->transform().position() + Vec3{engine::Random::range(-target_radius, target_radius), 0, 0};
      Vec3 direction = engine::rotate_z({0, 1, 0}, engine::Random::range(0.f, 360.f));
      start_bullet(get_shot_location(), direction, aim, true);
    }
  } else {
    time_to_shoot = 0;
  }
}

void Enemy::hit_blink() {
  if (t_blink <= 0) return;
  // The blink is as strong as the player's hit-flash setting lets it be (off: no blink at all).
  if (m_material)
    m_material->tint = static_cast<int>(t_blink * 10) % 2 == 1 && Comfort::flashes > 0
                           ? mix(engine::Color::rgb(255, 60, 60), rest_tint(), 1 - Comfort::flashes)
                           : rest_tint();
  t_blink -= dt;
}

}  // namespace vorlash
