// A player's career through the real program: the campaign bot's flags checked, a first start
// played through the menus for five runs with its career file held against the save and the
// analytics log (a room the bot cannot finish is given up from the pause screen, so every run
// ends through the game), and a player without a life who waits for one on the clock.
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
using nlohmann::json;

std::vector<json> read_lines(const fs::path& path) {
  std::vector<json> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.push_back(json::parse(line, nullptr, false));
  return lines;
}

json dumped_save(const fs::path& dir) {
  ProgramResult dump = run_vorlash("--dump-save " + (dir / "save.sav").string());
  EXPECT_EQ(dump.status, 0) << dump.output;
  return json::parse(dump.output, nullptr, false);
}

// The talents the save holds, as the career file lists them.
json saved_talents(const json& save) {
  json talents = json::array();
  for (size_t i = 0; i < 8; ++i) talents.push_back(save["upgrades"][i]);
  return talents;
}

TEST(CareerProgram, BadCampaignFlagsExitWithStatusTwoAndSayWhy) {
  struct Case {
    const char* args;
    const char* message;
  } cases[] = {
      {"--campaign 5", "--campaign is a setting of the autoplay player and needs --bot"},
      {"--bot --campaign 0", "--campaign needs a number of runs from 1 to 100000, not '0'"},
      {"--bot --campaign lots", "--campaign needs a number of runs from 1 to 100000, not 'lots'"},
      {"--bot --campaign 3 --zone 1", "--campaign plays its runs through the menus"},
      {"--bot --campaign 3 --runs 2", "--campaign plays its runs through the menus"},
      {"--bot --campaign 3 --bot-fresh", "--campaign plays its runs through the menus"},
      {"--bot --campaign 3 --campaign-zone nearest", "--campaign-zone needs furthest or retry-lost, not 'nearest'"},
      {"--bot --zone 1 --campaign-zone furthest", "--campaign-zone is a setting of a campaign and needs --campaign N"},
      {"--bot --zone 1 --career c.jsonl", "--career is a setting of a campaign and needs --campaign N"},
      {"--bot --campaign 3 --career /no/such/dir/c.jsonl", "--career /no/such/dir/c.jsonl"},
      {"--bot --campaign 3 --menu-screen shop", "--menu-screen opens the menu and cannot be combined"},
  };
  for (const Case& c : cases) {
    ProgramResult r = run_vorlash(c.args);
    EXPECT_EQ(r.status, 2) << c.args;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << c.args << ": " << r.output;
  }
  ProgramResult help = run_vorlash("--help");
  for (const char* flag : {"--campaign N", "--campaign-zone P", "--career FILE"})
    EXPECT_NE(help.output.find(flag), std::string::npos) << flag;
}

// The analytics log's events in order, the user properties as values last set before each.
struct Analytics {
  struct RunEnded {
    json parameters;
    json properties;  // name → the value last set before the event
  };
  std::vector<RunEnded> runs;
  json properties = json::object();  // at the end
  int talents_bought = 0;
};

Analytics read_analytics(const fs::path& path) {
  Analytics a;
  for (const json& line : read_lines(path)) {
    if (line["kind"] == "user_property") a.properties[line["name"].get<std::string>()] = line["value"];
    if (line["kind"] == "event" && line["name"] == "run_ended") a.runs.push_back({line["parameters"], a.properties});
    if (line["kind"] == "event" && line["name"] == "upgrade_performed") ++a.talents_bought;
  }
  return a;
}

