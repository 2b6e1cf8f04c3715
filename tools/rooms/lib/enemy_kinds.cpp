/*
 * Turns the JSON text of the kinds table into Kind records looked up by key. parse_kinds checks
 * one entry at a time, using mount_from_name for the mount, and an entry that fails gets a message
 * in errors and is left out while the rest go on. A caller must therefore look at errors to know
 * whether the table is complete.
 */
#include "tools/rooms/lib/enemy_kinds.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cmath>

namespace vorlash::rooms {

// The pointer leads into the table itself, so it must not outlive the table.
const Kind* Kinds_Table::find(std::string_view key) const {
  auto it = kinds.find(key);
  return it == kinds.end() ? nullptr : &it->second;
}

std::optional<Mount> mount_from_name(std::string_view name) {
  if (name == "air") return Mount::AIR;
  if (name == "ground") return Mount::GROUND;
  if (name == "top") return Mount::TOP;
  if (name == "ceiling") return Mount::CEILING;
  if (name == "side") return Mount::SIDE;
  if (name == "hole") return Mount::HOLE;
  if (name == "passage") return Mount::PASSAGE;
  return std::nullopt;
}

Kinds_Table parse_kinds(std::string_view text, std::vector<std::string>& errors) {
  Kinds_Table table;
  // Malformed text does not throw; it gives a discarded value, which fails the object check below.
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (!doc.is_object()) {
    errors.push_back("kinds: the table is not a JSON object");
    return table;
  }
  for (const auto& [key, value] : doc.items()) {
    if (key.starts_with("//")) continue;  // comment entries
    if (!value.is_object() || !value.contains("mount") || !value["mount"].is_string() || !value.contains("radius") ||
        !value["radius"].is_number()) {
      errors.push_back(fmt::format("kinds: {} needs a mount and a radius", key));
      continue;
    }
    std::optional<Mount> mount = mount_from_name(value["mount"].get<std::string>());
    float radius = value["radius"].get<float>();
    // Both bounds are exclusive: a radius of exactly 0 or 10 is refused.
    if (!mount || !(radius > 0 && radius < 10)) {
      errors.push_back(fmt::format("kinds: {} has an unknown mount or a radius outside 0..10", key));
      continue;
    }
    // "flies" is optional and is not stored, since Kind::flies() follows from the mount. When
    // given it must agree: true with "ground" drops the entry.
    if (value.contains("flies") && value["flies"].is_boolean() &&
        value["flies"].get<bool>() != (*mount == Mount::AIR)) {
      errors.push_back(fmt::format("kinds: {} says flies but is not mounted in the air (or the reverse)", key));
      continue;
    }
    Kind kind;
    kind.role = value.value("role", std::string("enemy"));
    kind.setting = value.value("setting", std::string("any"));
    kind.mount = *mount;
    kind.radius = radius;
    table.kinds.emplace(key, std::move(kind));
  }
  return table;
}

}  // namespace vorlash::rooms
