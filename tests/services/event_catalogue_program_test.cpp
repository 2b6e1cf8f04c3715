// A headless bot session of several runs writes analytics and attribution files that the
// repository's checker (scripts/check-events.py) finds true to the catalogue, kept to their size
// by rotation; the checker itself turns away a line that breaks it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/app/run_program.hpp"

namespace {

namespace fs = std::filesystem;

// The command ends in a space so that callers can append file paths directly.
std::string checker() { return std::string("python3 ") + VORLASH_SOURCE_DIR + "/scripts/check-events.py "; }

// Lists only the files that exist, since a short session may not have rotated each log, and puts
// the rotated `.1` file before the current one.
std::string files_of(const fs::path& dir) {
  std::string list;
  for (const char* name : {"analytics.1.jsonl", "analytics.jsonl", "attribution.1.jsonl", "attribution.jsonl"})
    if (fs::exists(dir / name)) list += (dir / name).string() + " ";
  return list;
}

// How often each event (or property) name appears over the files.
std::map<std::string, int> names(const fs::path& dir) {
  // Keys join kind and name, as in `event:run_ended`, which keeps an event apart from a property
  // of the same name. A file that is missing adds nothing.
  std::map<std::string, int> seen;
  for (const char* name : {"analytics.1.jsonl", "analytics.jsonl", "attribution.1.jsonl", "attribution.jsonl"}) {
    std::ifstream in(dir / name);
    for (std::string line; std::getline(in, line);) {
      // This parse throws on a line that is not JSON, so a line cut in two by rotation would fail
      // the test here.
      nlohmann::json j = nlohmann::json::parse(line);
      seen[j.value("kind", "") + ":" + j.value("name", "")]++;
    }
  }
  return seen;
}

TEST(EventCatalogue, ABotSessionWritesOnlyWhatTheCatalogueKnowsWithinItsSize) {
  const fs::path dir = fresh_dir("catalogue");
  // The limit of 4 KB is small enough for four runs to overflow it, which forces the rotation
  // checked below; the fixed seed and zone keep the session alike from one test run to the next.
  ProgramResult bot = run_command("VORLASH_EVENT_LOG_KB=4 VORLASH_PROBE_URL= " + vorlash_binary() +
                                  " --headless --bot --bot-fresh --bot-revive always --zone 1 --seed 11 --runs 4 "
                                  "--data-dir " +
                                  dir.string());
  ASSERT_EQ(bot.status, 0) << bot.output.substr(0, 2000);
  ProgramResult check = run_command(checker() + files_of(dir));
  EXPECT_EQ(check.status, 0) << check.output;
  // The leading comma and space matter: without them a count such as "10 with faults" would match
  // too.
  EXPECT_NE(check.output.find(", 0 with faults"), std::string::npos) << check.output;

  // The session's events are there, and the files were rotated rather than grown.
  const auto seen = names(dir);
  // On a map, count is 0 or 1 and says only whether the name was seen; the number of occurrences
  // is the mapped value. That is asked to be at least 1, not 4, because only the current and the
  // `.1` files are read.
  EXPECT_EQ(seen.count("event:run_ended"), 1u);
  EXPECT_GE(seen.at("event:run_ended"), 1);
  EXPECT_GE(seen.count("event:run_started"), 1u);
  EXPECT_EQ(seen.count("event:tp_session_start"), 1u);
  EXPECT_TRUE(fs::exists(dir / "analytics.1.jsonl"));
  // 4 KB is 4096 bytes, and the rotated file must keep to it as well as the current one.
  for (const char* name : {"analytics.jsonl", "analytics.1.jsonl"}) EXPECT_LE(fs::file_size(dir / name), 4096u) << name;
  fs::remove_all(dir);
}

TEST(EventCatalogue, TheCheckerTurnsAwayLinesThatBreakTheCatalogue) {
  const fs::path dir = fresh_dir("catalogue_bad");
  // The fields shared by all cases, ending in a comma so that each case's own part completes the
  // object. What the checker is expected to report lies in that part.
  const std::string head = R"("event_id":"11111111-2222-4333-8444-555555555555","time":"2026-01-01T00:00:00.000Z",)"
                           R"("session_id":"11111111-2222-4333-8444-666666666666",)";
  struct Case {
    const char* line;
    const char* fault;
  };
  // One case for each kind of break: a text where a number belongs, parameters left out, a
  // property of the wrong type, a wrong set of keys, and a name the catalogue does not have. The
  // second string is a piece of the checker's own message.
  const Case cases[] = {
      {R"("service":"analytics","kind":"event","name":"run_started","parameters":{"starter_perk":"RICOCHET"}})",
       "starter_perk should be a integer"},
      {R"("service":"analytics","kind":"event","name":"run_ended","parameters":{"run_id":"x"}})", "missing"},
      {R"("service":"analytics","kind":"user_property","name":"current_lives","value":"5"})",
       "current_lives should be a integer"},
      {R"("service":"attribution","kind":"event","name":"tp_session_start","values":{"resume_app":false,)"
       R"("device_status":"online","load_duration_mili":3.0}})",
       "keys"},
      {R"("service":"analytics","kind":"event","name":"level_started","parameters":{"x":1}})",
       "unknown analytics event"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    const fs::path file = dir / "analytics.jsonl";
    // Opening the file this way truncates it, so each case is judged alone on a single line.
    std::ofstream(file) << "{" << head << c.line << "\n";
    ProgramResult check = run_command(checker() + file.string());
    EXPECT_EQ(check.status, 1) << check.output;
    // The status is not enough by itself, because a Python script that dies of an exception also
    // exits with 1; the message shows that the checker reached its verdict on this line.
    EXPECT_NE(check.output.find(c.fault), std::string::npos) << check.output;
  }
  fs::remove_all(dir);
}

}  // namespace
