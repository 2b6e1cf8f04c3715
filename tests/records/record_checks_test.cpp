// The checks that decide whether a parsed record is usable: every built-in text passes (the
// fallback must never be refused), and each kind of broken record is named.
#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "game/config/player_config_fields.hpp"
#include "game/config/player_config_ranges.hpp"
#include "game/records/record_checks.hpp"
#include "world/builtin/builtin_content.hpp"

namespace vorlash {
namespace {

// Chooses the record type from the key alone, then hands the check both the raw text and the
// parsed record. "worlds" has to be compared before the test for a leading 'w', or it would be
// read as a single zone. Whatever matches no branch, such as "t1" or "1_1", is taken as a room. An
// empty answer means the record is usable.
std::string problem_of_key(const std::string& key, const std::string& text) {
  if (key == "worlds") return record_problem_of<Worlds>(text, parse_record<Worlds>(text));
  if (key == "player_config") return record_problem_of<Player_Config>(text, parse_record<Player_Config>(text));
  if (key.rfind("e_", 0) == 0) return record_problem_of<Remote_Enemy>(text, parse_record<Remote_Enemy>(text));
  if (key[0] == 'w') return record_problem_of<World>(text, parse_record<World>(text));
  return record_problem_of<Level>(text, parse_record<Level>(text));
}

TEST(RecordChecks, EveryBuiltInTextIsUsable) {
  size_t checked = 0;
  for (const std::string& key : builtin_keys()) {
    std::optional<std::string> text = builtin_text(key, Player_Config{});
    if (!text) continue;  // placement keys of hazards and friends carry no record
    EXPECT_EQ(problem_of_key(key, *text), "") << key;
    ++checked;
  }
  // Guards against a loop that skips nearly everything. The table lists 310 keys, 204 of them
  // rooms, so without embedded room files at most 106 texts could be checked and this fails.
  EXPECT_GT(checked, 200u);
}

TEST(RecordChecks, EachBrokenShapeIsNamed) {
  // Has no braces of its own, so a case can add grounds, platforms or rewards to it, or leave it
  // out to get a room without entry and exit.
  const std::string room_base = R"("entr":{"x":0,"y":0},"exit":{"x":5,"y":0})";
  const std::string ground = R"({"x":0,"y":-3,"z":30,"w":6})";
  std::string many_zones = R"({"w":["wt")";
  // With "wt" in front this makes 1001 zones, one more than the limit of 1000.
  for (int i = 0; i < 1000; ++i) many_zones += R"(,"w1-1")";
  many_zones += "]}";
  std::string crowded_room = "{" + room_base + R"(,"grounds":[)" + ground + R"(],"e":[{"n":"e_bat","p":[{"x":1,"y":1})";
  // All positions belong to one "e_bat" entry: 1 + 256 = 257, one over the limit. The room's size
  // is thus counted in positions, not in entries.
  for (int i = 0; i < 256; ++i) crowded_room += R"(,{"x":1,"y":1})";
  crowded_room += "]}]}";
  struct Case {
    // Only picks the reader in problem_of_key; the text under test is the case's own, never the
    // built-in one for that key.
    const char* key;
    std::string text;
    // A part of the expected message, so a case can stop before a bound it does not pin down, as
    // in "outside 1 to". Positions in messages count from 0: the empty key in ["wt",""] is zone 1.
    // Being in range is not always enough: 50, 50, 60 is refused because the list has to rise at
    // each step.
    const char* problem;
  } cases[] = {
      {"worlds", "5", "no zones"},
      {"worlds", "not json", "no zones"},
      {"worlds", "[]", "no zones"},
      {"worlds", R"({"a":null})", "no zones"},
      {"worlds", R"({"w":["wt",""]})", "zone 1 has no key"},
      {"w1-1", R"({"level_sequences":[]})", "no level sequences"},
      {"w1-1", R"({"level_sequences":[{"env":"e","first":1,"last":2,"difficulty":1,"levels":[]}]})", "no rooms"},
      {"w1-1", R"({"level_sequences":[{"env":"e","first":3,"last":2,"difficulty":1,"levels":["1_1"]}]})",
       "runs from room 3 to room 2"},
      {"w1-1", R"({"level_sequences":[{"env":"e","first":1,"last":2,"difficulty":-1,"levels":["1_1"]}]})",
       "difficulty is negative"},
      {"1_1", "{" + room_base + R"(,"grounds":[]})", "no grounds"},
      {"1_1", R"({"grounds":[)" + ground + "]}", "no entry or no exit"},
      {"1_1", "{" + room_base + R"(,"grounds":[{"x":0,"y":-3,"z":-30,"w":6}]})", "ground block has no size"},
      {"1_1", "{" + room_base + R"(,"grounds":[)" + ground + R"(],"plat":[{"x":0,"y":1,"z":0}]})", "platform"},
      {"1_1", "{" + room_base + R"(,"grounds":[)" + ground + R"(],"xp":-1})", "reward is negative"},
      {"e_bat", R"({"mult":"1","hp":"-5","crit":".5","dmg":"9","fr":"1"})", "hp is negative"},
      {"e_bat", R"({"mult":"1","hp":"0","crit":".5","dmg":"9","fr":"1"})", "hp is not above 0"},
      {"e_bat", R"({"mult":"-1","hp":"5","crit":".5","dmg":"9","fr":"1"})", "mult is negative"},
      {"player_config", R"({"base_health":-1})", "base_health is -1, outside 1 to"},
      {"player_config", R"({"xp_to_level_up":[50,-1]})", "xp_to_level_up[1] is -1, outside 1 to"},
      // Numbers no tuning means: a shot rate that fires every tick for ever, a level-up for nothing.
      {"player_config", R"({"base_attack_speed":1e30})", "base_attack_speed is 1e+30, outside 0.05 to 20"},
      {"player_config", R"({"base_attack_speed":0})", "base_attack_speed is 0, outside"},
      {"player_config", R"({"xp_to_level_up_in_run":[0,0,0]})", "xp_to_level_up_in_run[0] is 0, outside 1 to"},
      {"player_config", R"({"xp_to_level_up_in_run":[50,50,60]})", "xp_to_level_up_in_run does not rise"},
      {"player_config", R"({"upgrade_rifle_number":-3})", "upgrade_rifle_number is -3, outside 0 to 1000"},
      {"player_config", R"({"ad_revive_rate":1.5})", "ad_revive_rate is 1.5, outside 0 to 1"},
      {"player_config", R"({"prizes":[{"power":7,"powerUses":1,"hc":0,"sc":0,"lives":0}]})",
       "prizes[0].power is 7, outside -1 to 2"},
      {"player_config", R"({"power_cost":[50,50,50,50]})", "power_cost has 4 entries, not 0 to 3"},
      {"worlds", many_zones, "the zone list has 1001 zones, more than 1000"},
      {"1_1", crowded_room, "the room places 257 things, more than 256"},
      {"w1-1", R"({"level_sequences":[{"env":"e","first":1,"last":2,"difficulty":1e9,"levels":["1_1"]}]})",
       "difficulty 1e+09 is more than 100"},
      {"w1-1", R"({"level_sequences":[{"env":"e","first":1,"last":2000000,"difficulty":1,"levels":["1_1"]}]})",
       "runs from room 1 to room 2000000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + c.text);
    std::string problem = problem_of_key(c.key, c.text);
    EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
  }
}

// Every number of the tuning record has a range, and the built-in value sits well inside it: at
// least twice below its top and twice above a bottom above zero, so that tuning has room both ways
// and the built-in record is never the one refused.
TEST(TuningRanges, EveryFieldHasOneWithItsBuiltInValueWellInside) {
  // Example: base_attack_speed may run from 0.05 to 20, so its built-in value has to lie between
  // 0.1 and 10.
  auto well_inside = [](const std::string& key, double v, const TuningRange& r) {
    EXPECT_GE(v, r.low) << key;
    EXPECT_LE(v, r.high) << key;
    // At zero or below, doubling does not move the value towards the top, so the plain bounds
    // above are the whole check.
    if (v > 0) {
      EXPECT_GE(r.high, 2 * v) << key;
    }
    // A bottom of zero or less, such as the -1 that a prize's power may take, leaves no halving to
    // ask for.
    if (r.low > 0) {
      EXPECT_LE(r.low, v / 2) << key;
    }
  };
  size_t fields = 0;
  const Player_Config built_in;
  // The lambda is instantiated for each field type, and if constexpr keeps only the branch that
  // fits, as a vector could not be cast to double.
  visit_player_config_fields(built_in, [&](const char* key, const auto& value) {
    using V = std::decay_t<decltype(value)>;
    ++fields;
    std::optional<TuningRange> r = tuning_range(key);
    // A failed ASSERT returns from the lambda, not from the test: this field is left before r is
    // read, and the visit goes on with the next one.
    ASSERT_TRUE(r) << key;
    if constexpr (std::is_arithmetic_v<V>) {
      well_inside(key, static_cast<double>(value), *r);
    } else if constexpr (std::is_same_v<V, std::vector<Level_Up_Prizes>>) {
      // For a list, fewest and most bound its length, while low and high bound the numbers in it.
      // A prize holds five different numbers, so each has a range of its own under a dotted key
      // such as "prizes.power".
      EXPECT_GE(value.size(), r->fewest);
      EXPECT_LE(value.size(), r->most);
      for (const Level_Up_Prizes& p : value)
        for (const auto& [name, v] : {std::pair<const char*, int>{"power", p.power},
                                      {"powerUses", p.powerUses},
                                      {"hc", p.hc},
                                      {"sc", p.sc},
                                      {"lives", p.lives}}) {
          std::optional<TuningRange> f = tuning_range(std::string("prizes.") + name);
          ASSERT_TRUE(f) << name;
          well_inside(std::string("prizes.") + name, v, *f);
        }
    } else {
      EXPECT_GE(value.size(), r->fewest) << key;
      EXPECT_LE(value.size(), r->most) << key;
      // Each entry is held to the one range of its list; an empty list passes when fewest is 0.
      for (auto v : value) well_inside(key, static_cast<double>(v), *r);
    }
  });
  // The checks above run only for fields the visitor hands over, so a visitor that skipped most of
  // them would otherwise pass.
  EXPECT_GT(fields, 100u);
  EXPECT_EQ(tuning_problem(Player_Config{}), "");
}

}  // namespace
}  // namespace vorlash
