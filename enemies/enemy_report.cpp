/*
 * Walks the level's unit list once and copies plain values out of each living enemy, so the
 * finished JSON keeps no reference into the scene. The ordered JSON type keeps keys in the order
 * they are assigned below.
 */
#include "enemies/enemy_report.hpp"

#include "enemies/enemy.hpp"
#include "game/active_level.hpp"
#include "game/gi.hpp"

namespace vorlash {

nlohmann::ordered_json enemies_report() {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const engine::Ref<Unit>& u : GI::level.enemys) {
    auto* e = dynamic_cast<Enemy*>(u.get());
    // The cast gives null for a unit that is not an Enemy, so this one test drops those along with
    // the dead.
    if (!e || !e->is_alive()) continue;
    nlohmann::ordered_json j;
    j["kind"] = e->object().name;
    j["health"] = e->health;
    j["max_health"] = e->max_health;
    j["damage"] = e->damage;
    j["fire_rate"] = e->fire_rate;
    j["crit_chance"] = e->crit_chance;
    engine::Vec3 at = e->transform().position();
    j["x"] = at.x;
    j["y"] = at.y;
    j["type_movement"] = enum_name(movement_type_names(), static_cast<int32_t>(e->type_movement));
    nlohmann::ordered_json behaviors = nlohmann::ordered_json::array();
    for (Behaviors b : e->behaviors) behaviors.push_back(enum_name(behavior_names(), b));
    j["behaviors"] = std::move(behaviors);
    nlohmann::ordered_json conditions = nlohmann::ordered_json::object();
    // An enemy without active conditions still gets the key, with an empty object.
    for (int32_t c = 0; c < CONDITIONS_COUNT; ++c)
      if (e->condition_active(c)) conditions[std::string(condition_name(c))] = e->conditions[static_cast<size_t>(c)];
    j["conditions"] = std::move(conditions);
    list.push_back(std::move(j));
  }
  return list;
}

}  // namespace vorlash
