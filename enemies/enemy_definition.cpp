// The field table of an enemy definition: a JSON name maps to a member, its type and its range.
#include "enemies/enemy_definition.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <variant>

namespace vorlash {
namespace {

using D = Enemy_Definition;
using engine::Vec2;
using engine::Vec3;

// Turns one JSON record into an Enemy_Definition and reports mistakes as text instead of stopping
// at the first. parse_enemy_definition looks up each key in a static table, whose entry holds a
// pointer to the member, and std::visit picks the Reader overload for that member's type. A value
// that fails its check leaves the member at its default and adds a message to errors.
// validate_enemy_needs works on the finished definition and checks what single fields can't show,
// such as a behavior whose settings are missing.
struct FloatField {
  float D::*member;
  float min, max;
};
// Both limits are inclusive. They are compared with the value while it is still 64 bits wide,
// before it is narrowed to the member.
struct IntField {
  int32_t D::*member;
  int32_t min, max;
};
using Member = std::variant<FloatField, IntField, bool D::*, std::string D::*, Vec2 D::*, Vec3 D::*, Movement_Type D::*,
                            Shoot_Type D::*, Dificulty_Factor D::*, std::vector<Behaviors> D::*,
                            std::vector<Conditions> D::*, std::vector<float> D::*, std::vector<Vec2> D::*>;
// The type of the member pointer decides how the value is read. A member of a new type needs an
// alternative in the variant and a matching Reader overload, or std::visit won't compile.
struct Field {
  std::string_view name;
  Member member;
};

// Upper limit for amounts with no natural ceiling of their own, such as heal_amount.
constexpr float kBig = 1e6f;
// Negative values are refused unless the entry passes its own minimum, as grounded_gravity does
// with -10 .. 0.
FloatField f(float D::*m, float min = 0, float max = kBig) { return {m, min, max}; }
IntField i(int32_t D::*m, int32_t min = 0, int32_t max = 1000) { return {m, min, max}; }

// The table is built on the first call and shared afterwards, so references and iterators into it
// stay valid. A member without an entry can't be set from JSON: its name is reported as an unknown
// field.
const std::vector<Field>& fields() {
  // Entries with a bare member pointer are checked for type or form only; those made by f and i
  // also carry a range. A minimum above zero excludes zero itself, as with bullet_life at 0.05.
  // Many others accept 0 because the setting matters only to some behaviors, and
  // validate_enemy_needs asks for more where it does.
  static const std::vector<Field> table = {
      {"behaviors", &D::behaviors},
      {"monster_dificulty", &D::monster_dificulty},
      {"speed", f(&D::speed, 0, 100)},
      {"crit_damage", f(&D::crit_damage, 1, 10)},
      {"time_between_collision", f(&D::time_between_collision, 0.05f, 60)},
      {"distance_to_collision", f(&D::distance_to_collision, 0, 100)},
      {"type_movement", &D::type_movement},
      {"is_flying", &D::is_flying},
      {"is_boss", &D::is_boss},
      {"kill_all_enemies_when_killed", &D::kill_all_enemies_when_killed},
      {"quantity_armor", i(&D::quantity_armor, 0, 100)},
      {"damage_inc", f(&D::damage_inc, 0, 10)},
      {"speed_inc", f(&D::speed_inc, 0, 100)},
      {"bullet_go", &D::bullet_go},
      {"shot_offset", &D::shot_offset},
      {"time_shoot_counter", f(&D::time_shoot_counter, 0, 30)},
      {"type_shoot", &D::type_shoot},
      {"bullet_speed", f(&D::bullet_speed, 0, 200)},
      {"bullet_life", f(&D::bullet_life, 0.05f, 60)},
      {"simple_count", i(&D::simple_count, 0, 64)},
      {"simple_spread", f(&D::simple_spread, 0, 180)},
      {"radial_count", i(&D::radial_count, 0, 64)},
      {"radial_circular_bullet_angular_speed", f(&D::radial_circular_bullet_angular_speed, 0, 20)},
      {"ricochet_radial_count", i(&D::ricochet_radial_count, 0, 64)},
      {"target_radius", f(&D::target_radius, 0, 20)},
      {"damage_in_area", &D::damage_in_area},
      {"area_damage", f(&D::area_damage, 0, 20)},
      {"bullet_follow_player", &D::bullet_follow_player},
      {"can_movement_shooting", &D::can_movement_shooting},
      {"shoot_only_death", &D::shoot_only_death},
      {"can_pass_ground", &D::can_pass_ground},
      {"applied_conditions", &D::applied_conditions},
      {"applied_conditions_duration", &D::applied_conditions_duration},
      {"move_radius", f(&D::move_radius, 0, 50)},
      {"time_to_change_target", f(&D::time_to_change_target, 0, 60)},
      {"radius_grounded", f(&D::radius_grounded, 0.01f, 5)},
      {"radius_wall", f(&D::radius_wall, 0.01f, 5)},
      {"look_distance", f(&D::look_distance, 0, 10)},
      {"grounded_gravity", f(&D::grounded_gravity, -10, 0)},
      {"fall_multiplier", f(&D::fall_multiplier, 0, 10)},
      {"max_jump_time", f(&D::max_jump_time, 0.05f, 10)},
      {"max_jump_height", f(&D::max_jump_height, 0.05f, 50)},
      {"can_fall", &D::can_fall},
      {"summmoner_name_enemy", &D::summmoner_name_enemy},
      {"time_between_invocation", f(&D::time_between_invocation, 0, 120)},
      {"time_to_activate_portal", f(&D::time_to_activate_portal, 0, 30)},
      {"positions", &D::positions},
      {"summon_limit", i(&D::summon_limit, 0, 50)},
      {"attacks", &D::attacks},
      {"time_to_charger", f(&D::time_to_charger, 0, 30)},
      {"distance_charger", f(&D::distance_charger, 0, 100)},
      {"time_between_charger", f(&D::time_between_charger, 0, 120)},
      {"swarm_name_enemy", &D::swarm_name_enemy},
      {"swarm_number_copies", i(&D::swarm_number_copies, 0, 20)},
      {"spawn_on_same_position", &D::spawn_on_same_position},
      {"heal_amount", f(&D::heal_amount)},
      {"time_between_heal", f(&D::time_between_heal, 0, 120)},
      {"offset", &D::offset},
      {"ac_range", f(&D::ac_range, 0, 20)},
      {"ac_time_to_activate", f(&D::ac_time_to_activate, 0, 30)},
      {"ac_cooldown_time", f(&D::ac_cooldown_time, 0, 120)},
      {"radius_kamikaze", f(&D::radius_kamikaze, 0, 20)},
      {"damage_kamikaze", f(&D::damage_kamikaze)},
      {"radius_explosion", f(&D::radius_explosion, 0, 50)},
      {"area_cursed", f(&D::area_cursed, 0, 50)},
      {"time_to_damage_cursed", f(&D::time_to_damage_cursed, 0, 60)},
      {"damage_cursed", f(&D::damage_cursed)},
      {"time_to_revive", f(&D::time_to_revive, 0, 120)},
      {"time_between_burrower", f(&D::time_between_burrower, 0, 120)},
      {"time_in_burrower", f(&D::time_in_burrower, 0, 60)},
      {"time_between_shockwave", f(&D::time_between_shockwave, 0, 120)},
      {"time_between_jumps", f(&D::time_between_jumps, 0, 120)},
      {"speed_jump", f(&D::speed_jump, 0, 100)},
      {"radius_stomp", f(&D::radius_stomp, 0, 50)},
      {"damage_stomp", f(&D::damage_stomp)},
      {"can_up_platforms", &D::can_up_platforms},
      {"can_down_platforms", &D::can_down_platforms},
      {"time_between_switch_platform", f(&D::time_between_switch_platform, 0, 120)},
  };
  return table;
}

// Lives for a single field. It holds references to the JSON value, the error list and the
// definition being filled, so it must not outlast the loop step in parse_enemy_definition that
// creates it.
struct Reader {
  std::string_view key, name;
  const nlohmann::json& v;
  std::vector<std::string>& errors;
  D& d;

