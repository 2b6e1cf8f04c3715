#pragma once
// The hero. One Player component on the hero object; it registers itself as GI::player on
// wake-up, where the tiers below see it as a Hero. Its per-tick update runs its motion (one pure step, hero_motion,
// which the navigation bot plays too), aiming and firing, conditions and perk circles in a fixed order (player.cpp).
// State is grouped by concern; lifetimes: movement state per room, run state (health, experience, gold, perks) per
// run and copied into the run record.
// Units: world units and seconds; dp is units/s, p the displacement of the current tick.
#include <array>
#include <cstdint>

#include "combat/shoots.hpp"
#include "engine/core/math.hpp"
#include "engine/physics/components/collider.hpp"
#include "engine/routine/routine.hpp"
#include "engine/scene/object.hpp"
#include "game/gi.hpp"
#include "game/hero.hpp"
#include "player/hero_motion.hpp"
#include "player/physics_motion_world.hpp"

namespace engine {
class CharacterController;
class Collider;
class Look;
namespace ui {
class Image;
class Joystick;
}  // namespace ui
}  // namespace engine

namespace vorlash {

class AimLine;
class Flamethrower;
class PerkCircle;
class RotatingShields;
class UnitAnimator;
class Weapon;

class Player : public Hero {
 public:
  // The hero in play, or null (GI::player seen as the Player it is).
  static Player* current();

  // Horizontal response per unit of input (units/s²) and friction (1/s), on normal ground and on
  // ice; the terminal run speed is their ratio.
  static constexpr float kNormalAcceleration = 100;
  static constexpr float kIceAcceleration = 10;
  static constexpr float kBaseFriction = 15;
  static constexpr float kIceFriction = 1.1f;
  static constexpr size_t kPrewarmedBullets = 24;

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
  engine::Ref<engine::Collider> active_platform_fall;  // weak: platforms die with their room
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
  engine::ui::Image* cooldown_dash = nullptr;
  engine::Object* button_dash = nullptr;
  engine::Object* button_levitate = nullptr;
  engine::Object* button_stomp = nullptr;
  bool in_shovel = false;
  int32_t shovel_dir = -1;
  float radius_rocket = 2.5f;
  float damage_rocket = 150;
  engine::Transform* player_gfx = nullptr;
  engine::Transform* m_transform = nullptr;
  UnitAnimator* unit_animator = nullptr;
  engine::Vec3 old_position{};

  // --- Tutorial pointers (template) ---
  engine::Object* joystick_arrow = nullptr;
  engine::Object* button_arrow = nullptr;
  engine::Object* jump_button = nullptr;

  // --- Stats (per run; the run state shared with the run record lives in Hero) ---
  std::array<float, CONDITIONS_COUNT> last_time_conditions{};
  std::array<float, CONDITIONS_COUNT> conditions_duration{};
  std::array<float, CONDITIONS_COUNT> last_tick_time{};
  float time_to_recover = 0.5f;
  // UNBREAKABLE: standing still lowers the damage taken; after moving, the stillness is measured
  // again once `unbreakable_time` has passed.
  bool is_unbreakable = false;
  float unbreakable_time = 0.2f;
  float unbreakable_counter = 0;
  static constexpr float kStillDistance = 1e-3f;  // closer than this counts as not moved
  engine::ObjectRef ice_cube;                     // FROZEN's ice around the hero, while it holds
  float time_to_block = 10;
  float counter_block = 0;
  bool can_block = false;  // becomes true on the first tick
  bool is_cold_damage_enabled = false;
  float enable_cold_damage_t = 0;
  float apply_cold_damage_t = 0;
  float time_to_enable_cold_damage = 2.5f;
  float min_hp_to_cold_damage = 1;
  float cold_damage_per_second = 0.05f;  // fraction of maximum health per tick
  bool last_chance = false;
  // --- Aim and fire (target per room, the rest per run) ---
  // Aim direction (unit, z = 0); filled by the targeting step.
  engine::Vec3 target{1, 0, 0};
  engine::Ref<Unit> target_transform;  // weak: the enemy can die between ticks
  float distance_aim_ignored = 2;      // a closer enemy must be this much closer to take the aim
  Weapon* weapon = nullptr;
  AimLine* line_renderer = nullptr;
  Flamethrower* flamethrower = nullptr;
  std::array<PerkCircle*, 4> perk_circles{};  // fire, ice, holy, bolt; shown by their perks
  RotatingShields* rotating_shields = nullptr;
  // The muzzle with the gun level, in the model's units facing +x; the aim turns it about the
  // shoulder.
  engine::Vec3 pipe_pos{0.54f, 0.85f, 0};
  static constexpr engine::Vec2 kShoulder{0, 0.85f};
  ShootArray shoots{};
  float fire_t = 0;
  int32_t shots_count = 0;
  bool no_damage = false;  // a test switch: every shot deals 0
  // Deaths that opened the revive offer (a last or extra chance that saved the hero is none); the
  // autoplay player counts its deaths by it.
  int32_t death_menu_count = 0;

