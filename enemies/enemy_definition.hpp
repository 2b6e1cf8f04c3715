#pragma once
// What one enemy kind is: every value its template sets and code never writes. A kind is one
// record of content/enemies/roster.json read through one field table; `Enemy` holds a copy of it,
// so the behaviours read these fields by their own names. Units: world units, seconds, degrees
// where a field says so.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "enemies/enemy_types.hpp"
#include "engine/core/math.hpp"
#include "game/conditions.hpp"

namespace vorlash {

struct Enemy_Definition {
  // --- Identity and core stats ---
  std::vector<Behaviors> behaviors;
  Dificulty_Factor monster_dificulty = Dificulty_Factor::EASY;  // classification only
  float speed = 0;
  float crit_damage = 2;
  float time_between_collision = 1;
  float distance_to_collision = 0;  // compared with a squared distance
  Movement_Type type_movement = Movement_Type::KEEP_DISTANCE;
  bool is_flying = false;
  bool is_boss = false;
  bool kill_all_enemies_when_killed = false;
  int32_t quantity_armor = 0;
  float damage_inc = 1;
  float speed_inc = 0;

  // --- Shooting ---
  std::string bullet_go = "enemy_bullet";  // projectile template, also the pool's key
  engine::Vec3 shot_offset{};
  float time_shoot_counter = 0;
  Shoot_Type type_shoot = Shoot_Type::SIMPLE;
  float bullet_speed = 0;
  float bullet_life = 10;
  int32_t simple_count = 0;
  float simple_spread = 20;
  int32_t radial_count = 5;
  float radial_circular_bullet_angular_speed = 2;
  int32_t ricochet_radial_count = 12;
  float target_radius = 0;
  bool damage_in_area = false;
  float area_damage = 0;
  bool bullet_follow_player = false;
  bool can_movement_shooting = false;
  bool shoot_only_death = false;
  bool can_pass_ground = false;

  // --- Contact debuffs ---
  std::vector<Conditions> applied_conditions;
  std::vector<float> applied_conditions_duration;

  // --- Flying and walking ---
  float move_radius = 5;
  float time_to_change_target = 0;
  float radius_grounded = 0.2f;
  float radius_wall = 0.2f;
  float look_distance = 0.6f;
  float grounded_gravity = -0.5f;
  float fall_multiplier = 1;
  float max_jump_time = 0.5f;
  float max_jump_height = 1;
  bool can_fall = false;

  // --- Behaviour parameters ---
  std::string summmoner_name_enemy;
  float time_between_invocation = 0;
  float time_to_activate_portal = 0;
  std::vector<engine::Vec2> positions;
  // Live enemies of the summoned kind in the room at which it holds off (0: no limit), so a fight
  // does not drown the hero.
  int32_t summon_limit = 0;
  std::vector<Behaviors> attacks;
  float time_to_charger = 0;
  float distance_charger = 0;
  float time_between_charger = 0;
  std::string swarm_name_enemy;
  int32_t swarm_number_copies = 0;
  bool spawn_on_same_position = false;
  float heal_amount = 0;
  float time_between_heal = 0;
  engine::Vec3 offset{};
  float ac_range = 2;
  float ac_time_to_activate = 2;
  float ac_cooldown_time = 7;
  float radius_kamikaze = 0;
  float damage_kamikaze = 0;
  float radius_explosion = 10;
  float area_cursed = 0;
  float time_to_damage_cursed = 0;
  float damage_cursed = 0;
  float time_to_revive = 0;
  float time_between_burrower = 0;
  float time_in_burrower = 0;
  float time_between_shockwave = 0;
  float time_between_jumps = 0;
  float speed_jump = 0;
  float radius_stomp = 0;
  float damage_stomp = 0;
  bool can_up_platforms = false;
  bool can_down_platforms = false;
  float time_between_switch_platform = 0;

  bool verify_has_behavior(Behaviors b) const;
};

// Reads one definition. Unknown field names, values of the wrong type or out of range and
// unknown enum names are appended to `errors` (prefixed with `key`) and leave the default.
Enemy_Definition parse_enemy_definition(std::string_view key, const nlohmann::json& record,
                                        std::vector<std::string>& errors);

// Checks what a field table cannot: fields that a flag needs, matching array lengths and names of
// other kinds. `known_kind` answers whether a kind of that name exists.
template <class Known>
void validate_enemy_definition(std::string_view key, const Enemy_Definition& d, Known&& known_kind,
                               std::vector<std::string>& errors);

// The names of the definition's fields, in table order (for tools and tests).
std::vector<std::string_view> enemy_definition_field_names();

// Flag checks shared by the template and the validator.
void validate_enemy_needs(std::string_view key, const Enemy_Definition& d, std::vector<std::string>& errors);

template <class Known>
void validate_enemy_definition(std::string_view key, const Enemy_Definition& d, Known&& known_kind,
                               std::vector<std::string>& errors) {
  validate_enemy_needs(key, d, errors);
  auto check_name = [&](const std::string& name, std::string_view field) {
    if (!name.empty() && !known_kind(name))
      errors.push_back(std::string(key) + ": " + std::string(field) + " names unknown kind \"" + name + "\"");
  };
  check_name(d.summmoner_name_enemy, "summmoner_name_enemy");
  check_name(d.swarm_name_enemy, "swarm_name_enemy");
}

}  // namespace vorlash
