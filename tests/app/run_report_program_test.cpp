// The --report says how the run stands or ended, through the real program: before any run, in
// play, won from a single room, and lost to a death the bot declined or the countdown ended; the
// bot's balance line counts the same rooms.
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "run_program.hpp"

namespace {

TEST(RunReport, SaysHowTheRunStandsOrEndedAndTheBalanceLineAgrees) {
  struct Case {
    const char* what;
    const char* args;
    const char* state;
    int rooms_cleared;
    const char* cause;  // null: none
  } cases[] = {
      {"the title, before any run", "--frames 30", "menu", 0, nullptr},
      {"a run in play", "--zone 1 --frames 200", "playing", 0, nullptr},
      {"the boss room alone, won", "--bot --bot-fresh --room 1_10 --seed 4 --perks GATLING:3,MORE_DAMAGE:10", "won", 1,
       "zone_cleared"},
      {"a death the bot declined", "--bot --bot-fresh --zone 20 --seed 1", "lost", 0, "revive_declined"},
      // A room past the zone's first, where no starting perk waits for a choice.
      {"a death nobody answered", "--room 4_46 --seed 1 --frames 7000", "lost", 0, "revive_timed_out"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::path dir = fresh_dir("run_report");
    const bool bot = std::string(c.args).find("--bot") != std::string::npos;
    std::string args = std::string("--headless ") + c.args + " --data-dir " + (dir / "data").string() + " --report " +
                       (dir / "r.json").string();
    if (bot) args += " --balance " + (dir / "b.jsonl").string();
    ProgramResult r = run_vorlash(args);
    ASSERT_EQ(r.status, 0) << r.output;
    nlohmann::json run = read_json(dir / "r.json")["run"];
    ASSERT_TRUE(run.is_object()) << r.output;
    EXPECT_EQ(run["state"], c.state) << run.dump();
    EXPECT_EQ(run["rooms_cleared"], c.rooms_cleared) << run.dump();
    if (c.cause)
      EXPECT_EQ(run["cause"], c.cause) << run.dump();
    else
      EXPECT_TRUE(run["cause"].is_null()) << run.dump();
    if (!bot) continue;
    std::ifstream balance(dir / "b.jsonl");
    std::string first;
    ASSERT_TRUE(std::getline(balance, first));
    nlohmann::json line = nlohmann::json::parse(first);
    EXPECT_EQ(line["result"], c.state);
    EXPECT_EQ(line["rooms_cleared"], c.rooms_cleared) << "the zone's last room counts too: " << first;
  }
}

}  // namespace
