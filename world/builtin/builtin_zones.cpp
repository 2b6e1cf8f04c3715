/*
 * Expands a compact table of zones into the key list and the full zone records. Each row becomes
 * four level sequences that cover rooms 1 to 10 without a gap, while the tutorial is put together
 * separately, one room to a sequence. List and records come from the same rows with the same key
 * format, which keeps every listed key backed by a record.
 */
#include "world/builtin/builtin_zones.hpp"

#include <fmt/format.h>

namespace vorlash {
namespace {

struct Zone_Row {
  int world;
  int zone;
  const char* env;
  float d0;  // difficulty of rooms 1-4
  float d2;  // difficulty of rooms 6-9
};

// World 4 runs to five zones here too, so a player who gets that far offline still has rooms; its
// first zone plays on the first forest's scenery and the four added ones on frost scenery.
constexpr Zone_Row kZones[] = {
    {1, 1, "env_forest_1", 1.0f, 1.0f},    {1, 2, "env_forest_2", 1.0f, 1.2f},    {1, 3, "env_forest_3", 1.2f, 1.3f},
    {1, 4, "env_forest_4", 1.3f, 1.4f},    {1, 5, "env_forest_5", 1.4f, 1.5f},    {2, 1, "env_graveyard_1", 1.5f, 1.6f},
    {2, 2, "env_graveyard_2", 1.0f, 1.2f}, {2, 3, "env_graveyard_3", 1.2f, 1.3f}, {2, 4, "env_graveyard_4", 1.3f, 1.4f},
    {2, 5, "env_graveyard_5", 1.3f, 1.4f}, {3, 1, "env_dungeon_1", 1.4f, 1.5f},   {3, 2, "env_dungeon_2", 1.5f, 1.6f},
    {3, 3, "env_dungeon_3", 1.6f, 1.7f},   {3, 4, "env_dungeon_4", 1.7f, 1.8f},   {3, 5, "env_dungeon_5", 1.8f, 1.9f},
    {4, 1, "env_forest_1", 1.9f, 2.0f},    {4, 2, "env_frost_2", 2.0f, 2.1f},     {4, 3, "env_frost_3", 2.1f, 2.2f},
    {4, 4, "env_frost_4", 2.2f, 2.3f},     {4, 5, "env_frost_5", 2.3f, 2.4f},
};

Level_Sequence sequence(const Zone_Row& row, int first, int last, float difficulty) {
  Level_Sequence s;
  s.env = row.env;
  s.first = first;
  s.last = last;
  s.difficulty = difficulty;
  // `first` and `last` count within the zone, but room names count through the whole world. Zone 3
  // has base 20, so its rooms 6 to 9 in world 1 are "1_26" to "1_29".
  int base = 10 * (row.zone - 1);
  for (int n = first; n <= last; ++n) s.levels.push_back(fmt::format("{}_{}", row.world, base + n));
  return s;
}

World zone_world(const Zone_Row& row) {
  World world;
  // Rooms 5 and 10 get sequences of their own with a fixed difficulty, whatever the row says. Zone
  // 2 of world 1 comes out as 1.0, 0, 1.2 and 1.0.
  world.level_sequences = {sequence(row, 1, 4, row.d0), sequence(row, 5, 5, 0.0f), sequence(row, 6, 9, row.d2),
                           sequence(row, 10, 10, 1.0f)};
  return world;
}

World tutorial_world() {
  World world;
  for (int n = 1; n <= 4; ++n) {
    Level_Sequence s;
    s.env = fmt::format("env_forest_{}", n);
    // Each sequence holds a single room, which lets every tutorial room have its own scenery.
    s.first = s.last = n;
    s.difficulty = 1;
    s.levels = {fmt::format("t{}", n)};
    world.level_sequences.push_back(std::move(s));
  }
  return world;
}

}  // namespace

Worlds builtin_worlds() {
  Worlds worlds;
  // The tutorial takes index 0, so "w1-1" is at 1 and "w2-1" at 6. builtin_zones keeps the same
  // order.
  worlds.w.emplace_back("wt");
  for (const Zone_Row& row : kZones) worlds.w.push_back(fmt::format("w{}-{}", row.world, row.zone));
  return worlds;
}

std::vector<Builtin_Zone> builtin_zones() {
  std::vector<Builtin_Zone> zones;
  zones.push_back({"wt", tutorial_world()});
  for (const Zone_Row& row : kZones) zones.push_back({fmt::format("w{}-{}", row.world, row.zone), zone_world(row)});
  return zones;
}

}  // namespace vorlash