  // --- How a hit shows (per room) ---
  // The figure flashes white for a moment after a hit (unscaled time, so the flash shows through
  // the hit-stop) and blinks through its recovery (game time).
  static constexpr float kHurtFlashSeconds = 0.1f;
  static constexpr float kKnockbackSpeed = 7;  // units/s away from the nearest enemy
  // Between the lethal hit and the revive screen: play runs slowly while the hero bursts.
  static constexpr float kDeathSeconds = 0.5f;
  static constexpr float kDeathPace = 0.3f;
  double hurt_flash_until = -1;
  float recovering_until = -1;

  // --- Component hooks ---
  void awake() override;
  void start() override;
  void update() override;
  void on_destroy() override;
  void on_application_pause(bool paused) override;
  void on_application_focus(bool focused) override;
  void on_application_quit() override;

  // --- Movement interface ---
  // The controls: gathered during the tick and acted on by the hero's next tick.
  void move(engine::Vec2 v);
  void pressed_jump();
  void released_jump();
  void drop_platform();
  void dash();
  // Runs the jump buffer down on the next tick (either input scheme may ask; once is enough).
  void count_down_jump_buffer();
  // A jump at once, when the hero may (an enemy stomped on, as a press would).
  void jump();
  void start_levitate();
  void end_levitate();
  void stomp();
  void rocket_jump();
  void add_force(engine::Vec3 dir, float force) override;
  void shovel(int32_t dir) override;
  engine::Vec2 velocity() const override { return dp; }
  void stomp_bounce() override;
  void teleport_player(engine::Vec3 position);
  bool is_grounded();
  bool on_the_wall();
  int32_t extra_jumps() const;
  float player_friction() const;
  void reset_mobile_input();
  // The hero's motion as the motion step sees it, and the rules it moves by this tick.
  MotionState motion_state() const;
  MotionRules motion_rules(float dt) const;

  // --- Stats interface ---
  float max_health() const override;
  float defense() const;
  bool dodge_when_jumping() const;
  void heal(float amount) override;
  void all_enemies_died() override;
  float hp_orb_heal() const;
  float xp_mult() const;
  float sc_mult() const;
  void take_damage(float amount, bool passive_damage) override;
  void death_menu();
  // The share of the hit's flash still showing, 1 just after a hit down to 0.
  float hurt_flash() const;
  bool recovering() const;
  void add_condition(int32_t condition, float duration) override;
  // SLOW_RESIST, BLEED_RESIST and TOXIC_RESIST turn their condition away.
  bool resists(int32_t condition) const;
  // Clears a condition and what shows it (the ice cube, the phantom's colour).
  void end_condition(int32_t condition);
  bool is_alive() const override { return health > 0; }
  void expire_conditions();
  void handle_conditions();
  // Standing still on the ground of a cold zone costs health, never the last point;
  // `acceleration` and `grounded` are the tick's, as it moved.
  void handle_cold_ground(float dt, engine::Vec2 acceleration, bool grounded);
  void take_cold_damage();
  int32_t get_xp_needed_to_level_up(int32_t current_level) const override;
  void calculate_total_xp_this_zone();
  void calculate_xp_gain_and_maybe_level_up() override;
  void gain_all_xp_animation_immediately() override;
  void gain_all_gold_animation_immediately() override;

