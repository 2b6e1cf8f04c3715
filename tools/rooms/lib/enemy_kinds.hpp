#pragma once
// The table of placeable kinds (content/enemies/kinds.json): for every enemy, hazard and friendly
// key, how it is mounted in a room and how big its body is. Units are world units; a standing
// body's centre is `radius` above its placement point, a flying one's is the point itself.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlash::rooms {

enum class Mount {
  AIR,      // flies: open air, clear of every block
  GROUND,   // stands on a ground or platform top
  TOP,      // a hazard lying on a ground top (spikes)
  CEILING,  // a hazard hanging under a block
  SIDE,     // a hazard on the side face of a block (rotated spikes, gargoyles)
  HOLE,     // a pit trigger in a gap of the floor
  PASSAGE,  // a web across a passage, just above a walkable top
};

struct Kind {
  std::string role;     // "enemy", "hazard" or "friendly"
  std::string setting;  // "forest", "graveyard", "dungeon", "frost" or "any"
  Mount mount = Mount::GROUND;
  float radius = 0.5f;
  bool flies() const { return mount == Mount::AIR; }
};

struct Kinds_Table {
  std::map<std::string, Kind, std::less<>> kinds;
  const Kind* find(std::string_view key) const;
};

// Parses the table; problems are appended to `errors` and the entry is skipped.
Kinds_Table parse_kinds(std::string_view text, std::vector<std::string>& errors);

std::optional<Mount> mount_from_name(std::string_view name);

}  // namespace vorlash::rooms