  // Prefixes the message with the record's key and the field, as in "slime: speed 120 is outside 0
  // .. 100". It returns nothing, so callers use a comma to report and hand back a failure value in
  // one statement.
  void bad(std::string_view what) { errors.push_back(fmt::format("{}: {} {}", key, name, what)); }
  bool number(float& out) {
    // The type is tested first because get<double>() throws on a value that isn't a number, and
    // the || skips it in that case.
    if (!v.is_number() || !std::isfinite(v.get<double>())) return bad("is not a finite number"), false;
    out = v.get<float>();
    return true;
  }
  // n can be at most 3, the size of the buffer. With n = 2 the third component stays 0, and the
  // Vec2 overload ignores it.
  std::optional<Vec3> vec(size_t n) {
    if (!v.is_array() || v.size() != n) return bad(fmt::format("is not an array of {} numbers", n)), std::nullopt;
    float c[3]{};
    for (size_t k = 0; k < n; ++k) {
      if (!v[k].is_number()) return bad("holds a non-number"), std::nullopt;
      c[k] = v[k].get<float>();
    }
    return Vec3{c[0], c[1], c[2]};
  }
  // The number found for the name is cast straight to E, so the names must be listed in the order
  // of the enumerators. Adding an enumerator means adding its name at the same place.
  template <class E>
  std::optional<E> enum_value(const nlohmann::json& j, std::span<const std::string_view> names) {
    if (!j.is_string()) return bad("holds a value that is not a name"), std::nullopt;
    auto value = enum_from_name(names, j.get<std::string>());
    if (!value) return bad(fmt::format("has unknown value \"{}\"", j.get<std::string>())), std::nullopt;
    return static_cast<E>(*value);
  }
  // A bad entry is reported and left out while the good ones are kept: a list of one known and one
  // unknown name stores one value and adds one error.
  template <class E>
  void enum_list(std::vector<E> D::*m, std::span<const std::string_view> names) {
    if (!v.is_array()) return bad("is not an array");
    std::vector<E> out;
    for (const auto& j : v)
      if (auto e = enum_value<E>(j, names)) out.push_back(*e);
    // The finished list replaces the member's earlier content instead of adding to it, so an empty
    // array in JSON clears a default.
    d.*m = std::move(out);
  }

