// A short soak through the real program: the autoplay player plays rooms of the zones in turn, each
// run from a new save, and after every room the save reads back and the memory is noted. In the
// sanitizer build the program's own leak check and reports end it with a failing status.
// scripts/soak.sh is the long one.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "run_program.hpp"

namespace {

namespace fs = std::filesystem;

constexpr int kRooms = 40;
constexpr int kEarlyRoom = 10;  // after the first zone's rooms, once start-up has settled
// Strong from the start, so the bot clears rooms rather than timing out in them.
constexpr const char* kPerks = "ATTACK_PLUS:30,FIRE_RATE_PLUS:10,LIFE_PLUS:20,TANKER:5,PIERCING_SHOTS,MULTISHOT:3";

// The sanitizer keeps freed blocks in a quarantine up to its cap; a small cap keeps that hold
// from reading as growth.
std::string small_quarantine() {
  const char* asan = std::getenv("ASAN_OPTIONS");
  return "ASAN_OPTIONS='" + std::string(asan ? asan : "") + (asan && *asan ? ":" : "") + "quarantine_size_mb=16' ";
}

TEST(SoakProgram, RoomsOfEveryZoneInTurnKeepTheSaveReadableAndTheMemoryFlat) {
  fs::path dir = fresh_dir("soak");
  ProgramResult r = run_command(
      small_quarantine() + vorlash_binary() + " --headless --bot --bot-fresh --zone 1 --seed 1 --soak-rooms " +
      std::to_string(kRooms) + " --perks " + kPerks + " --data-dir " + (dir / "data").string() + " --report " +
      (dir / "r.json").string() + " --balance " + (dir / "b.jsonl").string());
  ASSERT_EQ(r.status, 0) << r.output;
  for (const char* report : {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:"})
    EXPECT_EQ(r.output.find(report), std::string::npos) << r.output;
  nlohmann::json soak = read_json(dir / "r.json")["soak"];
  ASSERT_TRUE(soak.is_object());
  EXPECT_EQ(soak["rooms"], kRooms);
  EXPECT_EQ(soak["saves_read"], kRooms);
  EXPECT_TRUE(soak["failure"].is_null()) << soak["failure"];
  // Every room record was read before the first room, so the record cache held from room 1 on
  // what it holds at the end.
  ASSERT_TRUE(soak["rooms_prefetched"].is_number()) << soak;
  EXPECT_GT(soak["rooms_prefetched"].get<int>(), kRooms) << "the rooms of every zone, more than one run visits";
  std::vector<size_t> records = soak["records"];
  ASSERT_EQ(records.size(), static_cast<size_t>(kRooms));
  EXPECT_EQ(records.front(), records.back()) << "records cached after room 1 and after the last";
  // The reading between rooms is the low point since the last exit: never above the exit's own,
  // and below it where the room held its shots and enemies.
  {
    std::vector<long> between = soak["heap_between_kb"], at_exit = soak["heap_kb"];
    ASSERT_EQ(between.size(), at_exit.size());
    size_t lower = 0;
    for (size_t i = 0; i < between.size(); ++i) {
      EXPECT_LE(between[i], at_exit[i]) << "room " << i + 1;
      lower += between[i] < at_exit[i];
    }
    EXPECT_GT(lower, between.size() / 2) << "rooms whose exit held more than the time between rooms";
  }
  // The live heap between rooms stays flat; so does the peak, where no sanitizer holds freed blocks
  // back. The heap differs from room to room with what each holds, so the most of the first rooms
  // is set against the most of the last ones. The heap at the exits is printed, not held to it: it
  // holds the pooled shots of the room just fought, and one fierce fight among the last rooms
  // (848 objects against at most 436 in the first ten) puts it a third above the first ones.
  const bool sanitized = soak["allocator"] == "sanitizer";
  for (const char* key : {"heap_kb", "heap_between_kb", "peak_rss_kb"}) {
    std::vector<long> kb = soak[key];
    ASSERT_EQ(kb.size(), static_cast<size_t>(kRooms)) << key;
    long early = *std::max_element(kb.begin(), kb.begin() + kEarlyRoom);
    long late = *std::max_element(kb.end() - kEarlyRoom, kb.end());
    std::printf("%s: %ld in rooms 1-%d, %ld in the last %d\n", key, early, kEarlyRoom, late, kEarlyRoom);
    if (std::string(key) == "heap_kb" || (sanitized && std::string(key) == "peak_rss_kb")) continue;
    EXPECT_LE(static_cast<double>(late), 1.10 * static_cast<double>(early)) << key << " grew room after room";
  }

  // The runs went through the zones in order, round to zone 1 after the last.
  std::ifstream in(dir / "b.jsonl");
  std::vector<int> zones;
  for (std::string line; std::getline(in, line);) {
    nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    if (j.contains("result")) zones.push_back(j["zone"]);
  }
  ASSERT_GE(zones.size(), 3u) << "a few runs, so the zones changed";
  ProgramResult range = run_vorlash("--zone 100000");
  size_t to = range.output.find(" to ");
  ASSERT_NE(to, std::string::npos) << range.output;
  const int last_zone = std::atoi(range.output.c_str() + to + 4);
  ASSERT_GE(last_zone, 2);
  for (size_t i = 0; i < zones.size(); ++i) EXPECT_EQ(zones[i], 1 + static_cast<int>(i) % last_zone) << "run " << i;
}

// Fresh runs without a head start die often and early: many run ends, deaths under open screens,
// level-ups in the room that killed the hero, each seed its own. Every run end takes the hero rig
// and its screens away while the bot that pressed them plays on, so this is where a screen held
// past its life shows (the sanitizer build reports it; the release build crashes or hangs).
TEST(SoakProgram, ManyShortRunsOverSeveralSeedsEndCleanly) {
#if defined(__SANITIZE_ADDRESS__)
  const std::vector<int> seeds = {24};
  constexpr int kShortRooms = 30;
#else
  const std::vector<int> seeds = {24, 7, 11, 23};
  constexpr int kShortRooms = 100;
#endif
  for (int seed : seeds) {
    SCOPED_TRACE(seed);
    fs::path dir = fresh_dir("short_soak_" + std::to_string(seed));
    ProgramResult r =
        run_command(small_quarantine() + vorlash_binary() + " --headless --bot --bot-fresh --zone 1 --seed " +
                    std::to_string(seed) + " --soak-rooms " + std::to_string(kShortRooms) + " --data-dir " +
                    (dir / "data").string() + " --report " + (dir / "r.json").string() + " --balance " +
                    (dir / "b.jsonl").string());
    ASSERT_EQ(r.status, 0) << r.output.substr(r.output.size() > 4000 ? r.output.size() - 4000 : 0);
    for (const char* report : {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:"})
      EXPECT_EQ(r.output.find(report), std::string::npos) << r.output;
    nlohmann::json soak = read_json(dir / "r.json")["soak"];
    EXPECT_EQ(soak["rooms"], kShortRooms);
    EXPECT_EQ(soak["saves_read"], kShortRooms);
    std::ifstream in(dir / "b.jsonl");
    int runs = 0, lost = 0;
    for (std::string line; std::getline(in, line);) {
      nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
      if (!j.contains("result")) continue;
      ++runs;
      lost += j["result"] == "lost";
    }
    // Most runs end in a death, and enough of them that the ends under open screens are played.
    EXPECT_GE(lost, 3) << "of " << runs << " runs";
    EXPECT_GT(2 * lost, runs) << "short runs: the hero died in most of them";
  }
}

}  // namespace
