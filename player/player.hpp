#pragma once
// The hero. One Player component on the hero object; it registers itself as GI::player on
// wake-up. Its per-tick routine runs movement, aiming and firing, conditions and perk circles in a
// fixed order. State is grouped by concern; lifetimes: movement state per room, run state (health,
// experience, gold, perks) per run and copied into the run record.
#include <array>
#include <cstdint>

#include "combat/upgrade.hpp"
#include "engine/core/math.hpp"
#include "engine/scene/object.hpp"
#include "game/gi.hpp"
#include "player/conditions.hpp"

namespace engine {
class CharacterController;
class Collider;
}  // namespace engine

namespace vorlash {

class HealthBar;
class HUD;

class Player : public engine::Component {
 public:
  // --- Movement (per room) ---
  engine::CharacterController* character_controller = nullptr;
  engine::Vec2 ddp{};
  engine::Vec2 dp{};
  engine::Vec2 p{};
  float gravity = -9.8f;
  float grounded_gravity = -0.5f;
  float inital_jump_velocity = 0;
  float max_jump_time = 0.5f;
  float max_jump_height = 1;
  float fall_multiplier = 1;
  bool is_jumping = false;
  bool is_falling = false;
  bool fell_platform = false;
  engine::Collider* active_platform_fall = nullptr;
  int32_t jump_count = 0;
  float jump_buffer_time = 0.2f;
  float jump_buffer_counter = 0;
  uint32_t layer_collision = 0;
  uint32_t layer_platform = 0;
  std::array<engine::Collider*, 2> colliders{};
  std::array<engine::Collider*, 2> wall_collider{};
  bool is_moving = false;
  float stand_still_time = 0;
  bool on_ice_ground = false;
  bool is_pushed_by_enemy = false;
  float time_elapsed_pushed_by_enemy = 0;
  float dash_cooldown = 2;
  float dash_counter = 0;
  bool dash_enabled = true;
  bool in_shovel = false;
  int32_t shovel_dir = -1;
  float radius_rocket = 2.5f;
  float damage_rocket = 150;
  engine::Transform* player_gfx = nullptr;
  engine::Transform* m_transform = nullptr;
  engine::Vec3 old_position{};

  // --- Stats and run state (per run; kept in the run record) ---
  float health = 0;
  ConditionArray conditions{};
  bool took_damage_this_level = true;
  int32_t rooms_cleared_without_taking_damage = 0;
  int32_t run_level = 0;
  int32_t xp_earned_this_zone = 0;
  int32_t xp_not_leveled_up = 0;
  int32_t xp = 0;
  int32_t accumulated_xp = 0;
  int32_t sc = 0;
  int32_t spawned_coins = 0;
  std::array<int32_t, Upgrade::COUNT> run_upgrades{};
  int32_t selected_world = 0;
  int32_t selected_zone = 0;
  float sneaky_counter = 0;
  HealthBar* health_bar = nullptr;
  HUD* hud = nullptr;

  // --- Movement interface ---
  void move(engine::Vec2 v);
  void pressed_jump();
  void released_jump();
  void jump();
  void drop_platform();
  void dash();
  void start_levitate();
  void end_levitate();
  void stomp();
  void add_force(engine::Vec3 dir, float force);
  void shovel(int32_t dir);
  void teleport_player(engine::Vec3 position);
  bool is_grounded();
  bool on_the_wall();
  int32_t extra_jumps() const;
  float player_friction() const;
  void platform_fall(bool isUpper);
  void handle_fell_platform();
  void reset_mobile_input();

  // --- Stats interface ---
  float max_health() const;
  void heal(float amount);
  void take_damage(float amount, bool passive_damage);
  void add_condition(int32_t condition, float duration);
  int32_t get_xp_needed_to_level_up(int32_t current_level) const;
  void calculate_total_xp_this_zone();
  void calculate_xp_gain_and_maybe_level_up();
  void gain_all_xp_animation_immediately();
  void gain_all_gold_animation_immediately();

  // --- Run and room ---
  void reset_player();
  bool has(Upgrade u) const { return run_upgrades[u] > 0; }
  bool condition_active(int32_t c) const { return is_condition_active(conditions[static_cast<size_t>(c)]); }
};

}  // namespace vorlash
