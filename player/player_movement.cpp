// Horizontal acceleration, gravity, jumps, probes and the movement perks.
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

namespace {
constexpr float kNormalAcceleration = Player::kNormalAcceleration;
constexpr float kIceAcceleration = Player::kIceAcceleration;
constexpr float kBaseFriction = Player::kBaseFriction;
constexpr float kIceFriction = Player::kIceFriction;
constexpr float kDashSpeed = 30;

bool is_ice(const engine::Collider* c) {
  const std::string& tag = c->object().tag;
  return tag == "IceGround" || tag == "IcePlatform";
}
}  // namespace

void Player::integrate_motion(float dt) {
  bool ice = on_ice_ground && !is_pushed_by_enemy;
  float a = ice ? kIceAcceleration : kNormalAcceleration;
  float f = player_friction();
  ddp.x = a * ddp.x - f * dp.x;
  ddp.y = a * ddp.y;
  dp += dt * ddp;
  p = dt * dp + 0.5f * dt * dt * ddp;
  if (condition_active(SLOW)) p *= 1.f - GI::config.percent_slow;
  if (condition_active(FROZEN)) {
    dp = {0, 0};
    ddp = {0, 0};
    p = {0, 0};
  }
  if (condition_active(ROOTER)) p.x = 0;
  if (!character_controller) return;
  // Open a platform overhead before the move, so the take-off frame passes it too.
  if (p.y > 0) platform_fall(true);
  engine::MoveResult r = character_controller->move({p.x, p.y, 0});
  // Pressed against a wall the speed stays what the wall allows, so a jump or a turn away from
  // it starts from rest rather than from a run it never made.
  if (r.sides && std::fabs(r.moved.x) < 0.5f * std::fabs(p.x)) dp.x = 0;
  // A head bump on solid ground ends the rise instead of gliding along the ceiling.
  if (r.above && dp.y > 0 && solid_overhead()) dp.y = 0;
}

void Player::take_off(float dt) {
  if (!character_controller) return;
  float rise = dt * dp.y;
  if (condition_active(SLOW)) rise *= 1.f - GI::config.percent_slow;
  if (rise <= 0) return;
  platform_fall(true);
  engine::MoveResult r = character_controller->move({0, rise, 0});
  if (r.above && solid_overhead()) dp.y = 0;
}

bool Player::solid_overhead() const {
  float height = character_controller ? character_controller->height() : 1.2f;
  engine::Vec3 head = transform().position() + engine::Vec3{0, height - 0.05f, 0};
  return engine::Physics::raycast(head, {0, 1, 0}, 0.2f, layer_collision & ~layer_platform).has_value();
}

void Player::land() {
  Audio::Play("fall");
  VisualEffects::SpawnAtPosition("landing", transform().position(), nullptr, 1);
}

void Player::apply_contact() {
  bool grounded = is_grounded();
  // The probe reaches 0.1 below the feet: a landing settles onto the ground at once, so a jump
  // taken on this tick leaves from the ground and not from where the probe first touched it.
  if (grounded && dp.y < grounded_gravity && character_controller) character_controller->move({0, -0.12f, 0});
  if (grounded || on_the_wall()) {
    if (is_jumping) land();
    is_jumping = false;
    is_falling = false;
    fall_multiplier = 1;
    jump_count = 0;
  } else {
    platform_fall(true);
  }
}

void Player::apply_vertical_velocity(float dt) {
  is_falling = dp.y < grounded_gravity;
  bool wall = on_the_wall();
  bool grounded = is_grounded();
  if (wall || !grounded) {
    if (is_falling && !wall)
      dp.y += 0.5f * gravity * fall_multiplier * dt;
    else if (!wall || fell_platform)
      dp.y += 0.5f * gravity * dt;
    else
      dp.y = 2.f * grounded_gravity;
  } else if (!jumped_this_frame_) {
    // A jump taken on this frame (the buffered one on landing) keeps its take-off speed.
    dp.y = grounded_gravity;
    if (is_falling) land();
    is_falling = false;
  }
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
  ddp += v;
}

void Player::count_down_jump_buffer(float dt) {
  uint64_t frame = engine::Time::frame_count();
  if (frame == buffer_counted_frame_) return;
  buffer_counted_frame_ = frame;
  jump_buffer_counter -= dt;
}

void Player::pressed_jump() {
  // The press tick keeps the whole buffer, whichever control asks to count it down after.
  buffer_counted_frame_ = engine::Time::frame_count();
  jump_buffer_counter = jump_buffer_time;
  if (extra_jumps() >= jump_count) jump();
}

void Player::released_jump() {
  if (dp.y > 0) dp.y /= 3.f;
}

void Player::jump() {
  if (condition_active(FROZEN) || condition_active(ROOTER) || condition_active(STUNNER)) return;
  Audio::Play("jump");
  VisualEffects::SpawnAtPosition("jump", transform().position(), nullptr, 1);
  is_jumping = true;
  jump_buffer_counter = 0;
  if (unit_animator) unit_animator->set_trigger("jump");
  dp.y = inital_jump_velocity;
  jump_count += 1;
  jumped_this_frame_ = true;
  if (has(ROCKET_JUMP)) rocket_jump();
  if (has(GRENADE_TOSS) && weapon) weapon->toss_grenade(transform().position());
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

void Player::drop_platform() { platform_fall(false); }

void Player::dash() {
  if (!dash_enabled || !has(DASH)) return;
  if (condition_active(FROZEN) || condition_active(ROOTER)) return;
  engine::Vec2 n = dp.sqr_length() > 1e-12f ? dp.normalized() : engine::Vec2{0, 0};
  dp = {2.f * kDashSpeed * n.x, kDashSpeed * n.y};
  add_condition(INVINCIBLE, 0.5f);
  dash_enabled = false;
  dash_counter = dash_cooldown;
  Audio::PlayAtPosition("dash", transform().position());
  if (cooldown_dash) cooldown_dash->object().set_active(true);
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
  engine::Vec3 feet = transform().position();
  size_t count =
      engine::Physics::overlap_sphere(feet + engine::Vec3{0, 0.05f, 0}, 0.15f, colliders, layer_collision, false);
  engine::Collider* tracked = active_platform_fall.get();
  for (size_t i = 0; i < count; ++i) {
    if (tracked && colliders[i] == tracked) --count;
    on_ice_ground = is_ice(colliders[i]);
  }
  return count > 0;
}

bool Player::on_the_wall() {
  if (!has(WALL_JUMP) || in_shovel || dp.y > -1) return false;
  engine::Vec3 feet = transform().position();
  engine::Collider* tracked = active_platform_fall.get();
  int total = 0;
  for (float side : {0.25f, -0.25f}) {
    size_t n = engine::Physics::overlap_sphere(feet + engine::Vec3{side, 0.5f, 0}, 0.19f, wall_collider,
                                               layer_collision, false);
    for (size_t i = 0; i < n; ++i)
      if (wall_collider[i] != tracked) ++total;
  }
  return total > 0;
}

int32_t Player::extra_jumps() const { return has(TRIPLE_JUMP) ? 2 : 1; }

float Player::player_friction() const {
  float f = (on_ice_ground && !is_pushed_by_enemy) ? kIceFriction : kBaseFriction;
  return f + GI::config.upgrade_tanker_friction_amount * static_cast<float>(run_upgrades[TANKER]);
}

void Player::reset_mobile_input() {
  engine::Transform* parent = transform().parent();
  if (!parent) return;
  if (auto* stick = parent->object().get_component_in_children<engine::ui::Joystick>()) stick->force_release();
}

}  // namespace vorlash