TEST(CareerProgram, AFirstStartPlaysFiveRunsThroughTheMenusAndItsCareerAgreesWithTheSaveAndTheAnalytics) {
  fs::path dir = fresh_dir("career");
  fs::path career = dir / "career.jsonl";
  ProgramResult r = run_vorlash("--headless --verbose --bot --campaign 5 --seed 1 --bot-talents always --data-dir " +
                                (dir / "data").string() + " --career " + career.string());
  ASSERT_EQ(r.status, 0) << r.output;
  // A first start: the terms agreed to, the tutorial, then every run chosen on the campaign map.
  EXPECT_NE(r.output.find("BOT: the terms agreed to; the tutorial starts"), std::string::npos);
  EXPECT_NE(r.output.find("BOT: PLAY on the campaign map, zone 1 of world 1"), std::string::npos);

  std::vector<json> lines = read_lines(career);
  ASSERT_EQ(lines.size(), 6u) << r.output;
  const json& summary = lines.back();
  Analytics analytics = read_analytics(dir / "data" / "analytics.jsonl");
  size_t ended = 0;  // run_ended events matched so far
  for (size_t i = 0; i + 1 < lines.size(); ++i) {
    const json& run = lines[i];
    SCOPED_TRACE(run.dump());
    EXPECT_EQ(run["run"], i + 1);
    if (i == 0) {
      EXPECT_EQ(run["zone"], 0) << "a first start plays the tutorial";
    } else {
      const json& before = lines[i - 1];
      // A lost run costs its life; lives come back only with time, so none appear from nowhere
      // beyond the recharges the clock allows.
      EXPECT_GE(run["lives_before"].get<int>(), std::min(before["lives_after"].get<int>(), 1));
      EXPECT_GE(run["player_level"].get<int>(), before["player_level"].get<int>());
      for (size_t t = 0; t < 8; ++t) EXPECT_GE(run["talents"][t], before["talents"][t]) << "talent " << t;
      // With the zone reached as the policy: the next zone after a win, the same after a loss.
      EXPECT_EQ(run["zone"], before["zone"].get<int>() + (before["result"] == "won" ? 1 : 0));
    }
    ASSERT_LT(ended, analytics.runs.size());
    const Analytics::RunEnded& event = analytics.runs[ended++];
    EXPECT_EQ(event.parameters["won_the_run"], run["result"] == "won");
    EXPECT_EQ(event.properties["current_sc_wallet"], run["gold"]);
    EXPECT_EQ(event.properties["current_hc_wallet"], run["crystals"]);
    EXPECT_EQ(event.properties["current_lives"], run["lives_after"]);
    EXPECT_EQ(event.properties.value("current_level", 0) + 1, run["player_level"]);
  }
  EXPECT_EQ(ended, analytics.runs.size());
  EXPECT_EQ(lines[0]["result"], "won") << "the tutorial";

  json save = dumped_save(dir / "data");
  const json& end = summary["final"];
  EXPECT_EQ(summary["runs"], 5);
  EXPECT_EQ(end["gold"], save["gold"]);
  EXPECT_EQ(end["crystals"], save["crystals"]);
  EXPECT_EQ(end["lives"], save["lives"]);
  EXPECT_EQ(end["player_level"], save["player_level"].get<int>() + 1);
  EXPECT_EQ(end["talents"], saved_talents(save));
  EXPECT_EQ(end["gold"], analytics.properties["current_sc_wallet"]);
  EXPECT_EQ(end["crystals"], analytics.properties["current_hc_wallet"]);
  EXPECT_EQ(end["lives"], analytics.properties["current_lives"]);
  EXPECT_EQ(save["total_runs_completed"], analytics.runs.size());
  EXPECT_EQ(summary["talents_bought"], analytics.talents_bought);
  int levels = 0;
  for (const json& level : end["talents"]) levels += level.get<int>();
  EXPECT_EQ(levels, analytics.talents_bought) << "every talent the save holds was bought in this career";
  EXPECT_GT(levels, 0) << "five runs' gold buys a talent";
  // The summary's zones are the lines' zones, cleared at the first run that won each.
  for (const json& zone : summary["zones"]) {
    int first_win = 0, played = 0;
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
      if (lines[i]["zone"] != zone["zone"]) continue;
      ++played;
      if (!first_win && lines[i]["result"] == "won") first_win = lines[i]["run"];
    }
    EXPECT_EQ(zone["runs_played"], played) << zone.dump();
    EXPECT_EQ(zone["runs_to_clear"], first_win ? json(first_win) : json(nullptr)) << zone.dump();
  }
}

// A player past the tutorial: `lives`, `gold`, and a first level gained (the talents screen opens
// from it).
void write_player_save(const fs::path& dir, int lives, int gold) {
  vorlash::Save_Data d;
  d.lives = lives;
  d.gold = gold;
  d.player_level = 1;
  d.player_xp = 60;
  d.crystals = 150;
  d.last_unlocked_level = 1;
  d.world_to_play = 1;
  const engine::DateTime now = engine::DateTime::utc_now();
  d.last_session_date = {now.ticks, 1};
  d.last_life_time = {now.ticks, 1};
  d.last_recorded_time = {now.ticks, 1};
  fs::create_directories(dir);
  std::vector<uint8_t> bytes = vorlash::encode_save(d);
  std::ofstream out(dir / "save.sav", std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

TEST(CareerProgram, APlayerWithoutALifeWaitsForTheNextRechargeOnTheClock) {
  fs::path dir = fresh_dir("career_wait");
  write_player_save(dir / "data", 0, 500);
  fs::path career = dir / "career.jsonl";
  ProgramResult r = run_vorlash("--headless --bot --campaign 1 --seed 3 --data-dir " + (dir / "data").string() +
                                " --career " + career.string());
  ASSERT_EQ(r.status, 0) << r.output;
  std::vector<json> lines = read_lines(career);
  ASSERT_EQ(lines.size(), 2u);
  const json& run = lines[0];
  EXPECT_EQ(run["zone"], 1) << "the save has passed the tutorial";
  EXPECT_EQ(run["lives_before"], 1) << "one recharge, not more";
  // Half an hour from the last life, to a second or two of the menu's own time.
  EXPECT_GE(run["waited_for_lives"].get<int>(), 1800);
  EXPECT_LE(run["waited_for_lives"].get<int>(), 1805);
  EXPECT_EQ(lines[1]["waited_for_lives"], run["waited_for_lives"]);
}

// Talents bought on the talents screen before the first run, by policy, with 2000 gold: the first
// three cost 1100 in all and the fourth 1000 more, so a player saving for four buys nothing yet.
TEST(CareerProgram, TalentsAreBoughtByThePolicyBeforeTheRun) {
  struct Case {
    const char* policy;
    int bought;
  } cases[] = {{"never", 0}, {"always", 3}, {"save-for-3", 3}, {"save-for-4", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.policy);
    fs::path dir = fresh_dir(std::string("career_talents_") + c.policy);
    write_player_save(dir / "data", 5, 2000);
    fs::path career = dir / "career.jsonl";
    ProgramResult r = run_vorlash(std::string("--headless --bot --campaign 1 --seed 3 --bot-talents ") + c.policy +
                                  " --data-dir " + (dir / "data").string() + " --career " + career.string());
    ASSERT_EQ(r.status, 0) << r.output;
    std::vector<json> lines = read_lines(career);
    ASSERT_EQ(lines.size(), 2u);
    int levels = 0;
    for (const json& level : lines[0]["talents"]) levels += level.get<int>();
    EXPECT_EQ(levels, c.bought) << "the run is played with the talents bought before it";
    EXPECT_EQ(lines[1]["talents_bought"], c.bought);
    json save = dumped_save(dir / "data");
    EXPECT_EQ(lines[1]["final"]["talents"], saved_talents(save));
    EXPECT_EQ(save["gold"], lines[1]["final"]["gold"]);
  }
}

}  // namespace