  void operator()(FloatField m) {
    float x = 0;
    if (!number(x)) return;
    // Both ends of the range are allowed: with 0 .. 100, a speed of 100 passes and 100.5 is
    // refused. The definition is written only after the check.
    if (x < m.min || x > m.max) return bad(fmt::format("{} is outside {} .. {}", x, m.min, m.max));
    d.*m.member = x;
  }
  void operator()(IntField m) {
    // A number written with a decimal point is refused even when whole, so 3 passes and 3.0
    // doesn't.
    if (!v.is_number_integer()) return bad("is not an integer");
    // Reading into 64 bits first matters for large input: 4294967297 fails the range test here,
    // whereas cut to 32 bits it would turn into 1 and could pass.
    auto x = v.get<int64_t>();
    if (x < m.min || x > m.max) return bad(fmt::format("{} is outside {} .. {}", x, m.min, m.max));
    d.*m.member = static_cast<int32_t>(x);
  }
  void operator()(bool D::*m) {
    // Only the JSON literals count; 0, 1 and "true" are refused.
    if (!v.is_boolean()) return bad("is not true or false");
    d.*m = v.get<bool>();
  }
  void operator()(std::string D::*m) {
    if (!v.is_string()) return bad("is not a string");
    d.*m = v.get<std::string>();
  }
  void operator()(Vec2 D::*m) {
    if (auto p = vec(2)) d.*m = {p->x, p->y};
  }
  void operator()(Vec3 D::*m) {
    if (auto p = vec(3)) d.*m = *p;
  }
  void operator()(Movement_Type D::*m) {
    if (auto e = enum_value<Movement_Type>(v, movement_type_names())) d.*m = *e;
  }
  void operator()(Shoot_Type D::*m) {
    if (auto e = enum_value<Shoot_Type>(v, shoot_type_names())) d.*m = *e;
  }
  void operator()(Dificulty_Factor D::*m) {
    if (auto e = enum_value<Dificulty_Factor>(v, dificulty_factor_names())) d.*m = *e;
  }
  void operator()(std::vector<Behaviors> D::*m) { enum_list(m, behavior_names()); }
  void operator()(std::vector<Conditions> D::*m) {
    // Built once, on the first list of conditions. Each name is stored at its condition's own
    // number, which is what lets enum_value cast the position back to the enumerator.
    static const auto names = [] {
      std::array<std::string_view, CONDITIONS_COUNT> n{};
      for (int32_t c = 0; c < CONDITIONS_COUNT; ++c) n[static_cast<size_t>(c)] = condition_name(c);
      return n;
    }();
    enum_list(m, names);
  }
  // Unlike the lists of names, one bad entry rejects the whole list. Durations are matched to
  // conditions by index, so leaving one out would shift all the later ones.
  void operator()(std::vector<float> D::*m) {
    if (!v.is_array()) return bad("is not an array");
    std::vector<float> out;
    for (const auto& j : v) {
      // Zero seconds is accepted; only negative values and non-numbers fail.
      if (!j.is_number() || j.get<float>() < 0) return bad("holds a value that is not a number of seconds");
      out.push_back(j.get<float>());
    }
    d.*m = std::move(out);
  }
  void operator()(std::vector<Vec2> D::*m) {
    if (!v.is_array()) return bad("is not an array");
    std::vector<Vec2> out;
    for (const auto& j : v) {
      // The tests run from left to right, so the two elements are touched only once the entry is
      // known to be an array of exactly two. As with durations, one bad entry keeps the whole list
      // out.
      if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
        return bad("holds an entry that is not [x, y]");
      out.emplace_back(j[0].get<float>(), j[1].get<float>());
    }
    d.*m = std::move(out);
  }
};

}  // namespace

// Searches the behaviors list alone. A behavior that appears only in attacks isn't found here,
// which is why validate_enemy_needs adds its own lookup.
bool Enemy_Definition::verify_has_behavior(Behaviors b) const {
  return std::find(behaviors.begin(), behaviors.end(), b) != behaviors.end();
}

// The names come in table order. The views point at string literals, so they stay valid after the
// call.
std::vector<std::string_view> enemy_definition_field_names() {
  std::vector<std::string_view> names;
  for (const Field& f : fields()) names.push_back(f.name);
  return names;
}

// The returned definition is usable but may be partly default, so a caller has to look at errors
// to learn whether the record was good. Messages are appended, which lets several records share
// one list.
Enemy_Definition parse_enemy_definition(std::string_view key, const nlohmann::json& record,
                                        std::vector<std::string>& errors) {
  Enemy_Definition d;
  if (!record.is_object()) {
    errors.push_back(fmt::format("{}: the definition is not an object", key));
    return d;
  }
  for (auto it = record.begin(); it != record.end(); ++it) {
    if (it.key() == "//" || it.key() == "look") continue;  // notes, and the look read by the template
    // A plain search through the table for each key; the result is compared with end before use.
    auto field = std::find_if(fields().begin(), fields().end(), [&](const Field& f) { return f.name == it.key(); });
    if (field == fields().end()) {
      errors.push_back(fmt::format("{}: unknown field \"{}\"", key, it.key()));
      // An unknown key, often a misspelled one, doesn't stop the reading of the remaining fields.
      continue;
    }
    Reader r{key, field->name, it.value(), errors, d};
    std::visit(r, field->member);
  }
  return d;
}

// Tests combinations of fields and only adds messages; the definition itself is not changed. It is
// meant for a definition that has already been filled, since it sees defaults and parsed values
// alike.
void validate_enemy_needs(std::string_view key, const Enemy_Definition& d, std::vector<std::string>& errors) {
  auto need = [&](bool ok, std::string_view what) {
    if (!ok) errors.push_back(fmt::format("{}: {}", key, what));
  };
  // With MULTIPLE_ATTACK, the entries in attacks count as behaviors too. Only the ranged kinds and
  // SUMMONER are asked for this way; the other checks look at the behaviors list alone.
  auto has = [&](Behaviors b) {
    return d.verify_has_behavior(b) || (d.verify_has_behavior(MULTIPLE_ATTACK) &&
                                        std::find(d.attacks.begin(), d.attacks.end(), b) != d.attacks.end());
  };
  // An enemy that shoots only on death needs working shot settings as well, though it may have no
  // ranged behavior.
  bool ranged = has(RANGED) || has(RANGED_LOOK_PLAYER) || d.shoot_only_death;
  // The lists are read in pairs, and the code that applies them stops at the shorter one, so a
  // surplus entry would go unnoticed in play.
  need(d.applied_conditions.size() == d.applied_conditions_duration.size(),
       "applied_conditions and applied_conditions_duration differ in length");
  // The conditions joined by || read as "unless": KEEP_DISTANCE and ZERO_G may have a speed of 0,
  // while the other movement types must have more.
  need(d.type_movement == Movement_Type::KEEP_DISTANCE || d.type_movement == Movement_Type::ZERO_G || d.speed > 0,
       "a moving kind needs speed > 0");
  need(d.distance_to_collision > 0, "distance_to_collision must be above 0 (contact reach)");
  if (ranged) {
    need(d.bullet_speed > 0, "a shooting kind needs bullet_speed > 0");
    // CONSTANT also lands on radial_count here, but the next check exempts it; a stream is judged
    // by time_shoot_counter instead. A SIMPLE shooter with simple_count 0 is reported even if
    // radial_count is 8.
    int32_t count = d.type_shoot == Shoot_Type::SIMPLE ? d.simple_count : d.radial_count;
    need(d.type_shoot == Shoot_Type::CONSTANT || count > 0, "a shooting kind needs a shot count above 0");
    need(d.type_shoot != Shoot_Type::CONSTANT || d.time_shoot_counter > 0,
         "a CONSTANT stream needs time_shoot_counter > 0");
  }
  if (d.verify_has_behavior(DEBUFFER)) need(!d.applied_conditions.empty(), "DEBUFFER needs applied_conditions");
  // An empty positions list counts as a missing setting, just like an empty enemy name.
  if (has(SUMMONER))
    need(!d.summmoner_name_enemy.empty() && !d.positions.empty() && d.time_between_invocation > 0,
         "SUMMONER needs summmoner_name_enemy, positions and time_between_invocation");
  if (d.verify_has_behavior(MULTIPLE_ATTACK)) need(!d.attacks.empty(), "MULTIPLE_ATTACK needs attacks");
  if (d.verify_has_behavior(CHARGER))
    need(d.distance_charger > 0 && d.time_between_charger > 0,
         "CHARGER needs distance_charger and time_between_charger");
  if (d.verify_has_behavior(SWARM))
    need(!d.swarm_name_enemy.empty() && d.swarm_number_copies > 0,
         "SWARM needs swarm_name_enemy and swarm_number_copies");
  if (d.verify_has_behavior(HEALER))
    need(d.heal_amount > 0 && d.time_between_heal > 0, "HEALER needs heal_amount and time_between_heal");
  // damage_inc multiplies the damage of an enraged enemy, so a value below 1 would make it weaker;
  // exactly 1 is allowed and changes nothing.
  if (d.verify_has_behavior(ENRAGE)) need(d.damage_inc >= 1, "ENRAGE needs damage_inc of at least 1");
  if (d.verify_has_behavior(KAMIKAZE))
    need(d.radius_kamikaze > 0 && d.damage_kamikaze > 0, "KAMIKAZE needs radius_kamikaze and damage_kamikaze");
  if (d.verify_has_behavior(CURSED))
    need(d.area_cursed > 0 && d.time_to_damage_cursed > 0 && d.damage_cursed > 0,
         "CURSED needs area_cursed, time_to_damage_cursed and damage_cursed");
  if (d.verify_has_behavior(UNDEAD)) need(d.time_to_revive > 0, "UNDEAD needs time_to_revive");
  if (d.verify_has_behavior(BURROWER))
    need(d.time_between_burrower > 0 && d.time_in_burrower > 0,
         "BURROWER needs time_between_burrower and time_in_burrower");
  if (d.verify_has_behavior(SHOCKWAVE)) need(d.time_between_shockwave > 0, "SHOCKWAVE needs time_between_shockwave");
  if (d.verify_has_behavior(JUMP_STOMP))
    need(d.time_between_jumps > 0 && d.speed_jump > 0 && d.radius_stomp > 0,
         "JUMP_STOMP needs time_between_jumps, speed_jump and radius_stomp");
  // One permitted direction is enough, but the time between switches is needed in either case.
  if (d.verify_has_behavior(UP_DOWN_PLATFORM))
    need((d.can_up_platforms || d.can_down_platforms) && d.time_between_switch_platform > 0,
         "UP_DOWN_PLATFORM needs can_up_platforms or can_down_platforms and time_between_switch_platform");
  if (d.verify_has_behavior(RICOCHET_BULLETS_RADIAL))
    need(d.ricochet_radial_count > 0, "RICOCHET_BULLETS_RADIAL needs ricochet_radial_count");
  // Tied to a flag and not to a behavior, so it applies to an enemy of any kind that sets
  // damage_in_area.
  if (d.damage_in_area) need(d.area_damage > 0, "damage_in_area needs area_damage");
  if (d.type_movement == Movement_Type::WALK) need(!d.is_flying, "a WALK kind cannot fly");
  if (d.type_movement == Movement_Type::RANDOM_FLY_POINT || d.type_movement == Movement_Type::CHASE_PLAYER)
    need(d.is_flying || d.type_movement == Movement_Type::CHASE_PLAYER, "RANDOM_FLY_POINT needs is_flying");
}

}  // namespace vorlash
