/*
 * Converts the tuning record to JSON text and back by running two visitors over the shared field
 * list. Writing builds one object with a key per field. Reading starts from a record of defaults
 * and replaces fields as it goes, so text that gives no object, or an array that is too short,
 * leaves defaults standing; the caller gets a usable record but no sign of the refusal.
 */
#include "game/config/player_config_json.hpp"

#include <type_traits>

#include "engine/core/log.hpp"
#include "game/config/player_config_fields.hpp"
#include "game/records/json_fields.hpp"

namespace vorlash {
namespace {

using json_fields::Json;
constexpr std::string_view kWhat = "Player_Config";

// Arrays indexed by a Power value need one entry per power; the other tables need at least one
// entry because readers fall back to the last one.
size_t minimum_length(std::string_view key) {
  if (key == "power_unlock_world" || key == "power_duration" || key == "power_cost") return 3;
  return 1;
}

Json prize_value(const Level_Up_Prizes& p) {
  return Json{{"power", p.power}, {"powerUses", p.powerUses}, {"hc", p.hc}, {"sc", p.sc}, {"lives", p.lives}};
}

// Overload resolution on the field's type picks the JSON form; `out` is borrowed and must outlive
// the walk.
struct Writer {
  Json& out;
  void operator()(const char* key, int v) { out[key] = v; }
  void operator()(const char* key, float v) { out[key] = json_fields::float_value(v); }
  void operator()(const char* key, const std::vector<int>& v) { out[key] = v; }
  void operator()(const char* key, const std::vector<float>& v) {
    Json array = Json::array();
    for (float f : v) array.push_back(json_fields::float_value(f));
    out[key] = std::move(array);
  }
  void operator()(const char* key, const std::vector<Level_Up_Prizes>& v) {
    Json array = Json::array();
    for (const auto& p : v) array.push_back(prize_value(p));
    out[key] = std::move(array);
  }
};

// Collects rows locally and moves them to `out` at the end, so one row that is not an object
// refuses the whole table.
bool read_prizes(const Json& obj, std::vector<Level_Up_Prizes>& out) {
  const Json* array = json_fields::find_array(obj, "prizes", kWhat);
  if (!array) return false;
  std::vector<Level_Up_Prizes> rows;
  rows.reserve(array->size());
  for (const Json& element : *array) {
    if (!element.is_object()) {
      json_fields::log_refused(kWhat, "prizes", "has a row that is not an object");
      return false;
    }
    // Starts at power -1 and zero amounts, which stay wherever read_field sets nothing.
    Level_Up_Prizes row;
    json_fields::read_field(element, "power", row.power, "Player_Config prizes row");
    json_fields::read_field(element, "powerUses", row.powerUses, "Player_Config prizes row");
    json_fields::read_field(element, "hc", row.hc, "Player_Config prizes row");
    json_fields::read_field(element, "sc", row.sc, "Player_Config prizes row");
    json_fields::read_field(element, "lives", row.lives, "Player_Config prizes row");
    rows.push_back(row);
  }
  out = std::move(rows);
  return true;
}

struct Reader {
  const Json& in;
  template <class T>
  void operator()(const char* key, T& field) {
    // Decided at compile time, so read_field is not instantiated for a vector of prizes.
    if constexpr (std::is_same_v<T, std::vector<Level_Up_Prizes>>) {
      std::vector<Level_Up_Prizes> rows;
      if (read_prizes(in, rows)) assign_array(key, field, std::move(rows));
    } else if constexpr (std::is_arithmetic_v<T>) {
      json_fields::read_field(in, key, field, kWhat);
    } else {
      // Read into a temporary so that the length check comes before the default is touched.
      T values;
      if (json_fields::read_field(in, key, values, kWhat)) assign_array(key, field, std::move(values));
    }
  }
  // type_identity_t keeps `values` out of deduction: A comes from `field` alone, and && is a plain
  // rvalue reference.
  template <class A>
  void assign_array(const char* key, A& field, std::type_identity_t<A>&& values) {
    // Two power durations against a minimum of three are dropped, and 10, 10, 10 stays.
    if (values.size() < minimum_length(key)) {
      json_fields::log_refused(kWhat, key,
                               fmt::format("has {} entries, fewer than {}", values.size(), minimum_length(key)));
      return;
    }
    field = std::move(values);
  }
};

}  // namespace

std::string to_json_text(const Player_Config& config) {
  Json out = Json::object();
  visit_player_config_fields(config, Writer{out});
  return json_fields::dump(out);
}

Player_Config parse_player_config(std::string_view text) {
  Player_Config config;
  std::optional<Json> doc = json_fields::parse_object(text, kWhat);
  if (!doc) return config;
  // Reader only refers to the parsed document, which `doc` keeps alive through the walk.
  visit_player_config_fields(config, Reader{*doc});
  return config;
}

}  // namespace vorlash
