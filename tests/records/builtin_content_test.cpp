/*
 * Checks the table of built-in records: which keys it lists, what text it gives for a key, and
 * what the record parsers make of that text. The usual path is a key through text_for to a parser,
 * whose record is compared with written-out values. A listed key may still answer no text: a
 * placement key has none, and a room key has one only when its file is embedded. A LogCapture
 * alive around a call tells a placement key, which logs one line, from an unknown key, which logs
 * nothing.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/embedded.hpp"
#include "engine/core/log.hpp"
#include "game/records/record_json.hpp"
#include "world/builtin/builtin_content.hpp"

namespace vorlash {
namespace {

std::optional<std::string> text_for(std::string_view key) { return builtin_text(key, Player_Config()); }

// "t1" .. "t4" and "<world>_<n>".
bool is_room_key(std::string_view key) {
  // Both characters are read below, so the empty key and one-character keys leave here.
  if (key.size() < 2) return false;
  // Only the first two characters count: "t1" and "1_11" pass, "w1-2" does not. Passing says
  // nothing about the room existing, since "t5" and "5_1" pass too.
  return (key[0] == 't' && key[1] >= '1' && key[1] <= '9') || (key[0] >= '1' && key[0] <= '9' && key[1] == '_');
}

TEST(BuiltinTable, KnowsEveryKeyOnce) {
  const auto& keys = builtin_keys();
  // The set drops repeats, so a key listed twice makes it smaller than the list.
  std::set<std::string> unique(keys.begin(), keys.end());
  EXPECT_EQ(unique.size(), keys.size());
  // 266 keys of the authored content, the four added zone records of world 4 and the 40 rooms they draw from.
  EXPECT_EQ(keys.size(), 266u + 4u + 40u);
  size_t rooms = 0, enemies = 0, zones = 0;
  for (const auto& k : keys) {
    if (is_room_key(k))
      ++rooms;
    else if (k.starts_with("w") && k != "worlds")
      ++zones;
  }
  // An "e_" key counts as an enemy only when it answers a text, which leaves out placement keys
  // such as "e_spike".
  for (const auto& k : keys)
    if (k.starts_with("e_") && text_for(k)) ++enemies;
  // The counts add up to the total: 204 rooms, 21 zones, 66 enemies, "worlds" and "player_config"
  // make 293 of the 310 keys, and the 17 left over match the 17 placement keys tested further
  // down.
  EXPECT_EQ(rooms, 164u + 40u);
  EXPECT_EQ(zones, 21u);
  EXPECT_EQ(enemies, 66u);
  EXPECT_TRUE(unique.count("player_config"));
  EXPECT_TRUE(unique.count("worlds"));
}

TEST(BuiltinTable, ZoneListNamesTwentyOneZones) {
  Worlds worlds = parse_worlds(*text_for("worlds"));
  // "wt" comes first, then w1-1 to w1-5 and so on to w4-5: 1 + 4 * 5 = 21 keys. The comparison
  // below is of vectors, so the order counts as well.
  std::vector<std::string> expected = {"wt"};
  for (int world = 1; world <= 4; ++world)
    for (int zone = 1; zone <= 5; ++zone) expected.push_back(fmt::format("w{}-{}", world, zone));
  EXPECT_EQ(worlds.w, expected);
  for (const std::string& key : worlds.w) EXPECT_TRUE(text_for(key).has_value()) << key;
}

TEST(BuiltinTable, SecondForestZoneSequences) {
  auto world = parse_world(*text_for("w1-2"));
  // Stops the test here on a wrong count, because the entries 0 to 3 are indexed next.
  ASSERT_EQ(world->level_sequences.size(), 4u);
  const auto& s = world->level_sequences;
  // The two whole numbers are the first and last room of a span. The four spans, 1-4, 5, 6-9 and
  // 10, follow each other without a gap, and each names as many rooms as it is long.
  EXPECT_EQ(s[0], (Level_Sequence{"env_forest_2", 1, 4, 1.f, {"1_11", "1_12", "1_13", "1_14"}}));
  EXPECT_EQ(s[1], (Level_Sequence{"env_forest_2", 5, 5, 0.f, {"1_15"}}));
  EXPECT_EQ(s[2], (Level_Sequence{"env_forest_2", 6, 9, 1.2f, {"1_16", "1_17", "1_18", "1_19"}}));
  EXPECT_EQ(s[3], (Level_Sequence{"env_forest_2", 10, 10, 1.f, {"1_20"}}));
}

TEST(BuiltinTable, TutorialZoneHasOneRoomPerSequence) {
  auto world = parse_world(*text_for("wt"));
  ASSERT_EQ(world->level_sequences.size(), 4u);
  for (int n = 1; n <= 4; ++n)
    EXPECT_EQ(world->level_sequences[n - 1],
              (Level_Sequence{fmt::format("env_forest_{}", n), n, n, 1.f, {fmt::format("t{}", n)}}));
}

TEST(BuiltinTable, PlacementKeysAnswerNothingAndSayWhatLoads) {
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"angel", "Load angel"},
      {"e_forest_web", "Load web"},
      {"e_hole", "Load hole"},
      {"e_spike", "Load spike"},
      {"e_spike_static", "Load spike"},
      {"e_spike_static_90", "Load spike"},
      {"e_spike_static_180", "Load spike"},
      {"e_spike_static_270", "Load spike"},
      {"e_spike_down_3", "Load spike"},
      {"e_spike_down_4", "Load spike"},
      {"e_spike_down_5", "Load spike"},
      {"e_spike_down_6", "Load spike"},
      {"e_spike_90", "Load spike"},
      {"e_spike_270", "Load spike"},
      {"e_spike_180", "Load spike"},
      {"e_fire_gargoyle", "Load gargoyle"},
      {"e_dummy", "Load dummy"},
  };
  for (const auto& [key, line] : cases) {
    SCOPED_TRACE(key);
    // Made anew for each key, so the single message asserted below can only come from this lookup.
    engine::LogCapture log;
    EXPECT_FALSE(text_for(key).has_value());
    ASSERT_EQ(log.messages().size(), 1u);
    EXPECT_EQ(log.messages()[0].text, line);
    EXPECT_EQ(log.messages()[0].level, engine::LogLevel::Info);
  }
}

TEST(BuiltinTable, UnknownKeysAnswerNothingQuietly) {
  // One capture covers the whole list, so a line logged for any of these keys fails the test.
  // Several are near misses: "t5" and "5_1" have the form of a room key, and "WORLDS" shows that
  // case matters.
  engine::LogCapture log;
  for (const char* key :
       {"ad_merchant", "ghost_angel", "e_fire_gargoyle_right", "", "w5-1", "1_51", "5_1", "t5", "e_", "WORLDS"})
    EXPECT_FALSE(text_for(key).has_value()) << key;
  EXPECT_TRUE(log.messages().empty());
}

// The zone records and the enemy records are checked against their tables in
// tests/app/builtin_tables_test.cpp.

TEST(BuiltinTable, TuningTextIsTheRecordInForceWithFractionsCut) {
  engine::LogCapture log;
  Player_Config read = parse_player_config(*text_for("player_config"));
  EXPECT_TRUE(log.messages().empty());
  EXPECT_FLOAT_EQ(read.upgrade_vampirism_amount, 0.02f);
  EXPECT_FLOAT_EQ(read.upgrade_vampirism_inc, 0.0f);
  EXPECT_FLOAT_EQ(read.upgrade_unbrekable_inc, 0.02f);
  EXPECT_FLOAT_EQ(read.upgrade_missiles_inc, 0.0f);
  EXPECT_FLOAT_EQ(read.upgrade_rifle_inc, 0.0f);
  EXPECT_FLOAT_EQ(read.upgrade_shotgun_inc, 0.0f);
  EXPECT_FLOAT_EQ(read.upgrade_grenade_inc, 0.0f);
  EXPECT_FLOAT_EQ(read.upgrade_blast_inc, 0.0f);
  EXPECT_FLOAT_EQ(read.upgrade_killing_spree_inc, 0.01f);
  EXPECT_FLOAT_EQ(read.effect_dark_default, 0.02f);

  // Starts from the built-in record and replaces the ten values that the text shortens. Equality
  // of the whole record then shows that every other compared field survives the trip through text.
  // A new default with more decimals than the text keeps has to be added here.
  Player_Config expected;
  expected.upgrade_vampirism_amount = 0.02f;
  expected.upgrade_vampirism_inc = 0.0f;
  expected.upgrade_unbrekable_inc = 0.02f;
  expected.upgrade_missiles_inc = 0.0f;
  expected.upgrade_rifle_inc = 0.0f;
  expected.upgrade_shotgun_inc = 0.0f;
  expected.upgrade_grenade_inc = 0.0f;
  expected.upgrade_blast_inc = 0.0f;
  expected.upgrade_killing_spree_inc = 0.01f;
  expected.effect_dark_default = 0.02f;
  EXPECT_EQ(read, expected);
}

TEST(BuiltinTable, TuningTextFollowsTheRecordPassedIn) {
  Player_Config in_force;
  in_force.recharge_life_time = 600;
  in_force.xp_to_level_up = {10, 20};
  // Comes back as 0.33, since the text keeps two decimals.
  in_force.base_crit_chance = 0.333f;
  Player_Config read = parse_player_config(*builtin_text("player_config", in_force));
  EXPECT_EQ(read.recharge_life_time, 600);
  EXPECT_EQ(read.xp_to_level_up, (std::vector<int>{10, 20}));
  EXPECT_FLOAT_EQ(read.base_crit_chance, 0.33f);
}

TEST(BuiltinTable, RoomTextsComeFromTheEmbeddedFiles) {
  size_t present = 0;
  for (const auto& key : builtin_keys()) {
    if (!is_room_key(key)) continue;
    bool file = engine::embedded_file("content/rooms/" + key + ".json").has_value();
    std::optional<std::string> text = text_for(key);
    // A room without a file is accepted as long as the table also answers nothing for it; text
    // without a file, or a file without text, fails.
    EXPECT_EQ(text.has_value(), file) << key;
    if (!text) continue;
    ++present;
    engine::LogCapture log;
    auto level = parse_level(*text);
    EXPECT_TRUE(log.messages().empty()) << key;
  }
  // With no file embedded the loop would pass without parsing a single room.
  EXPECT_GT(present, 0u) << "no room file is embedded in the program";
}

TEST(BuiltinTable, FirstTutorialRoomAsStored) {
  std::optional<std::string> text = text_for("t1");
  ASSERT_TRUE(text) << "content/rooms/t1.json is not embedded in the program";
  auto level = parse_level(*text);
  EXPECT_EQ(level->entr, engine::Vec2(-7.44f, 0.1f));
  EXPECT_EQ(level->exit, engine::Vec2(4.84f, 0.55f));
  EXPECT_TRUE(level->plat.empty());
  EXPECT_EQ(level->grounds,
            (std::vector<engine::Vec4>{
                {0.74f, -3.17f, 39.08f, 6.57f}, {-14.08f, 6.38f, 9.27f, 12.55f}, {13.79f, 6.38f, 13.84f, 12.55f}}));
  EXPECT_TRUE(level->e.empty());
  EXPECT_EQ(level->sc, 0);
  EXPECT_EQ(level->xp, 0);
  EXPECT_EQ(level->run_xp, 0);
}

}  // namespace
}  // namespace vorlash
