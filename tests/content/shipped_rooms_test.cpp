// The committed rooms: they validate, they are what the descriptions generate, and they hold the
// facts the game's content is known by.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <map>
#include <set>

#include "game/records/record_json.hpp"
#include "tests/content/content_paths.hpp"
#include "tools/rooms/lib/room_facts.hpp"
#include "tools/rooms/lib/room_generator.hpp"
#include "tools/rooms/lib/room_key.hpp"
#include "world/builtin/builtin_content.hpp"

namespace vorlash::rooms {
namespace {

using testing::content_dir;

// A file that can't be read is reported under its key without stopping the test, and parsing still
// goes ahead. The caller has to hold the returned pointer for as long as it uses anything inside
// the level.
std::shared_ptr<Level> shipped(const std::string& key) {
  bool ok = false;
  std::string text = read_text_file(content_dir() / "rooms" / (key + ".json"), ok);
  EXPECT_TRUE(ok) << key;
  return parse_level(text);
}

Kinds_Table shipped_kinds() {
  bool ok = false;
  std::vector<std::string> errors;
  Kinds_Table kinds = parse_kinds(read_text_file(content_dir() / "enemies" / "kinds.json", ok), errors);
  EXPECT_TRUE(ok);
  EXPECT_TRUE(errors.empty()) << errors.front();
  return kinds;
}

// Counts points, not placements, and adds up all placements of the same kind. The name must match
// in full, so "e_bat" does not count "e_bat_triple". A kind that is absent gives 0.
int points_of(const Level& level, std::string_view kind) {
  int n = 0;
  for (const Enemy_Placement& e : level.e)
    if (e.n == kind) n += static_cast<int>(e.p.size());
  return n;
}

TEST(ShippedRooms, EveryRoomPassesTheValidator) {
  Check_Report report = check_content(content_dir());
  EXPECT_EQ(report.rooms, 204);
  // Each violation becomes its own non-fatal failure, so one run lists them all.
  for (const Violation& v : report.violations) ADD_FAILURE() << v.key << ": " << v.what;
  // The time is recorded in the test report and not judged, so a slow machine can't fail the test.
  RecordProperty("validation_seconds", fmt::format("{:.2f}", report.seconds));
}

TEST(ShippedRooms, RegeneratingTheDescriptionsGivesTheCommittedFiles) {
  Generated_Rooms rooms = generate_rooms(content_dir() / "rooms" / "src");
  for (const std::string& e : rooms.errors) ADD_FAILURE() << e;
  // The loop below visits just the rooms that were generated, so a room without a description
  // would slip through if the count were not checked first.
  ASSERT_EQ(rooms.texts.size(), 204u);
  for (const auto& [key, text] : rooms.texts) {
    bool ok = false;
    std::string committed = read_text_file(content_dir() / "rooms" / (key + ".json"), ok);
    ASSERT_TRUE(ok) << key;
    // The texts are compared as strings, so a change in number format or field order fails here
    // even when the parsed rooms would be equal.
    EXPECT_EQ(text, committed) << key << ": run vorlash_rooms and commit content/rooms";
  }
}

TEST(ShippedRooms, FirstTutorialRoomIsExactlyAsAuthored) {
  std::shared_ptr<Level> t1 = shipped("t1");
  EXPECT_EQ(t1->entr, (engine::Vec2{-7.44f, 0.1f}));
  EXPECT_EQ(t1->exit, (engine::Vec2{4.84f, 0.55f}));
  EXPECT_TRUE(t1->plat.empty());
  ASSERT_EQ(t1->grounds.size(), 3u);
  // The floor comes first, then the left and right walls. The inner faces are at -14.08 + 4.635 =
  // -9.445 and 13.79 - 6.92 = 6.87, so the entry and the exit lie between them.
  EXPECT_EQ(t1->grounds[0], (engine::Vec4{0.74f, -3.17f, 39.08f, 6.57f}));
  EXPECT_EQ(t1->grounds[1], (engine::Vec4{-14.08f, 6.38f, 9.27f, 12.55f}));
  EXPECT_EQ(t1->grounds[2], (engine::Vec4{13.79f, 6.38f, 13.84f, 12.55f}));
  EXPECT_TRUE(t1->e.empty());
  EXPECT_EQ(t1->sc + t1->xp + t1->run_xp, 0);
}

TEST(ShippedRooms, FirstCampaignRoomHasItsAuthoredCast) {
  std::shared_ptr<Level> room = shipped("1_1");
  // Two placements hold three points: one for the triple bat and two for the plain bats. Together
  // the three checks leave no place for another kind.
  ASSERT_EQ(room->e.size(), 2u);
  EXPECT_EQ(points_of(*room, "e_bat_triple"), 1);
  EXPECT_EQ(points_of(*room, "e_bat"), 2);
  EXPECT_EQ(room->plat.size(), 2u);
  EXPECT_EQ(room->grounds.size(), 4u);
  EXPECT_EQ(room->sc, 15);
  EXPECT_EQ(room->xp, 15);
  EXPECT_EQ(room->run_xp, 50);
}

TEST(ShippedRooms, MerchantRoomsPlaceTheMerchantAndAnAngel) {
  for (int world = 1; world <= 4; ++world)
    for (int zone = 1; zone <= 5; ++zone) {
      // The fifth position of each zone: zone 1 gives 5 and zone 5 gives 45.
      std::string key = fmt::format("{}_{}", world, 10 * (zone - 1) + 5);
      bool ghost = key == "3_45" || key == "4_5";
      std::shared_ptr<Level> room = shipped(key);
      EXPECT_EQ(points_of(*room, "ad_merchant"), 1) << key;
      EXPECT_EQ(points_of(*room, ghost ? "ghost_angel" : "angel"), 1) << key;
      // The other angel must be absent, so a room that placed both kinds would fail here.
      EXPECT_EQ(points_of(*room, ghost ? "angel" : "ghost_angel"), 0) << key;
      EXPECT_EQ(room->sc + room->xp + room->run_xp, 0) << key;
    }
  EXPECT_GT(points_of(*shipped("3_37"), "e_fire_gargoyle_right"), 0);
  EXPECT_GT(points_of(*shipped("3_38"), "e_fire_gargoyle_right"), 0);
}

TEST(ShippedRooms, BossRoomsPlaceTheirBosses) {
  const std::map<std::string, std::vector<std::string>> casts = {
      {"1_10", {"e_spider_queen"}},
      {"1_20", {"e_ancient_bat"}},
      {"1_30", {"e_bud_rose"}},
      {"1_40", {"e_grand_metalon"}},
      {"1_50", {"e_alpha_wolf"}},
      {"2_10", {"e_graveyard_bat_double"}},
      {"2_20", {"e_spider_toxic_queen"}},
      {"2_30", {"e_graveyard_forsaken_morguerso"}},
      {"2_40", {"e_graveyard_skeleton_king", "e_graveyard_priest", "e_graveyard_necromancer", "e_graveyard_skeleton"}},
      {"2_50", {"e_graveyard_shinigami", "e_hole"}},
      {"3_10", {"e_cactrollen_boss", "e_spike_static"}},
      {"3_20", {"e_dungeon_basilisk", "e_hole"}},
      {"3_30", {"e_mega_abomination", "e_spike_static", "e_dungeon_abomination"}},
      {"3_40", {"e_evil_robot_of_deepest_darkness", "e_dungeon_priest", "e_dungeon_flairy", "e_spike_static"}},
      {"3_50", {"e_dungeon_infernum_dragon", "e_dungeon_red_eyes_black_dragon"}},
      {"4_10", {"e_spider_queen_undead"}},
      {"4_20", {"e_nightfall_bat"}},
      {"4_30", {"e_bud_green"}},
      {"4_40", {"e_giga_metalon"}},
      {"4_50", {"e_frost_alpha_wolf"}},
  };
  for (const auto& [key, kinds] : casts) {
    std::shared_ptr<Level> room = shipped(key);
    // The lists name what a room must at least contain. Further kinds in the same room are not
    // reported.
    for (const std::string& kind : kinds) EXPECT_GT(points_of(*room, kind), 0) << key << " lacks " << kind;
    EXPECT_EQ(room->sc + room->xp + room->run_xp, 0) << key;
  }
  // The loop above accepts a single point, so the exact number for this room is checked apart.
  EXPECT_EQ(points_of(*shipped("2_10"), "e_graveyard_bat_double"), 3);
}

TEST(ShippedRooms, RewardsRiseByPositionWithinEachWorld) {
  struct Case {
    const char* key;
    int sc, run_xp;
  };
  const Case cases[] = {
      {"1_1", 15, 50},   {"1_44", 39, 50}, {"1_6", 17, 100}, {"1_49", 44, 100}, {"2_1", 15, 50},
      {"2_49", 44, 100}, {"3_1", 0, 50},   {"3_46", 0, 100}, {"4_1", 15, 50},   {"4_49", 44, 100},
      {"1_5", 0, 0},     {"4_50", 0, 0},   {"t2", 0, 0},
  };
  for (const Case& c : cases) {
    std::shared_ptr<Level> room = shipped(c.key);
    EXPECT_EQ(room->sc, c.sc) << c.key;
    // xp is held against the sc column on purpose: the two amounts are equal in all these rooms.
    EXPECT_EQ(room->xp, c.sc) << c.key;
    EXPECT_EQ(room->run_xp, c.run_xp) << c.key;
  }
  // Strictly non-decreasing through the world, every value in its range.
  for (int world : {1, 2, 4}) {
    int last_early = 0, last_late = 0;
    for (int n = 1; n <= 50; ++n) {
      std::shared_ptr<Level> room = shipped(fmt::format("{}_{}", world, n));
      // The position within the zone runs from 1 to 10: room 10 gives 10, room 11 gives 1 and room
      // 46 gives 6.
      int p = (n - 1) % 10 + 1;
      // Early and late positions are two separate series. Room 1_4 has 19 and room 1_6 has 17, so
      // one shared running value would fail there. Positions 5 and 10 belong to neither, as their
      // zero rewards would break both.
      if (p <= 4) {
        EXPECT_GE(room->sc, last_early);
        EXPECT_GE(room->sc, 15);
        EXPECT_LE(room->sc, 39);
        last_early = room->sc;
      } else if (p >= 6 && p <= 9) {
        EXPECT_GE(room->sc, last_late);
        EXPECT_GE(room->sc, 17);
        EXPECT_LE(room->sc, 44);
        last_late = room->sc;
      }
    }
  }
}

TEST(ShippedRooms, KindsTableCoversEveryEnemyAndEveryPlacedKey) {
  Kinds_Table kinds = shipped_kinds();
  for (const std::string& key : builtin_keys()) {
    // A built-in key without a text is passed over; only those that yield one need an entry in the
    // kinds table.
    if (key.starts_with("e_") && builtin_text(key, Player_Config())) {
      EXPECT_NE(kinds.find(key), nullptr) << key;
    }
  }
  // A set, because the same kind stands in many rooms and one lookup for each name is enough.
  std::set<std::string> placed;
  for (const std::string& key : all_room_keys()) {
    std::shared_ptr<Level> room = shipped(key);  // held: the loop reads into it
    for (const Enemy_Placement& e : room->e) placed.insert(e.n);
  }
  // This is the other direction: a room may place something that is not an "e_" key, such as the
  // merchant, and that needs an entry too.
  for (const std::string& key : placed) EXPECT_NE(kinds.find(key), nullptr) << key;
  // The twelve kinds that the authored table never places appear only in the added zones.
  for (const std::string& kind : kinds_unplaced_by_table()) {
    for (const std::string& key : all_room_keys()) {
      std::optional<Room_Key> k = parse_room_key(key);
      // Rooms 4_11 to 4_50 are skipped as the ones where these kinds may stand. The first ten
      // rooms of world 4 are still checked, along with the other worlds and the tutorial.
      if (k->world == 4 && k->number > 10) continue;
      // The temporary pointer lives until the end of the full expression, so the level is still
      // there while its points are counted.
      EXPECT_EQ(points_of(*shipped(key), kind), 0) << kind << " in " << key;
    }
  }
}

}  // namespace
}  // namespace vorlash::rooms
