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
  world_.bind(character_controller, layer_collision, layer_platform);
  conditions.fill(0);
  last_time_conditions.fill(0);
  conditions_duration.fill(0);
  last_tick_time.fill(0);
  // Gravity and take-off speed that rise max_jump_height in half of max_jump_time.
  MotionRules jumps = MotionRules::with_jump(max_jump_height, max_jump_time);
  gravity = jumps.gravity;
  inital_jump_velocity = jumps.jump_velocity;
}

void Player::start() { run_start(); }

void Player::on_destroy() {
  if (GI::player.get() == this) GI::player = nullptr;
}

void Player::update() {
  // A fallen hero waits for the revive screen or the run's end.
  if (GI::is_loading || engine::Time::is_paused() || health <= 0) {
    hold_controls(engine::Time::delta_time());
    return;
  }
  per_frame_step(engine::Time::delta_time());
}

// The hero's tick: its motion, then aiming and firing, conditions, the block, shields and the
// dash's cool-down. Steps owned by other systems are calls here so the order stays in one place.
void Player::per_frame_step(float dt) {
  motion_step(dt);
  sneaky_counter -= dt;
  fire_step(dt);
  update_animator();
  expire_conditions();
  // The block readies once its cool-down ran out; the shields switch on with their perk (the perk
  // circles turn by themselves).
  counter_block -= dt;
  if (counter_block <= 0) can_block = true;
  if (rotating_shields && has(ROTATING_SHIELDS) && !rotating_shields->object().active_self())
    rotating_shields->object().set_active(true);
  if (has(UNBREAKABLE)) update_unbreakable(dt);
  update_dash_cooldown(dt);
  old_position = transform().position();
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
