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
  if (key.size() < 2) return false;
  return (key[0] == 't' && key[1] >= '1' && key[1] <= '9') || (key[0] >= '1' && key[0] <= '9' && key[1] == '_');
}

TEST(BuiltinTable, KnowsEveryKeyOnce) {
  const auto& keys = builtin_keys();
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
  for (const auto& k : keys)
    if (k.starts_with("e_") && text_for(k)) ++enemies;
  EXPECT_EQ(rooms, 164u + 40u);
  EXPECT_EQ(zones, 21u);
  EXPECT_EQ(enemies, 66u);
  EXPECT_TRUE(unique.count("player_config"));
  EXPECT_TRUE(unique.count("worlds"));
}

TEST(BuiltinTable, ZoneListNamesTwentyOneZones) {
  Worlds worlds = parse_worlds(*text_for("worlds"));
  std::vector<std::string> expected = {"wt"};
  for (int world = 1; world <= 4; ++world)
    for (int zone = 1; zone <= 5; ++zone) expected.push_back(fmt::format("w{}-{}", world, zone));
  EXPECT_EQ(worlds.w, expected);
  for (const std::string& key : worlds.w) EXPECT_TRUE(text_for(key).has_value()) << key;
}

TEST(BuiltinTable, SecondForestZoneSequences) {
  auto world = parse_world(*text_for("w1-2"));
  ASSERT_EQ(world->level_sequences.size(), 4u);
  const auto& s = world->level_sequences;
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

struct Zone_Case {
  const char* key;
  const char* env;
  int world, zone;
  float d0, d2;
};

TEST(BuiltinTable, EveryZoneFollowsTheDifficultyTable) {
  const std::vector<Zone_Case> cases = {
      {"w1-1", "env_forest_1", 1, 1, 1, 1},          {"w1-2", "env_forest_2", 1, 2, 1, 1.2f},
      {"w1-3", "env_forest_3", 1, 3, 1.2f, 1.3f},    {"w1-4", "env_forest_4", 1, 4, 1.3f, 1.4f},
      {"w1-5", "env_forest_5", 1, 5, 1.4f, 1.5f},    {"w2-1", "env_graveyard_1", 2, 1, 1.5f, 1.6f},
      {"w2-2", "env_graveyard_2", 2, 2, 1, 1.2f},    {"w2-3", "env_graveyard_3", 2, 3, 1.2f, 1.3f},
      {"w2-4", "env_graveyard_4", 2, 4, 1.3f, 1.4f}, {"w2-5", "env_graveyard_5", 2, 5, 1.3f, 1.4f},
      {"w3-1", "env_dungeon_1", 3, 1, 1.4f, 1.5f},   {"w3-2", "env_dungeon_2", 3, 2, 1.5f, 1.6f},
      {"w3-3", "env_dungeon_3", 3, 3, 1.6f, 1.7f},   {"w3-4", "env_dungeon_4", 3, 4, 1.7f, 1.8f},
      {"w3-5", "env_dungeon_5", 3, 5, 1.8f, 1.9f},   {"w4-1", "env_forest_1", 4, 1, 1.9f, 2.f},
      {"w4-2", "env_frost_2", 4, 2, 2.f, 2.1f},      {"w4-3", "env_frost_3", 4, 3, 2.1f, 2.2f},
      {"w4-4", "env_frost_4", 4, 4, 2.2f, 2.3f},     {"w4-5", "env_frost_5", 4, 5, 2.3f, 2.4f},
  };
  const int firsts[] = {1, 5, 6, 10}, lasts[] = {4, 5, 9, 10};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    auto world = parse_world(*text_for(c.key));
    ASSERT_EQ(world->level_sequences.size(), 4u);
    const float difficulties[] = {c.d0, 0.f, c.d2, 1.f};
    for (int i = 0; i < 4; ++i) {
      const Level_Sequence& s = world->level_sequences[i];
      EXPECT_EQ(s.env, c.env);
      EXPECT_EQ(s.first, firsts[i]);
      EXPECT_EQ(s.last, lasts[i]);
      EXPECT_FLOAT_EQ(s.difficulty, difficulties[i]);
      std::vector<std::string> rooms;
      for (int n = firsts[i]; n <= lasts[i]; ++n) rooms.push_back(fmt::format("{}_{}", c.world, 10 * (c.zone - 1) + n));
      EXPECT_EQ(s.levels, rooms);
      for (const auto& room : rooms)
        EXPECT_NE(std::find(builtin_keys().begin(), builtin_keys().end(), room), builtin_keys().end()) << room;
    }
  }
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
    engine::LogCapture log;
    EXPECT_FALSE(text_for(key).has_value());
    ASSERT_EQ(log.messages().size(), 1u);
    EXPECT_EQ(log.messages()[0].text, line);
    EXPECT_EQ(log.messages()[0].level, engine::LogLevel::Info);
  }
}

