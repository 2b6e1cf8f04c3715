#pragma once
// Interned tag names ("Ground", "IceGround", ...). Colliders carry the small id; names are compared
// once, when interned or looked up, never per contact. Id 0 is the empty "untagged" name.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/physics/collider.hpp"

namespace engine {

class TagTable {
 public:
  TagTable();
  // Id of the name, added when new. Empty names are kUntagged; past 65535 names the table is full
  // and the name is logged and treated as untagged.
  TagId intern(std::string_view name);
  // Id of a known name without adding it (allocation-free).
  std::optional<TagId> find(std::string_view name) const;
  // The name of an id; empty for unknown ids.
  std::string_view name(TagId id) const;

 private:
  std::vector<std::string> names_;
};

}  // namespace engine
