#pragma once
// Zone records. `Worlds` is the zone list (a value record: every caller gets its own copy).
// `World` is one zone, a shared object cached by the content loader for the whole process; a run
// plays on a copy made with the copy constructor and removes room names from that copy only.
#include <memory>
#include <string>
#include <vector>

namespace vorlash {

// The key of every zone's World record, indexed by global zone index (0 is the tutorial).
struct Worlds {
  std::vector<std::string> w;
  bool operator==(const Worlds&) const = default;
};

// A run of rooms inside a zone built in one environment at one difficulty.
struct Level_Sequence {
  std::string env;                  // environment asset key, also the stem of platform/ground keys
  int first = 0;                    // room number of the sequence's first room within the zone
  int last = 0;                     // room number of its last room
  float difficulty = 0;             // enemy scaling factor
  std::vector<std::string> levels;  // Level keys the rooms are drawn from
  bool operator==(const Level_Sequence&) const = default;
};

struct World {
  std::vector<Level_Sequence> level_sequences;  // in play order

  World() = default;
  // New sequence array and new name arrays with the same names, so a run can strip names from its
  // copy while the cached record keeps them all.
  World(const World& other);
  World(World&&) = default;
  World& operator=(const World&) = default;
  World& operator=(World&&) = default;
  bool operator==(const World&) const = default;
};

}  // namespace vorlash
