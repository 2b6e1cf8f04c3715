#include "player/player.hpp"

#include "combat/perk_circle.hpp"
#include "combat/weapon.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/components/collider.hpp"
#include "engine/scene/world.hpp"
#include "player/unit_animator.hpp"

namespace vorlash {

Player* Player::current() { return dynamic_cast<Player*>(GI::player.get()); }

void Player::awake() {
  GI::player = this;
  m_transform = &transform();
  if (engine::Transform* parent = transform().parent())
    engine::dont_destroy_on_load(&parent->root()->object());
  else
    engine::dont_destroy_on_load(&object());
  if (!character_controller) character_controller = object().get_component<engine::CharacterController>();
  if (!unit_animator) unit_animator = object().get_component_in_children<UnitAnimator>();
  if (!weapon) weapon = object().get_component<Weapon>();
  if (layer_collision == 0)
    layer_collision = engine::layer_bit(engine::kLayerGround) | engine::layer_bit(engine::kLayerPlatform);
  if (layer_platform == 0) layer_platform = engine::layer_bit(engine::kLayerPlatform);
  conditions.fill(0);
  last_time_conditions.fill(0);
  conditions_duration.fill(0);
  last_tick_time.fill(0);
  // Gravity and take-off speed that rise max_jump_height in half of max_jump_time.
  float h = max_jump_height;
  float t = max_jump_time * 0.5f;
  if (t <= 0) t = 0.25f;
  gravity = -2.f * h / (t * t);
  inital_jump_velocity = 2.f * h / t;
}

void Player::start() { run_start(); }

void Player::on_destroy() {
  if (GI::player.get() == this) GI::player = nullptr;
}

void Player::update() {
  if (GI::is_loading || engine::Time::is_paused()) return;
  per_frame_step(engine::Time::delta_time());
}

// The hero's tick. Steps owned by other systems (cold ground, aiming and firing, perk circles)
// are hooks here so the order stays in one place.
void Player::per_frame_step(float dt) {
  handle_fell_platform();  // 1
  restore_released_platforms();

  if (is_pushed_by_enemy) {  // 2
    time_elapsed_pushed_by_enemy += dt;
    if (time_elapsed_pushed_by_enemy >= 0.2f && is_grounded()) {
      is_pushed_by_enemy = false;
      time_elapsed_pushed_by_enemy = 0;
    }
  }

  integrate_motion(dt);    // 3
  handle_cold_ground(dt);  // 4
  apply_contact();         // 5

  if (jump_buffer_counter > 0 && extra_jumps() >= jump_count) {  // 6
    jump();
    // Leaves on the landing tick, as a press on that tick would.
    if (jumped_this_frame_) take_off(dt);
  }

  sneaky_counter -= dt;  // 7
  fire_step(dt);

  update_animator();            // 8
  apply_vertical_velocity(dt);  // 9
  expire_conditions();          // 10
  // 11: the block readies once its cooldown ran out; the shields switch on with their perk (the
  // perk circles turn by themselves).
  counter_block -= dt;
  if (counter_block <= 0) can_block = true;
  if (rotating_shields && has(ROTATING_SHIELDS) && !rotating_shields->object().active_self())
    rotating_shields->object().set_active(true);
  update_dash_cooldown(dt);  // 12

  if (in_shovel) {  // 13
    in_shovel = false;
    dp.x += 150.f * static_cast<float>(shovel_dir);
  }

  old_position = transform().position();  // 14
  ddp = {0, 0};
  jumped_this_frame_ = false;
}

float Player::bullet_damage() { return weapon ? weapon->get_bullet_damage() : 0.f; }

void Player::fire_death_nova(engine::Vec3 at, float multiplier) {
  if (weapon) weapon->death_nova(at, multiplier);
}

void Player::update_animator() {
  if (!unit_animator) return;
  unit_animator->set_bool("grounded", is_grounded());
  bool controller_ground = character_controller && character_controller->is_grounded();
  unit_animator->set_bool("run", is_moving && controller_ground);
}

}  // namespace vorlash
