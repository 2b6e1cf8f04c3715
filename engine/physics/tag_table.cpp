/*
 * Keeps names in a vector whose index is the id; nothing is ever removed, so ids stay valid.
 */
#include "engine/physics/tag_table.hpp"

#include <limits>

#include "engine/core/log.hpp"

namespace engine {

TagTable::TagTable() { names_.emplace_back(); }

TagId TagTable::intern(std::string_view name) {
  if (auto known = find(name)) return *known;
  // At size 65535, id 65535 is still free; one more name and the cast would wrap.
  if (names_.size() > std::numeric_limits<TagId>::max()) {
    Log::errorf("Physics: tag table full, \"{}\" is left untagged", name);
    return kUntagged;
  }
  names_.emplace_back(name);
  return static_cast<TagId>(names_.size() - 1);
}

std::optional<TagId> TagTable::find(std::string_view name) const {
  for (size_t i = 0; i < names_.size(); ++i) {
    if (names_[i] == name) return static_cast<TagId>(i);
  }
  return std::nullopt;
}

// The view may dangle once intern grows names_.
std::string_view TagTable::name(TagId id) const {
  return id < names_.size() ? std::string_view(names_[id]) : std::string_view();
}

}  // namespace engine
