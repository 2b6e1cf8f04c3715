#pragma once
// The one data-driven enemy class. What a kind does comes from its definition (movement type, shot
// pattern, behaviour flags and their parameters); this class holds the runtime state and runs the
// per-tick loop, the attacks, damage, conditions and death for every kind.
// Lifetimes: the definition is copied in when the template is built; everything else lives for
// the enemy's room. Units: world units, seconds, game time from the engine clock.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "enemies/enemy_definition.hpp"
#include "engine/core/math.hpp"
#include "engine/physics/components/collider.hpp"
#include "engine/scene/object.hpp"
#include "engine/view/look.hpp"
#include "game/hero.hpp"
#include "world/tunable_enemy.hpp"

namespace vorlash {

class BulletEnemy;
struct Shot_Profile;
class HealthBarEnemyController;
class TelegraphMark;

class Enemy : public Tunable_Enemy, public Enemy_Definition {
 public:
  // --- Scaled at spawn ---
  float health = 0;
  float max_health = 0;
  float damage = 0;
  float fire_rate = 0;  // seconds between shots; 0 never shoots
  float crit_chance = 0;
  float base_mult = 1;  // the remote record's multiplier, kept for the report
  bool ground_only = false;

  // --- Object references ---
  engine::CharacterController* m_collider = nullptr;
  engine::Transform* gfx = nullptr;
  engine::Transform* m_transform = nullptr;
  engine::Look* m_material = nullptr;  // the look the hit blink tints
  HealthBarEnemyController* health_bar_controller = nullptr;
  engine::ObjectRef target_transform;  // weak: the decoy can go at any time

  // --- Shooting ---
  float fire_t = 0;
  float time_to_shoot = 0;

  // --- Contact, debuffs, blink ---
  float last_attack_time = -1e9f;
  bool apply_debuff = false;
  float t_blink = 0;

  // --- Per-frame bookkeeping ---
  float time = 0;
  float dt = 0;
  bool can_move = false;

  // --- Flying ---
  engine::Vec3 fly_target_p{};
  engine::Vec3 fly_target_dir{};
  float time_to_recalculate_dir = 0;
  engine::Vec3 dir{};

  // --- Walking physics ---
  int32_t is_right = 1;
  float gravity = -9.81f;
  engine::Vec2 ddp{};
  engine::Vec2 p{};
  bool was_grounded = false;  // the ledge test's "stood on ground last tick"
  std::array<engine::Collider*, 2> hit_grounded{};
  std::array<engine::Collider*, 2> hit_wall{};
  std::array<engine::Collider*, 2> hits_down{};
  std::array<engine::Collider*, 2> hits_forward{};
  bool found_ground = false;

  // --- Behaviour state read by the special behaviours ---
  float time_invocation_counter = 0;
  std::array<engine::Vec2, 1> summon_position{};
  bool is_summon_portal_spawned = false;
  float charger_count = 0;
  float between_charger_count = 0;
  bool in_charge = false;
  engine::Vec3 target_pos_charger{};
  engine::ObjectRef allie_target;  // weak: the ally may die first
  float last_heal_time = 0;
  float ac_last_time_enabled = 0;
  bool is_ac_enabled = false;
  engine::Vec3 ac_target_position{};
  float counter_cursed = 0;
  float counter_burrower = 0;
  bool burrow_waited = false;  // the first dive waits a whole interval, so a fight opens above ground
  bool in_burrower = false;
  float counter_in_burrower = 0;
  bool burrow_exit_chosen = false;  // the spot it comes up at is fixed and marked
  engine::Vec3 burrow_exit{};
  float burrow_surface_count = 0;  // the value of counter_in_burrower at which it comes up
  float counter_shockwave = 0;
  float t = 0;
  float counter_jump = 0;
  bool in_jump = false;
  engine::Vec3 target{};
  engine::Vec3 median_point{};
  engine::Vec3 start_pos{};
  float counter_switch_platform = 0;
  engine::Ref<engine::Collider> current_platform;
  bool check_upper = false;
  bool summoner_stopped = false;     // its summon cannot be made: logged once, never retried
  engine::ObjectRef telegraph_mark;  // where its jump or strike will land; made at start-up

