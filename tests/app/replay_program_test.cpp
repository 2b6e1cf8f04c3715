// A seed plays the same game in every build: the autoplay player's runs, tick by tick, against
// what they were when recorded. The shortcuts of a fast simulation (the physics' columns, the tick
// lists, headless runs that keep no previous positions, the bot's kept steps and edges) must change
// how quickly a run is played and nothing of what happens in it. The hero's trace is compared as a
// digest of every line, with the run's balance line beside it to show what differs.
//
// A change meant to play differently (a room, an enemy kind, the bot's play) records the runs
// anew: the failure prints each case's new record.
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "run_program.hpp"

namespace {

uint64_t fnv1a(const std::string& bytes) {
  uint64_t h = 14695981039346656037ull;
  for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
  return h;
}

std::string read_text(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Recorded {
  const char* flags;
  size_t ticks;              // trace lines
  uint64_t trace;            // digest of the trace
  const char* balance_line;  // the run's line of --balance
};

TEST(ReplayProgram, RecordedSeedsPlayTheSameRunsTickByTick) {
  // Zone 1 as careers start it, a later world's zone with more shots and kinds, and the novice.
  const Recorded cases[] = {
      {"--zone 1 --seed 1", 16709, 0x5f63d851810e0535ull,
       R"({"zone":1,"seed":1,"result":"lost","rooms_cleared":8,"game_time":244.717,"damage_taken":755.0,"deaths":1,"revives":0,"perks":["TANKER","BLOODSEEKER","FIRE_RATE_PLUS","GATLING","RICOCHET","ANGEL_HEAL","ATTACK_PLUS","REAR_SHOT","BLAST_SHOT"],"talents":[0,0,0,0,0,0,0,0],"gold":173,"xp":123})"},
      {"--zone 16 --seed 3", 13696, 0xf33e1c3a41f466d3ull,
       R"({"zone":16,"seed":3,"result":"lost","rooms_cleared":2,"game_time":218.317,"damage_taken":1012.0,"deaths":1,"revives":0,"perks":["VAMPIRISM","TOXIC_RESIST","DASH"],"talents":[0,0,0,0,0,0,0,0],"gold":31,"xp":31})"},
      {"--zone 6 --seed 2 --bot-skill novice", 24299, 0x33e81c9bcd029250ull,
       R"({"zone":6,"seed":2,"result":"lost","rooms_cleared":7,"game_time":372.033,"damage_taken":1958.2,"deaths":1,"revives":0,"perks":["DEATH_NOVA","LIFE_PLUS","MORE_CRIT_DAMAGE","WALL_JUMP","FIRE_RATE_PLUS","ANGEL_HEAL","VAMPIRISM","MORE_CRIT_DAMAGE"],"talents":[0,0,0,0,0,0,0,0],"gold":156,"xp":106})"},
  };
  for (const Recorded& c : cases) {
    const std::filesystem::path dir = fresh_dir("replay");
    ProgramResult r = run_vorlash("--headless --bot --bot-fresh --runs 1 " + std::string(c.flags) + " --data-dir " +
                                  (dir / "data").string() + " --trace " + (dir / "trace.jsonl").string() +
                                  " --balance " + (dir / "b.jsonl").string());
    ASSERT_EQ(r.status, 0) << c.flags << ": " << r.output;
    const std::string trace = read_text(dir / "trace.jsonl");
    std::string balance = read_text(dir / "b.jsonl");
    balance = balance.substr(0, balance.find('\n'));
    const auto ticks = static_cast<size_t>(std::count(trace.begin(), trace.end(), '\n'));
    const std::string record =
        fmt::format("{{\"{}\", {}, 0x{:016x}ull, R\"({})\"}},", c.flags, ticks, fnv1a(trace), balance);
    EXPECT_EQ(balance, c.balance_line) << "recorded now: " << record;
    EXPECT_EQ(ticks, c.ticks) << "recorded now: " << record;
    EXPECT_EQ(fnv1a(trace), c.trace) << "recorded now: " << record;
  }
}

}  // namespace