  // --- Aim and fire ---
  // The nearest enemy visible from 0.5 above `base_pos`, or null.
  Unit* get_nearby_object(engine::Vec3 base_pos) const;
  void set_target();
  void reset_aim();
  // The fire interval in seconds (the name is the game's).
  float attack_speed() const;
  float bullet_damage() override;
  void fire_death_nova(engine::Vec3 at, float multiplier) override;
  engine::Vec3 muzzle() const;
  // The numbers the weapon reads, as they are now.
  Shooter shooter_values() const;
  bool is_aiming() const { return aiming_; }

  // Perk stacks every run starts with on top of the talents (the --perks test switch).
  static inline std::array<int32_t, Upgrade::COUNT> granted_at_run_start{};

  // --- Powers ---
  // Spends one use of `powerIndex` and applies it; nothing without a use left or for NONE.
  void use_power(int32_t powerIndex) override;
  void use_frostnova();
  void use_armageddon();
  void use_invincibility();

  // --- Run and room ---
  void run_start();
  void reset_player() override;
  bool is_ready() const override { return m_transform != nullptr; }  // set by the run start
  void enter_room(engine::Vec3 entry) override;
  void put_back(engine::Vec3 at) override;
  // The point on the ground just below `at`, or `at` itself when no ground is that close.
  engine::Vec3 on_ground_below(engine::Vec3 at) const;
  // Puts the camera on the hero at once.
  void teleport_camera();
  // Adds stacks of a perk at once, as that many single applications would, with what taking each
  // stack does (heals, buttons, perk circles, the dwarf form); an unknown perk is ignored; the cost
  // does not grow with the count. Talents enter a run through here too.
  void upgrade(int32_t index, int32_t stacks = 1);
  // The object on the hero that waits for perk `index` (a perk circle), or null for perks that
  // are read as they go.
  engine::Object* perk_object(int32_t index) const;
  // DWARF_FORM: the hero shrinks to 0.6 once; a hero already scaled is left alone.
  void dwarfize();
  // Tells the health bar the current fraction and its segments (one per 100 of maximum health).
  void refresh_health_steps();
  // Lowers the run record's health to the hero's and saves (app pause, focus, quit).
  void save_run_health();

 private:
  void per_frame_step(float dt);
  // What a landed blow shows: flash, knockback, number, hit-stop and shake.
  void show_hit(float taken, bool passive_damage);
  engine::Routine open_revive_after_death(bool show_ad);
  void fire_step(float dt);
  void set_target(Unit& candidate);
  void fire_volley();
  bool aiming_ = false;  // an enemy was in sight at the last fire step
  // One tick of motion with the controls gathered, and what it shows and hears.
  void motion_step(float dt);
  // A tick without play: the gathered controls go, a buffered jump runs out.
  void hold_controls(float dt);
  void take_motion(const MotionState& s);
  void show_motion(const MotionEvents& events);
  void release_platforms();
  void update_dash_cooldown(float dt);
  void update_animator();
  void update_health_bar();
  void update_unbreakable(float dt);
  void show_ice_cube();
  void show_phantom(bool phantom);
  bool started_run_ = false;
  bool still_recorded_ = false;
  engine::Vec3 still_at_{};
  engine::Look* look_ = nullptr;
  // Motion state beside the fields above (per room): the platforms passed (fell_platform and
  // active_platform_fall show the tracked one), a jump taken since the last tick and the ground
  // contact the last tick ended with.
  OpenPlatforms platforms_;
  bool jumped_ = false;
  bool grounded_ = false;
  MotionControls controls_;  // gathered since the last tick
  PhysicsMotionWorld world_;
};

}  // namespace vorlash
