/*
 * Judges whether a parsed record is playable, one overload per record type, without changing the
 * record. Each overload returns at the first problem it meets, as text for a log, and an empty
 * string means the record passed. Emptiness and size limits are generally tested before the
 * contents, and numbers are tested for being finite as well as for their range.
 */
#include "game/records/record_checks.hpp"

#include <cmath>
#include <type_traits>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "game/config/player_config_ranges.hpp"
#include "game/records/content_limits.hpp"

namespace vorlash {
namespace {

// Needed beside the range tests because NaN compares false with everything: a NaN width would pass
// a check such as z <= 0.
bool finite(engine::Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
bool finite(engine::Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool finite(engine::Vec4 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.w);
}

// The top-level keys of a JSON object text; nothing for any other text.
bool has_key(std::string_view text, const char* key) {
  // With exceptions off, malformed text gives a discarded value, for which is_object() is false,
  // so the key simply counts as absent.
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  return doc.is_object() && doc.contains(key);
}

// A tuning number that must be a finite amount of zero or more.
std::string amount_problem(const char* name, double value) {
  // Must precede the sign test, which NaN would slip through.
  if (!std::isfinite(value)) return fmt::format("{} is not a finite number", name);
  if (value < 0) return fmt::format("{} is negative ({})", name, value);
  return {};
}

}  // namespace

std::string record_problem(std::string_view, const Worlds& worlds) {
  if (worlds.w.empty()) return "the zone list has no zones";
  // The limit itself is allowed: 1000 zones pass, 1001 are refused.
  if (worlds.w.size() > static_cast<size_t>(kMaxZones))
    return fmt::format("the zone list has {} zones, more than {}", worlds.w.size(), kMaxZones);
  for (size_t i = 0; i < worlds.w.size(); ++i)
    if (worlds.w[i].empty()) return fmt::format("zone {} has no key", i);
  return {};
}

std::string record_problem(std::string_view, const World& world) {
  if (world.level_sequences.empty()) return "the zone has no level sequences";
  if (world.level_sequences.size() > static_cast<size_t>(kMaxSequencesInZone))
    return fmt::format("the zone has {} level sequences, more than {}", world.level_sequences.size(),
                       kMaxSequencesInZone);
  for (size_t i = 0; i < world.level_sequences.size(); ++i) {
    const Level_Sequence& s = world.level_sequences[i];
    if (s.levels.empty()) return fmt::format("sequence {} has no rooms", i);
    for (const std::string& name : s.levels)
      if (name.empty()) return fmt::format("sequence {} names a room without a key", i);
    if (s.env.empty()) return fmt::format("sequence {} has no environment", i);
    // Together these mean 0 <= first <= last <= kMaxRoomNumber, so first needs no upper test of
    // its own. Rooms 5 to 5 are a valid single-room sequence; 5 to 4 is refused.
    if (s.first < 0 || s.last < s.first || s.last > kMaxRoomNumber)
      return fmt::format("sequence {} runs from room {} to room {}", i, s.first, s.last);
    if (std::string p = amount_problem("difficulty", s.difficulty); !p.empty())
      return fmt::format("sequence {}: {}", i, p);
    // NaN and negative values are already refused above; 0 and exactly 100 both pass.
    if (s.difficulty > kMaxDifficulty)
      return fmt::format("sequence {}: difficulty {:g} is more than {:g}", i, s.difficulty, kMaxDifficulty);
  }
  return {};
}

std::string record_problem(std::string_view text, const Level& level) {
  if (level.grounds.empty()) return "the room has no grounds";
  // A missing entry or exit parses to the same default as one written with those values, so only
  // the text can tell them apart.
  if (!has_key(text, "entr") || !has_key(text, "exit")) return "the room has no entry or no exit";
  if (!finite(level.entr) || !finite(level.exit)) return "the entry or the exit is not a finite position";
  // Positions may be any finite number, but both sizes must be above zero.
  for (const engine::Vec4& g : level.grounds)
    if (!finite(g) || g.z <= 0 || g.w <= 0) return "a ground block has no size or a non-finite number";
  for (const engine::Vec3& p : level.plat)
    if (!finite(p) || p.z <= 0) return "a platform has no width or a non-finite number";
  // Each index must point into grounds: with 3 blocks, 0 to 2 are valid and 3 is refused.
  for (int i : level.ice)
    if (i < 0 || i >= static_cast<int>(level.grounds.size()))
      return fmt::format("ice names ground {}, which is not there", i);
  // The limit applies to the points of all placements together: two kinds with 128 points each
  // make 256 and pass, one more point is refused.
  size_t placed = 0;
  for (const Enemy_Placement& e : level.e) placed += e.p.size();
  if (placed > kMaxPlacementsInRoom)
    return fmt::format("the room places {} things, more than {}", placed, kMaxPlacementsInRoom);
  for (const Enemy_Placement& e : level.e) {
    if (e.n.empty()) return "a placement names nothing";
    for (const engine::Vec2& at : e.p)
      if (!finite(at)) return fmt::format("a placement of {} is not a finite position", e.n);
  }
  if (level.sc < 0 || level.xp < 0 || level.run_xp < 0) return "a room reward is negative";
  return {};
}

std::string record_problem(std::string_view, const Remote_Enemy& enemy) {
  const std::pair<const char*, float> numbers[] = {
      {"mult", enemy.mult}, {"hp", enemy.hp}, {"crit", enemy.crit}, {"dmg", enemy.dmg}, {"fr", enemy.fr}};
  for (const auto& [name, value] : numbers)
    if (std::string p = amount_problem(name, value); !p.empty()) return p;
  // Zero passes the loop above, but a text without hp keeps the default 0 and has to be refused
  // here.
  if (enemy.hp <= 0) return "hp is not above 0";
  return {};
}

std::string record_problem(std::string_view, const Player_Config& config) { return tuning_problem(config); }

}  // namespace vorlash