  // --- Conditions (slot values live in Unit::conditions) ---
  std::array<float, CONDITIONS_COUNT> last_time_condition{};
  std::array<float, CONDITIONS_COUNT> conditions_duration{};
  std::array<float, CONDITIONS_COUNT> last_time_tick{};
  bool is_freeze = false;
  bool is_cold = false;
  float time_able_freeze = 0;
  engine::ObjectRef ice_cube;

  bool is_dead = false;

  // --- Set-up ---
  void setup_characteristics(float base_damage, float base_health, float base_fire_rate, float base_crit_chance,
                             float monster_dificulty) override;
  float get_speed() const;
  // In its second phase: an ENRAGE kind at half health or less.
  bool enraged() const { return verify_has_behavior(ENRAGE) && health <= max_health * 0.5f; }
  // The body's colour between a hit's blinks: lit while it winds up a charge, else its own, or
  // reddened once enraged.
  engine::Color rest_tint() const;
  // Its warning mark, or null for kinds without one.
  TelegraphMark* telegraph() const;
  // About where its picture reaches now, in world units: the camera frames a boss by it.
  engine::Rect picture_bounds() const;
  void start() override;
  void on_destroy() override;
  bool is_alive() const override { return !is_dead && !object().is_destroyed(); }

  // --- Loop and movement ---
  void update() override;
  bool is_grounded();
  bool verify_hit_wall();
  // Another walker just ahead in the facing direction.
  bool verify_hit_walker();
  bool can_shoot_player();
  engine::Vec3 get_shot_location() const;
  engine::Vec3 random_point_in_radius() const;
  void move_to_target();
  void handle_ranged_behavior(bool look_the_player);
  void around_platform();
  void settle_crawler();
  // The decoy when one stands, else the hero; null when neither exists.
  engine::Object* choose_target();

  // --- Attacks ---
  void attacks_handle(Hero& player);
  float get_bullet_damage() const;
  void shoot();
  BulletEnemy* get_free_bullet();
  // What one of its hits does, copied into a projectile or a shockwave.
  void fill_profile(Shot_Profile& s) const;
  // Fills the pool with what a few volleys need, so a fight does not grow it mid-play.
  void prewarm_bullets();
  static void destroy_bullet(BulletEnemy* b);

  // --- Special behaviours (one file each; none runs while frozen) ---
  void handle_sumonner_behavior();
  void handle_charger_behavior();
  bool can_charge();
  void handle_healer_behavior();
  Enemy* get_nearby_allie() const;
  void handle_look_at_behavior();
  void handle_burrower_behavior();
  void handle_shockwave_behavior();
  bool can_shockwave() const;
  void handle_jump_stomp_behavior();
  bool can_jump_and_stomp();
  void handle_up_down_platform_behavior();
  void check_the_platforms();
  void handle_area_caster_behavior();
  // The middle of its body (the position is at the feet of a walker), where its sight rays start.
  engine::Vec3 body_centre() const;

  // --- Damage, conditions, death ---
  void take_damage(float value, bool passive_damage) override;
  void heal(float amount);
  void add_condition(int32_t condition, float duration) override;
  void expire_conditions();
  void handle_condition();
  // Damage to every other enemy within `radius`, counted under `source`.
  void explosion(float radius, float damage, const std::string& name_vfx, DamageSource source);
  void bolt_explosion(float radius, float damage, const std::string& name_vfx, DamageSource source) override;
  void explosion_damage_to_player(float radius, float damage, const std::string& name_vfx);
  void death(bool forced_death) override;

 private:
  void movement_step();
  void walk_step();
  void constant_stream();
  void hit_blink();
  void contact_hit(Hero& player, float d2);
  void curse_aura(Hero& player, float d2);
  void break_ice();
  void start_bullet(engine::Vec3 at, engine::Vec3 direction, engine::Vec3 target_point, bool main);
  void leave_room_list();
  // The death's burst, in the kind's own colours and of its size.
  void burst_in_own_colours(engine::Vec3 at);
};

// Shows effect `name` at `at` (under `parent` when given); `lifetime` 0 keeps the recipe's. An
// unknown name is logged by the effects player and shows nothing (null).
engine::Object* show_effect(std::string_view name, engine::Vec3 at, engine::Transform* parent = nullptr,
                            float scale = 1, float lifetime = 0);

// The step of a behaviour flag, run in flag order each tick; null for flags that act elsewhere.
using BehaviorStep = void (*)(Enemy&);
BehaviorStep behavior_step(Behaviors flag);

}  // namespace vorlash
