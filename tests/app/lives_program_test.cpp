// A new run needs at least one life, through the real program: the --zone start and the autoplay
// player both refuse a run without one, and the lives in the save never drop below zero.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/date_time.hpp"
#include "game/save/save_data.hpp"
#include "run_program.hpp"

namespace {

namespace fs = std::filesystem;

// Goes through the game's own encoder, so the program loads this file the way it loads one it
// wrote itself. The write happens before the launch because the tests hand over the folder with
// --data-dir.
void write_save_with_lives(const fs::path& dir, int lives) {
  vorlash::Save_Data d;
  d.lives = lives;
  d.gold = 500;
  d.crystals = 150;
  // One clock reading feeds all three dates, so they agree with each other to the tick.
  const engine::DateTime now = engine::DateTime::utc_now();
  d.last_session_date = {now.ticks, 1};
  d.last_life_time = {now.ticks, 1};
  d.last_recorded_time = {now.ticks, 1};
  fs::create_directories(dir);
  std::vector<uint8_t> bytes = vorlash::encode_save(d);
  std::ofstream out(dir / "save.sav", std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Reads the count back by launching the program a second time with --dump-save and parsing what it
// prints. The -1000 lies far from the 0, 1 and 5 the tests expect, so an unreadable dump fails the
// comparison instead of passing as an empty count.
int saved_lives(const fs::path& dir) {
  ProgramResult dump = run_vorlash("--dump-save " + (dir / "save.sav").string());
  EXPECT_EQ(dump.status, 0) << dump.output;
  nlohmann::json j = nlohmann::json::parse(dump.output, nullptr, false);
  return j.is_object() && j.contains("lives") ? j["lives"].get<int>() : -1000;
}

// A file that cannot be opened counts as 0, since the first getline fails; blank lines are left
// out.
size_t line_count(const fs::path& path) {
  std::ifstream in(path);
  size_t n = 0;
  for (std::string line; std::getline(in, line);) n += !line.empty();
  return n;
}

// Every case starts from a save with 0 lives. The first two must leave it at 0 on the menu, one
// with status 0 and the bot with status 1; the last must end at 5, in the report and on disk,
// because the fresh save takes the place of the one written here.
TEST(LivesProgram, NoRunStartsWithoutALife) {
  struct Case {
    const char* name;
    const char* args;
    int status;
    const char* message;  // in the output
    const char* scene;    // at the end
    int lives_after;
  } cases[] = {
      {"--zone stays on the menu", "--zone 1 --frames 120", 0, "No life left: zone 1 does not start", "menu", 0},
      {"the bot stops before its first run", "--bot --zone 1 --runs 3", 1,
       "vorlash: --bot: no life left after 0 of 3 runs; a run needs at least one life", "menu", 0},
      {"a fresh save per run brings its lives", "--bot --bot-fresh --zone 1 --frames 600", 0, "BOT: zone 1", "run", 5},
  };
  for (const Case& c : cases) {
    fs::path dir = fresh_dir("lives");
    write_save_with_lives(dir / "data", 0);
    fs::path balance = dir / "b.jsonl";
    std::string args = std::string("--headless --verbose --seed 1 ") + c.args + " --data-dir " +
                       (dir / "data").string() + " --report " + (dir / "r.json").string();
    // The search matches --bot-fresh as well as --bot, so both bot cases get a balance file and
    // the plain --zone case gets none.
    if (std::string(c.args).find("--bot") != std::string::npos) args += " --balance " + balance.string();
    ProgramResult r = run_vorlash(args);
    EXPECT_EQ(r.status, c.status) << c.name << ": " << r.output;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << c.name << ": " << r.output;
    nlohmann::json report = read_json(dir / "r.json");
    // Stops before the lookups by key, which need an object.
    ASSERT_TRUE(report.is_object()) << c.name;
    EXPECT_EQ(report["scene_name"], c.scene) << c.name;
    EXPECT_EQ(report["gi"]["lives"], c.lives_after) << c.name;
    EXPECT_EQ(saved_lives(dir / "data"), c.lives_after) << c.name;
  }
}

// Each lost run costs its life; the bot stops at the first run that finds none, instead of
// playing the zone with the count below zero.
TEST(LivesProgram, RunsWithTheSaveCarriedOverStopWhenTheLivesRunOut) {
  // One life is enough for one loss, so the outcome of each run decides how far the bot gets.
  fs::path dir = fresh_dir("lives_runs");
  write_save_with_lives(dir / "data", 1);
  fs::path balance = dir / "b.jsonl";
  ProgramResult r = run_vorlash("--headless --verbose --seed 1 --bot --zone 1 --runs 3 --data-dir " +
                                (dir / "data").string() + " --balance " + balance.string());
  std::ifstream in(balance);
  std::vector<std::string> results;
  for (std::string line; std::getline(in, line);) {
    nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    // Only lines carrying a result are runs. A line that fails to parse becomes a discarded value,
    // for which contains is false.
    if (j.contains("result")) results.push_back(j["result"]);
  }
  ASSERT_FALSE(results.empty()) << r.output;
  auto lost = std::find(results.begin(), results.end(), "lost");
  // With no loss the life is never spent: all three runs finish, the exit status is 0 and the save
  // still holds 1.
  if (lost == results.end()) {
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(results.size(), 3u);
    EXPECT_EQ(saved_lives(dir / "data"), 1);
    return;
  }
  EXPECT_EQ(lost + 1, results.end()) << "no run after the last life was lost";
  EXPECT_EQ(saved_lives(dir / "data"), 0);
  // If the results are won, lost, the bot must exit with 1 and say "no life left after 2 of 3
  // runs". A loss in the third run leaves no further run to refuse, so neither is checked then.
  if (results.size() < 3) {
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("no life left after " + std::to_string(results.size()) + " of 3 runs"), std::string::npos)
        << r.output;
  }
  EXPECT_GE(line_count(balance), results.size() + 1) << "the runs played and their zone";
}

}  // namespace
