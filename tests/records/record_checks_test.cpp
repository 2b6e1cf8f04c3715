// The checks that decide whether a parsed record is usable: every built-in text passes (the
// fallback must never be refused), and each kind of broken record is named.
#include <gtest/gtest.h>

#include <cctype>

#include "game/records/record_checks.hpp"
#include "world/builtin/builtin_content.hpp"

namespace vorlash {
namespace {

// Picks the record type from the shape of the key and returns the problem found, or an empty
// string for a usable record. The order of the tests matters: "worlds" also starts with 'w' and
// would otherwise be read as a World. What matches nothing is a Level, so "w1-1" is read as a
// World and "1_1" as a Level.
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
  // Keys without a text are skipped, so this keeps the test from passing when hardly anything was
  // checked.
  EXPECT_GT(checked, 200u);
}

TEST(RecordChecks, EachBrokenShapeIsNamed) {
  // A fragment without its outer braces, so that a case can append more fields before closing the
  // object.
  const std::string room_base = R"("entr":{"x":0,"y":0},"exit":{"x":5,"y":0})";
  // A complete, valid block. Cases about platforms or rewards include it so that the ground check
  // passes and the fault under test is the one reported.
  const std::string ground = R"({"x":0,"y":-3,"z":30,"w":6})";
  // The key selects the record type through problem_of_key, and problem is only a part of the
  // expected message. Texts that cannot be parsed as a zone list, such as "5", come back from the
  // reader as an empty record and so end up as "no zones". Zones are counted from 0: in ["wt",""]
  // the empty one is zone 1.
  struct Case {
    const char* key;
    std::string text;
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
      {"player_config", R"({"base_health":-1})", "base_health is negative"},
      {"player_config", R"({"xp_to_level_up":[50,-1]})", "xp_to_level_up is negative"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + c.text);
    std::string problem = problem_of_key(c.key, c.text);
    EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
  }
}

}  // namespace
}  // namespace vorlash
