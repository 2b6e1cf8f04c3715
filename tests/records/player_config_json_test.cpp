/*
 * Pins the defaults of Player_Config and the way it is written to and read from JSON. Many tests
 * go through the field visitor, which supplies keys, addresses and writable fields in one order,
 * so a field the visitor passes over is not covered by the round trip. Reading starts from a
 * default record and replaces what the text supplies validly; a refused value leaves the default
 * in place and logs a line, which the tests catch with a LogCapture created before the parse.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/log.hpp"
#include "game/config/player_config_fields.hpp"
#include "game/config/player_config_json.hpp"

namespace vorlash {
namespace {

// Collects the keys in visitor order; the record is only there to be visited and its values do not
// matter.
std::vector<std::string> visited_keys() {
  std::vector<std::string> keys;
  Player_Config c;
  visit_player_config_fields(c, [&](const char* key, auto&) { keys.emplace_back(key); });
  return keys;
}

TEST(PlayerConfigFields, ListFollowsDeclarationOrderWithoutGaps) {
  // Members of one access level sit at rising addresses, so the list is in declaration order
  // exactly when the addresses rise; the sizes summing to the record's size rules out a
  // forgotten field (vectors and ints are laid out without holes here).
  Player_Config c;
  std::vector<uintptr_t> addresses;
  size_t bytes = 0;
  visit_player_config_fields(c, [&](const char*, auto& field) {
    addresses.push_back(reinterpret_cast<uintptr_t>(&field));
    bytes += sizeof(field);
  });
  // The count is exact, so adding a field to the visitor means raising this number as well.
  ASSERT_EQ(addresses.size(), 113u);
  for (size_t i = 1; i < addresses.size(); ++i) EXPECT_LT(addresses[i - 1], addresses[i]) << "field " << i;
  EXPECT_LE(bytes, sizeof(Player_Config));
  // Leaves room for padding of less than four alignments: with an alignment of 8, the record may
  // be at most 31 bytes larger than the sum of its fields.
  EXPECT_GT(bytes + alignof(Player_Config) * 4, sizeof(Player_Config));
}

TEST(PlayerConfigJson, WritesKeysInDeclarationOrderAndShortFloats) {
  std::string text = to_json_text(Player_Config());
  size_t position = 0;
  for (const std::string& key : visited_keys()) {
    // The search resumes where the previous key was found, so a key written too early is missed
    // and fails the test. Including the quotes and the colon keeps a short key from matching
    // inside a longer one.
    size_t found = text.find("\"" + key + "\":", position);
    ASSERT_NE(found, std::string::npos) << key;
    position = found;
  }
  EXPECT_NE(text.find("\"base_crit_chance\":0.05,"), std::string::npos);
  EXPECT_NE(text.find("\"upgrade_vampirism_amount\":0.028,"), std::string::npos);
  EXPECT_NE(text.find("\"base_health\":500.0,"), std::string::npos);
  EXPECT_NE(text.find("\"pack_hc_1\":25,"), std::string::npos);
  EXPECT_NE(text.find("\"power_duration\":[10.0,10.0,10.0]"), std::string::npos);
  EXPECT_NE(text.find(R"("prizes":[{"power":-1,"powerUses":0,"hc":10,"sc":50,"lives":0},)"), std::string::npos);
  // A float printed as a double shows its rounding error after a run of zeros: 0.05f would become
  // 0.05000000074505806, which contains the seven zeros searched for here.
  EXPECT_EQ(text.find("0000000"), std::string::npos) << "a float was widened: " << text;
}

TEST(PlayerConfigDefaults, TablesHaveTheirLengthsAndEnds) {
  Player_Config c;
  ASSERT_EQ(c.perm_upgrade_cost.size(), 48u);
  EXPECT_EQ(c.perm_upgrade_cost[0], 250);
  EXPECT_EQ(c.perm_upgrade_cost[1], 350);
  EXPECT_EQ(c.perm_upgrade_cost[2], 500);
  EXPECT_EQ(c.perm_upgrade_cost[3], 1000);
  EXPECT_EQ(c.perm_upgrade_cost[4], 1500);
  EXPECT_EQ(c.perm_upgrade_cost.back(), 23000);
  ASSERT_EQ(c.xp_to_level_up.size(), 35u);
  EXPECT_EQ(c.xp_to_level_up.front(), 50);
  EXPECT_EQ(c.xp_to_level_up[33], 62250);
  EXPECT_EQ(c.xp_to_level_up.back(), 69450);
  EXPECT_EQ(c.xp_to_level_up_in_run, (std::vector<int>{50, 100, 150, 200, 300, 500, 700, 900, 1150, 1350}));
  ASSERT_EQ(c.prizes.size(), 5u);
  for (const auto& row : c.prizes) EXPECT_EQ(row, Level_Up_Prizes(-1, 0, 10, 50, 0));
  EXPECT_EQ(c.power_unlock_world, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(c.interstitial_cooldown, 120);
  EXPECT_FLOAT_EQ(c.upgrade_vampirism_amount, 0.028f);
}

// The arrays are changed in one record and checked in another, which would fail if the defaults
// were shared storage.
TEST(PlayerConfigDefaults, EachRecordOwnsItsArrays) {
  Player_Config a, b;
  a.xp_to_level_up[0] = 1;
  a.prizes.clear();
  EXPECT_EQ(b.xp_to_level_up[0], 50);
  EXPECT_EQ(b.prizes.size(), 5u);
}

// Changes every field to a value no default has, so a field lost on the way shows up.
Player_Config config_with_every_field_changed() {
  Player_Config c;
  int n = 0;
  visit_player_config_fields(c, [&](const char*, auto& field) {
    using T = std::decay_t<decltype(field)>;
    // The counter goes into the new values, so two fields of the same type that swap places on the
    // way also show up: the first field, if an int, becomes 1001 and the second 1002.
    ++n;
    // The branches are chosen at compile time by the field's type, and the last one takes whatever
    // is left, which must accept a list of prize rows. The lists include the largest int and
    // values near both ends of the float range. The float lists keep three entries because a
    // two-entry power_duration is refused as too short.
    if constexpr (std::is_same_v<T, int>)
      field = 1000 + n;
    else if constexpr (std::is_same_v<T, float>)
      field = 0.001f * n + 0.37f;
    else if constexpr (std::is_same_v<T, std::vector<int>>)
      field = {n, -n, 7, 2147483647};
    else if constexpr (std::is_same_v<T, std::vector<float>>)
      field = {0.1f * n, 1e-7f, 3.4e38f};
    else
      field = {Level_Up_Prizes(2, 3, 4, 5, 6), Level_Up_Prizes(-1, 0, 1, 2, 3)};
  });
  return c;
}

TEST(PlayerConfigJson, EveryFieldSurvivesWriteThenRead) {
  Player_Config changed = config_with_every_field_changed();
  // Guards the test itself: if the helper changed nothing, the comparison below would pass even
  // with a reader that ignored its input.
  ASSERT_NE(changed, Player_Config());
  engine::LogCapture log;
  Player_Config read = parse_player_config(to_json_text(changed));
  EXPECT_EQ(read, changed);
  EXPECT_TRUE(log.messages().empty());
  EXPECT_EQ(parse_player_config(to_json_text(Player_Config())), Player_Config());
}

TEST(PlayerConfigJson, RemoteRecordWithOnlyRechargeTimeChangesOnlyThat) {
  Player_Config read = parse_player_config(R"({"recharge_life_time": 600})");
  Player_Config expected;
  expected.recharge_life_time = 600;
  EXPECT_EQ(read, expected);
}

// A key missing from a row falls back to the defaults of a single row, not to the config's default
// prize list. The second row gives only hc, so its sc is 0 and not the 50 found in the default
// list.
TEST(PlayerConfigJson, PrizeRowsAreObjectsAndMissingKeysKeepRowDefaults) {
  Player_Config read = parse_player_config(R"({"prizes":[{"power":1,"powerUses":2,"hc":3,"sc":4,"lives":5},
                                                           {"hc":20}]})");
  ASSERT_EQ(read.prizes.size(), 2u);
  EXPECT_EQ(read.prizes[0], Level_Up_Prizes(1, 2, 3, 4, 5));
  EXPECT_EQ(read.prizes[1], Level_Up_Prizes(-1, 0, 20, 0, 0));
}

// A number's spelling does not decide its type: 700.0 has no fraction and fits an int field, while
// 5.5 is refused in the malformed cases below.
TEST(PlayerConfigJson, IntegralFloatsReadAsIntsAndIntsAsFloats) {
  Player_Config read = parse_player_config(R"({"starting_sc": 700.0, "base_health": 640})");
  EXPECT_EQ(read.starting_sc, 700);
  EXPECT_FLOAT_EQ(read.base_health, 640.f);
}

TEST(PlayerConfigJson, BadFieldIsRefusedAloneAndNamedInTheLog) {
  engine::LogCapture log;
  Player_Config read = parse_player_config(R"({"starting_sc":"lots","starting_hc":7})");
  EXPECT_EQ(read.starting_sc, 500);
  EXPECT_EQ(read.starting_hc, 7);
  EXPECT_TRUE(log.contains("starting_sc"));
}

// Builds a valid array of 10001 ones. Only its length can be the reason for refusal.
std::string huge_array_text() {
  std::string text = R"({"xp_to_level_up":[)";
  for (int i = 0; i < 10001; ++i) text += (i ? ",1" : "1");
  return text + "]}";
}

// Wraps empty arrays in one another: a depth of 2 gives {"prizes":[[]]}. The test uses 100000
// levels, which must end in a log line and not in exhausted stack.
std::string nested_text(int depth) { return "{\"prizes\":" + std::string(depth, '[') + std::string(depth, ']') + "}"; }

struct Malformed_Case {
  const char* name;
  std::string text;
  const char* logged;  // a word the log must name
};

TEST(PlayerConfigJson, MalformedTextsGiveDefaultsAndALogLine) {
  // Overflow is caught at different stages. 3000000000 is valid JSON but above the int limit of
  // 2147483647, and 1e39 fits a double but not a float, so both are logged under their field.
  // 1e999 does not even fit a double and fails as JSON.
  const std::vector<Malformed_Case> cases = {
      {"empty", "", "empty"},
      {"blank", "  \n ", "empty"},
      {"not json", "{\"starting_sc\": 5", "not valid JSON"},
      {"plain words", "hello", "not valid JSON"},
      {"top level array", "[1,2,3]", "not a JSON object"},
      {"string for int", R"({"starting_sc":"500"})", "starting_sc"},
      {"fraction for int", R"({"starting_sc":5.5})", "starting_sc"},
      {"int overflow", R"({"starting_sc":3000000000})", "starting_sc"},
      {"bool for float", R"({"base_health":true})", "base_health"},
      {"float overflow", R"({"base_health":1e39})", "base_health"},
      {"infinite", R"({"base_health":1e999})", "not valid JSON"},
      {"object for array", R"({"xp_to_level_up":{"a":1}})", "xp_to_level_up"},
      {"wrong element", R"({"power_cost":[50,"x",50]})", "power_cost"},
      {"null element", R"({"perm_upgrade_cost":[1,null]})", "perm_upgrade_cost"},
      {"float element", R"({"xp_to_level_up_in_run":[1,2.5]})", "xp_to_level_up_in_run"},
      {"huge array", huge_array_text(), "xp_to_level_up"},
      {"too short for powers", R"({"power_duration":[1,2]})", "power_duration"},
      {"empty prizes", R"({"prizes":[]})", "prizes"},
      {"prize rows not objects", R"({"prizes":[1,2]})", "prizes"},
      {"prize row bad value", R"({"prizes":[{"hc":"x"}]})", "hc"},
      {"nested garbage", nested_text(100000), "deeper"},
      {"garbage inside array", R"({"xp_to_level_up":[[[{"a":[]}]]]})", "xp_to_level_up"},
      {"nan word", R"({"base_health":NaN})", "not valid JSON"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine::LogCapture log;
    Player_Config read;
    EXPECT_NO_THROW(read = parse_player_config(c.text));
    // The one case where the result differs from the defaults: a bad value inside a row resets
    // only that value, so the one-row list still replaces the five default rows. A row that is not
    // an object refuses the whole list.
    if (std::string(c.name) == "prize row bad value") {
      ASSERT_EQ(read.prizes.size(), 1u);
      EXPECT_EQ(read.prizes[0], Level_Up_Prizes());
    } else {
      EXPECT_EQ(read, Player_Config());
    }
    EXPECT_TRUE(log.contains(c.logged)) << (log.messages().empty() ? "no log" : log.messages()[0].text);
  }
}

// A text of null counts as a record with nothing set and logs nothing, unlike an empty text, which
// is reported. Unknown keys are skipped whatever they hold, so newer texts can carry extra fields.
TEST(PlayerConfigJson, NullAndUnknownKeysAreQuiet) {
  engine::LogCapture log;
  EXPECT_EQ(parse_player_config("null"), Player_Config());
  EXPECT_EQ(parse_player_config(R"({"not_a_field": [1, {"x": 2}]})"), Player_Config());
  EXPECT_TRUE(log.messages().empty());
}

}  // namespace
}  // namespace vorlash