TEST(BuiltinTable, UnknownKeysAnswerNothingQuietly) {
  engine::LogCapture log;
  for (const char* key :
       {"ad_merchant", "ghost_angel", "e_fire_gargoyle_right", "", "w5-1", "1_51", "5_1", "t5", "e_", "WORLDS"})
    EXPECT_FALSE(text_for(key).has_value()) << key;
  EXPECT_TRUE(log.messages().empty());
}

struct Enemy_Case {
  const char* key;
  double hp, dmg, fr, crit;
};

TEST(BuiltinTable, EnemyTuningOfAllSixtySixKinds) {
  const std::vector<Enemy_Case> cases = {
      {"e_bat_triple", 400, 70, 0.5, 0.05},
      {"e_bat_tutorial", 200, 85, 0.4, 0.05},
      {"e_bat", 400, 50, 0.4, 0.05},
      {"e_bat_radial", 500, 85, 0.5, 0.05},
      {"e_bat_mini_boss", 2010, 150, 2, 0.05},
      {"e_ancient_bat", 5000, 200, 0.5, 0},
      {"e_spider", 400, 70, 0.5, 0.05},
      {"e_spider_regent", 500, 50, 1, 0.05},
      {"e_spider_queen", 3500, 150, 6, 0},
      {"e_metalon_green", 600, 100, 0.5, 0.05},
      {"e_metalon_blue", 600, 120, 0.5, 0.05},
      {"e_forest_snake", 400, 90, 0.5, 0.05},
      {"e_forest_snake_child", 105, 50, 0.5, 0.05},
      {"e_bud", 500, 90, 0.5, 0.1},
      {"e_bud_bomber", 450, 80, 0.5, 0.1},
      {"e_bud_rose", 5500, 225, 0.5, 0},
      {"e_forest_bee", 350, 60, 0.5, 0.1},
      {"e_forest_queen_bee", 2250, 150, 0.5, 0.1},
      {"e_grand_metalon", 6000, 250, 0.5, 0},
      {"e_forest_wolf", 510, 90, 0.5, 0.1},
      {"e_forest_dad_wolf", 1000, 150, 0.5, 0.1},
      {"e_alpha_wolf", 5000, 200, 0.4, 0.1},
      {"e_graveyard_undead_wolf", 520, 85, 0.5, 0.1},
      {"e_graveyard_spider", 480, 70, 0.5, 0.1},
      {"e_graveyard_bat", 400, 60, 0.4, 0.1},
      {"e_graveyard_bat_child", 150, 40, 0.4, 0.1},
      {"e_graveyard_bat_double", 450, 80, 0.5, 0.1},
      {"e_graveyard_morguerso", 500, 60, 0.5, 0.1},
      {"e_graveyard_morguerso_guided", 500, 100, 0.5, 0.1},
      {"e_graveyard_forsaken_morguerso", 4500, 200, 0.5, 0.1},
      {"e_spider_toxic_queen", 4200, 150, 0.5, 0.1},
      {"e_graveyard_skeleton", 175, 75, 0.5, 0.1},
      {"e_graveyard_skeleton_king", 3500, 110, 0.2, 0.1},
      {"e_graveyard_priest", 250, 50, 0.2, 0.1},
      {"e_graveyard_necromancer", 250, 80, 0.4, 0.1},
      {"e_graveyard_flairy", 350, 85, 0.2, 0.1},
      {"e_graveyard_deathling", 400, 1, 999, 0.1},
      {"e_graveyard_shinigami", 6000, 95, 0.7, 0.1},
      {"e_graveyard_chewer", 450, 100, 0.2, 0.1},
      {"e_graveyard_bee", 2500, 65, 0.5, 0.1},
      {"e_dungeon_metalon", 500, 100, 0.5, 0.1},
      {"e_dungeon_snake", 400, 80, 0.7, 0.1},
      {"e_dungeon_flairy", 350, 90, 0.6, 0.1},
      {"e_dungeon_morguerso", 400, 80, 0.5, 0.1},
      {"e_dungeon_abomination", 200, 90, 0.5, 0.1},
      {"e_bud_light", 435, 65, 0.2, 0.1},
      {"e_cactrollen_boss", 3000, 90, 0.2, 0.1},
      {"e_dungeon_cactrollen", 550, 100, 0.2, 0.1},
      {"e_dungeon_basilisk", 7000, 110, 0.8, 0.1},
      {"e_mega_abomination", 7250, 115, 0.4, 0.1},
      {"e_dungeon_priest", 305, 60, 0.4, 0.1},
      {"e_dungeon_knight", 350, 40, 0.4, 0.1},
      {"e_dungeon_glaceon_dragon", 700, 100, 0.4, 0.1},
      {"e_dungeon_infernum_dragon", 700, 20, 999, 0.1},
      {"e_dungeon_red_eyes_black_dragon", 7000, 15, 999, 0.1},
      {"e_evil_robot_of_deepest_darkness", 7500, 1, 0.1, 0.1},
      {"e_spider_queen_undead", 8500, 150, 0.5, 0.1},
      {"e_nightfall_bat", 9000, 130, 0.5, 0.1},
      {"e_bud_green", 9500, 155, 0.5, 0.1},
      {"e_giga_metalon", 10000, 160, 0.5, 0.1},
      {"e_frost_alpha_wolf", 5250, 80, 0.5, 0.1},
      {"e_frost_wolf", 850, 155, 0.5, 0.1},
      {"e_frost_flairy", 800, 100, 0.5, 0.1},
      {"e_frost_bud", 750, 110, 0.5, 0.1},
      {"e_frost_skeleton", 650, 100, 0.5, 0.1},
      {"e_frost_metalon", 850, 110, 0.5, 0.1},
  };
  ASSERT_EQ(cases.size(), 66u);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    std::optional<std::string> text = text_for(c.key);
    ASSERT_TRUE(text.has_value());
    engine::LogCapture log;
    auto enemy = parse_remote_enemy(*text);
    EXPECT_TRUE(log.messages().empty());
    EXPECT_EQ(*enemy, (Remote_Enemy{1, float(c.hp), float(c.crit), float(c.dmg), float(c.fr)}));
    // The stored spelling is the one the writer uses: no leading zero, ".0" for zero.
    EXPECT_EQ(*text, fmt::format(R"({{"mult":"1","hp":"{}","crit":"{}","dmg":"{}","fr":"{}","run_xp":0}})",
                                 enemy_number_text(float(c.hp)), enemy_number_text(float(c.crit)),
                                 enemy_number_text(float(c.dmg)), enemy_number_text(float(c.fr))));
  }
  EXPECT_EQ(*text_for("e_ancient_bat"), R"({"mult":"1","hp":"5000","crit":".0","dmg":"200","fr":".5","run_xp":0})");
  EXPECT_EQ(*text_for("e_bat_mini_boss"), R"({"mult":"1","hp":"2010","crit":".05","dmg":"150","fr":"2","run_xp":0})");
}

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
    EXPECT_EQ(text.has_value(), file) << key;
    if (!text) continue;
    ++present;
    engine::LogCapture log;
    auto level = parse_level(*text);
    EXPECT_TRUE(log.messages().empty()) << key;
  }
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
