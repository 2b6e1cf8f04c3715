// The hero's side of its motion: the controls it gathers during a tick, the state and rules it
// hands the motion step (hero_motion), and what it shows and hears of a step's jumps, landings
// and dash. The movement perks that the keys do not reach (levitate, stomp) and the pushes of
// enemies act on the state between ticks.
#include <algorithm>
#include <cmath>

#include "combat/weapon.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/components/physics.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/joystick.hpp"
#include "fx/audio.hpp"
#include "fx/visual_effects.hpp"
#include "game/config/player_config.hpp"
#include "player/player.hpp"
#include "player/unit_animator.hpp"

namespace vorlash {

MotionState Player::motion_state() const {
  MotionState s;
  engine::Vec3 at = transform().position();
  s.feet = {at.x, at.y};
  s.dp = dp;
  s.ddp = ddp;
  s.p = p;
  s.jump_count = jump_count;
  s.jump_buffer_counter = jump_buffer_counter;
  s.is_jumping = is_jumping;
  s.is_falling = is_falling;
  s.fall_multiplier = fall_multiplier;
  s.on_ice_ground = on_ice_ground;
  s.is_pushed_by_enemy = is_pushed_by_enemy;
  s.time_elapsed_pushed_by_enemy = time_elapsed_pushed_by_enemy;
  s.in_shovel = in_shovel;
  s.shovel_dir = shovel_dir;
  s.jumped = jumped_;
  s.grounded = grounded_;
  s.platforms = platforms_;
  return s;
}

void Player::take_motion(const MotionState& s) {
  dp = s.dp;
  ddp = s.ddp;
  p = s.p;
  jump_count = s.jump_count;
  jump_buffer_counter = s.jump_buffer_counter;
  is_jumping = s.is_jumping;
  is_falling = s.is_falling;
  fall_multiplier = s.fall_multiplier;
  on_ice_ground = s.on_ice_ground;
  is_pushed_by_enemy = s.is_pushed_by_enemy;
  time_elapsed_pushed_by_enemy = s.time_elapsed_pushed_by_enemy;
  in_shovel = s.in_shovel;
  shovel_dir = s.shovel_dir;
  jumped_ = s.jumped;
  grounded_ = s.grounded;
  platforms_ = s.platforms;
  fell_platform = platforms_.any();
  active_platform_fall = engine::Collider::from_id(platforms_.tracked);
  world_.pass(platforms_);
}

MotionRules Player::motion_rules(float dt) const {
  MotionRules r;
  r.dt = dt;
  r.gravity = gravity;
  r.jump_velocity = inital_jump_velocity;
  r.grounded_gravity = grounded_gravity;
  r.jump_buffer_time = jump_buffer_time;
  r.acceleration = kNormalAcceleration;
  r.ice_acceleration = kIceAcceleration;
  const float tanker = GI::config.upgrade_tanker_friction_amount * static_cast<float>(run_upgrades[TANKER]);
  r.friction = kBaseFriction + tanker;
  r.ice_friction = kIceFriction + tanker;
  r.extra_jumps = extra_jumps();
  r.wall_jump = has(WALL_JUMP);
  r.dash_ready = dash_enabled && has(DASH);
  r.slow_factor = condition_active(SLOW) ? 1.f - GI::config.percent_slow : 1.f;
  r.frozen = condition_active(FROZEN);
  r.rooted = condition_active(ROOTER);
  r.stunned = condition_active(STUNNER);
  if (character_controller) {
    r.height = character_controller->bounds().size().y;
    r.radius = character_controller->radius();
  }
  return r;
}

void Player::show_motion(const MotionEvents& ev) {
  for (size_t i = 0; i < ev.jump_count; ++i) {
    engine::Vec3 from{ev.jumps[i].x, ev.jumps[i].y, 0};
    Audio::Play("jump");
    VisualEffects::SpawnAtPosition("jump", from, nullptr, 1);
    if (unit_animator) unit_animator->set_trigger("jump");
    if (has(ROCKET_JUMP)) rocket_jump();
    if (has(GRENADE_TOSS) && weapon) weapon->toss_grenade(from);
  }
  for (int i = 0; i < ev.landings; ++i) {
    Audio::Play("fall");
    VisualEffects::SpawnAtPosition("landing", transform().position(), nullptr, 1);
  }
  if (ev.dashed) {
    add_condition(INVINCIBLE, 0.5f);
    dash_enabled = false;
    dash_counter = dash_cooldown;
    Audio::PlayAtPosition("dash", transform().position());
    if (cooldown_dash) cooldown_dash->object().set_active(true);
  }
}

void Player::motion_step(float dt) {
  MotionState s = motion_state();
  MotionEvents ev = step_motion(s, controls_, motion_rules(dt), world_);
  controls_ = {};
  take_motion(s);
  show_motion(ev);
  handle_cold_ground(dt, ev.ddp_after_move, ev.grounded_after_move);
}

void Player::hold_controls(float dt) {
  // Play stands still: what the controls asked is dropped, but a buffered jump still runs out
  // while the next room loads.
  if (controls_.count_down && !controls_.jump_pressed) jump_buffer_counter -= dt;
  controls_ = {};
}

void Player::update_dash_cooldown(float dt) {
  if (dash_enabled) return;
  // Counted down first and ended with less than half a tick to go: testing before counting, or
  // against an exact 0 that summed ticks miss by a rounding, each cost one more tick.
  dash_counter -= dt;
  if (dash_counter < 0.5f * dt) {
    dash_counter = 0;
    dash_enabled = true;
    if (cooldown_dash) {
      cooldown_dash->object().set_active(false);
      cooldown_dash->fill_amount = 1;
    }
  } else if (cooldown_dash) {
    cooldown_dash->fill_amount = dash_counter * 0.5f;
  }
}

void Player::move(engine::Vec2 v) {
  if (condition_active(FROZEN) || condition_active(ROOTER)) {
    is_moving = false;
    return;
  }
  is_moving = v.x != 0;
  if (is_moving)
    stand_still_time = 0;
  else
    stand_still_time += engine::Time::delta_time();
  if (condition_active(STUNNER)) return;
  // Facing follows the input unless an enemy is in sight; enemies out of sight (behind a wall,
  // or merely alive somewhere in the room) must not freeze it.
  if (player_gfx && !is_aiming()) {
    if (v.x > 0) player_gfx->set_local_scale({1, 1, 1});
    if (v.x < 0) player_gfx->set_local_scale({1, 1, -1});
  }
  controls_.move += v.x;
}

void Player::count_down_jump_buffer() { controls_.count_down = true; }

void Player::pressed_jump() { controls_.jump_pressed = true; }

void Player::released_jump() { controls_.jump_released = true; }

void Player::drop_platform() { controls_.drop = true; }

void Player::dash() { controls_.dash = true; }

void Player::jump() {
  MotionState s = motion_state();
  MotionEvents ev;
  motion_jump(s, motion_rules(engine::Time::delta_time()), ev);
  take_motion(s);
  show_motion(ev);
}

void Player::rocket_jump() {
  VisualEffects::SpawnAtPosition("rocket_jump", transform().position(), &transform(), 1);
  std::array<engine::Collider*, 16> hits{};
  size_t n = engine::Physics::overlap_sphere(transform().position(), radius_rocket, hits);
  // Each enemy once, however many colliders it has; collected first, as a death edits the room.
  std::array<engine::Ref<Unit>, 16> struck{};
  size_t count = 0;
  for (size_t i = 0; i < n; ++i) {
    Unit* u = hits[i]->object().get_component_in_parent<Unit>();
    if (!u || u == this || !u->is_alive()) continue;
    if (std::find(struck.begin(), struck.begin() + count, engine::Ref<Unit>(u)) == struck.begin() + count)
      struck[count++] = u;
  }
  for (size_t i = 0; i < count; ++i)
    if (Unit* u = struck[i].get(); u && u->is_alive()) u->take_damage(damage_rocket, false);
}

void Player::start_levitate() {
  if (has(LEVITATE)) fall_multiplier = 0.1f;
}

void Player::end_levitate() {
  if (has(LEVITATE)) fall_multiplier = 1;
}

void Player::stomp() {
  if (has(STOMP) && !condition_active(FROZEN)) dp.y = -80;
}

void Player::add_force(engine::Vec3 dir, float force) {
  dp.x = dir.x * force;
  dp.y = std::fabs(dir.y) * force;
  is_pushed_by_enemy = true;
}

void Player::stomp_bounce() {
  jump();
  jump_count = 0;
}

void Player::shovel(int32_t dir) {
  shovel_dir = dir;
  in_shovel = true;
}

void Player::teleport_player(engine::Vec3 position) {
  // An enabled controller would put the hero back where it was.
  if (character_controller) character_controller->set_enabled(false);
  transform().set_position(position);
  if (character_controller) {
    character_controller->set_enabled(true);
    character_controller->sync_pose();
  }
  transform().snap_interpolation();
  old_position = position;
}

bool Player::is_grounded() {
  MotionState s = motion_state();
  bool grounded = probe_ground(s, world_);
  on_ice_ground = s.on_ice_ground;
  return grounded;
}

bool Player::on_the_wall() { return on_wall(motion_state(), motion_rules(engine::Time::delta_time()), world_); }

int32_t Player::extra_jumps() const { return has(TRIPLE_JUMP) ? 2 : 1; }

float Player::player_friction() const {
  const MotionRules r = motion_rules(engine::Time::delta_time());
  return on_ice_ground && !is_pushed_by_enemy ? r.ice_friction : r.friction;
}

void Player::release_platforms() {
  platforms_ = {};
  fell_platform = false;
  active_platform_fall = nullptr;
  world_.pass(platforms_);
}

void Player::reset_mobile_input() {
  engine::Transform* parent = transform().parent();
  if (!parent) return;
  if (auto* stick = parent->object().get_component_in_children<engine::ui::Joystick>()) stick->force_release();
}

}  // namespace vorlash
