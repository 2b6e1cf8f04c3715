/*
 * Answers a configuration key from a table that is built at the first request and then kept
 * unchanged. The type of an entry says how its text comes about: stored ready, read from an
 * embedded file, replaced by a log line, or written from the config passed in. builtin_text finds
 * the entry and the Answer visitor runs the matching case. Zone and enemy texts are therefore
 * fixed at the first request, while "player_config" follows the caller's record each time.
 */
#include "world/builtin/builtin_content.hpp"

#include <fmt/format.h>

#include <map>
#include <variant>

#include "engine/core/embedded.hpp"
#include "engine/core/log.hpp"
#include "engine/core/utils.hpp"
#include "game/config/player_config_json.hpp"
#include "game/records/record_json.hpp"
#include "world/builtin/builtin_enemies.hpp"
#include "world/builtin/builtin_zones.hpp"

namespace vorlash {
namespace {

struct Ready_Text {
  std::string text;
};
struct Room_File {};  // text lives in content/rooms/<key>.json
struct Placement_Log {
  // Only the pointer is kept, so the line must outlive the table, as a string literal does.
  const char* line;  // placement keys without tuning only announce themselves
};
struct Tuning_Record {};  // built from the record in force at the time of the request

using Entry = std::variant<Ready_Text, Room_File, Placement_Log, Tuning_Record>;

struct Table {
  // std::less<> lets find take a string_view without building a std::string first.
  std::map<std::string, Entry, std::less<>> entries;
  std::vector<std::string> keys;  // in table order

  // The key is copied into the list before it is moved into the map; the other order would list an
  // emptied string. For a repeated key the map keeps the first entry, but the list would show it
  // twice.
  void add(std::string key, Entry entry) {
    keys.push_back(key);
    entries.emplace(std::move(key), std::move(entry));
  }
};

void add_rooms(Table& table) {
  for (int n = 1; n <= 4; ++n) table.add(fmt::format("t{}", n), Room_File{});
  // These names have to cover the rooms the built-in zones ask for, which reach "4_50" in world 4,
  // zone 5.
  for (int world = 1; world <= 4; ++world)
    for (int n = 1; n <= 50; ++n) table.add(fmt::format("{}_{}", world, n), Room_File{});
}

void add_placements(Table& table) {
  table.add("angel", Placement_Log{"Load angel"});
  table.add("e_forest_web", Placement_Log{"Load web"});
  table.add("e_hole", Placement_Log{"Load hole"});
  for (const char* spike :
       {"e_spike", "e_spike_static", "e_spike_static_90", "e_spike_static_180", "e_spike_static_270", "e_spike_down_3",
        "e_spike_down_4", "e_spike_down_5", "e_spike_down_6", "e_spike_90", "e_spike_270", "e_spike_180"})
    table.add(spike, Placement_Log{"Load spike"});
  table.add("e_fire_gargoyle", Placement_Log{"Load gargoyle"});
  table.add("e_dummy", Placement_Log{"Load dummy"});
}

Table build_table() {
  Table table;
  table.add("worlds", Ready_Text{to_json_text(builtin_worlds())});
  for (const Builtin_Zone& zone : builtin_zones()) table.add(zone.key, Ready_Text{to_json_text(zone.world)});
  add_rooms(table);
  for (const Builtin_Enemy& enemy : builtin_enemies())
    table.add(std::string(enemy.key), Ready_Text{builtin_enemy_text(enemy)});
  add_placements(table);
  table.add("player_config", Tuning_Record{});
  return table;
}

const Table& table() {
  static const Table t = build_table();
  return t;
}

// Holds views of the caller's key and config, so it must not outlive the call that made it.
struct Answer {
  std::string_view key;
  const Player_Config& config;

  std::optional<std::string> operator()(const Ready_Text& t) const { return t.text; }
  std::optional<std::string> operator()(const Room_File&) const {
    std::optional<std::string_view> file = engine::embedded_file(fmt::format("content/rooms/{}.json", key));
    if (!file) return std::nullopt;
    return std::string(*file);
  }
  std::optional<std::string> operator()(const Placement_Log& p) const {
    engine::Log::info(p.line);
    // The caller gets the same empty answer as for an unknown key; just the log line tells them
    // apart.
    return std::nullopt;
  }
  std::optional<std::string> operator()(const Tuning_Record&) const {
    return engine::Utils::smaller_json_floating_point(to_json_text(config));
  }
};

}  // namespace

std::optional<std::string> builtin_text(std::string_view key, const Player_Config& config_in_force) {
  const Table& t = table();
  auto it = t.entries.find(key);
  if (it == t.entries.end()) return std::nullopt;
  return std::visit(Answer{key, config_in_force}, it->second);
}

const std::vector<std::string>& builtin_keys() { return table().keys; }

}  // namespace vorlash
