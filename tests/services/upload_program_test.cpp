// The game's analytics and attribution leaving the machine, as the program does it: a real
// collector on loopback, the terms of service gating everything, a killed game losing nothing
// it queued, the last five seconds at the end, and the player's switch.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/app/run_program.hpp"
#include "tests/service_threads/collector.hpp"

namespace {

namespace fs = std::filesystem;
using vorlash::test_support::Collector;
using namespace std::chrono_literals;

// Every event id the game wrote into its two files (and their rotated halves).
std::set<std::string> written_ids(const fs::path& dir) {
  std::set<std::string> ids;
  // A file that was never made leaves its stream failed, so the getline loop runs zero times and
  // the name adds nothing.
  for (const char* name : {"analytics.jsonl", "analytics.1.jsonl", "attribution.jsonl", "attribution.1.jsonl"}) {
    std::ifstream in(dir / name);
    for (std::string line; std::getline(in, line);) {
      // Parsing with exceptions off turns a line cut short by a kill into a discarded value. That
      // is no object, so the next test skips it instead of throwing.
      nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
      if (j.is_object() && j.contains("event_id")) ids.insert(j["event_id"].get<std::string>());
    }
  }
  return ids;
}

// The temporary stream closes at the end of the statement, so the file is complete on disk before
// a test starts the program.
void accept_terms(const fs::path& dir) {
  std::ofstream(dir / "terms.json") << R"({"accepted_utc":"2026-01-01T00:00:00.000Z"})";
}

// Builds a prefix of shell assignments. The closing space ends the last one, so the command must
// be appended directly after it.
std::string with_upload(const std::string& url) { return "VORLASH_ANALYTICS_URL=" + url + " VORLASH_PROBE_URL= "; }

std::string bot_run(const fs::path& dir, int runs = 1) {
  return vorlash_binary() + " --headless --bot --bot-fresh --zone 1 --seed 3 --runs " + std::to_string(runs) +
         " --data-dir " + dir.string();
}

size_t queued_files(const fs::path& dir) {
  size_t n = 0;
  std::error_code ec;
  // With the error code overload a missing upload folder gives an end iterator, so the count is 0
  // rather than an exception. Empty files are not counted as waiting.
  for (const auto& entry : fs::directory_iterator(dir / "upload", ec))
    if (entry.file_size() > 0) ++n;
  return n;
}

TEST(UploadFromTheGame, NothingLeavesBeforeTheTermsAreAcceptedAndEverythingAfter) {
  Collector collector;
  const fs::path dir = fresh_dir("upload_terms");
  ProgramResult first = run_command(with_upload(collector.url()) + bot_run(dir));
  ASSERT_EQ(first.status, 0) << first.output.substr(0, 2000);
  EXPECT_EQ(collector.posts(), 0);
  EXPECT_GT(queued_files(dir), 0u) << "held on disk";

  accept_terms(dir);
  ProgramResult second = run_command(with_upload(collector.url()) + bot_run(dir));
  ASSERT_EQ(second.status, 0) << second.output.substr(0, 2000);
  // Both runs share one folder, so this set holds the first session's events as well as the
  // second's.
  const std::set<std::string> written = written_ids(dir);
  EXPECT_GT(written.size(), 20u);
  // Equality checks both directions: an id missing at the collector fails, and so does one that
  // arrived without being in the local files.
  EXPECT_EQ(collector.ids(), written) << "both sessions, every event once";
  EXPECT_FALSE(collector.malformed());
  EXPECT_EQ(queued_files(dir), 0u);
  fs::remove_all(dir);
}

TEST(UploadFromTheGame, AKilledGameLosesNothingItQueued) {
  // The port is chosen before any collector exists, because the killed game and the next one must
  // be given the same address.
  const int port = vorlash::test_support::closed_port();
  const fs::path dir = fresh_dir("upload_kill");
  accept_terms(dir);
  const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/events";
  // Plays until it is killed, with nobody listening.
#ifdef VORLASH_SANITIZED
  const std::string after = "6";
#else
  // Seconds until the kill; a sanitized build runs slower and gets 6 instead of 3.
  const std::string after = "3";
#endif
  // KILL cannot be caught, so no shutdown code gets to flush the queue. The 1000 runs keep the bot
  // busy past the time limit, and env is needed because timeout expects a command, not an
  // assignment.
  ProgramResult killed = run_command("timeout -s KILL " + after + " env " + with_upload(url) + bot_run(dir, 1000));
  EXPECT_NE(killed.status, 0);
  // Read before the next start, which appends events of its own to the same files.
  const std::set<std::string> before = written_ids(dir);
  // With an empty set the loop over lost ids below would pass without checking anything.
  ASSERT_GT(before.size(), 5u);

  Collector collector(port);
  ASSERT_TRUE(collector.up());
  ProgramResult next =
      run_command(with_upload(url) + vorlash_binary() + " --headless --frames 60 --data-dir " + dir.string());
  ASSERT_EQ(next.status, 0) << next.output.substr(0, 2000);
  const std::set<std::string> arrived = collector.ids();
  // Checked one by one first, so a failure names the lost id; the equality after it also covers
  // the second session's events.
  for (const std::string& id : before) EXPECT_TRUE(arrived.count(id)) << id << " was lost";
  EXPECT_EQ(arrived, written_ids(dir));
  fs::remove_all(dir);
}

TEST(UploadFromTheGame, TheEndOfTheProgramGivesTheQueueFiveSecondsAtMost) {
  const fs::path dir = fresh_dir("upload_end");
  accept_terms(dir);
  {
    Collector collector;
    collector.fail_next(2);
    ProgramResult r = run_command(with_upload(collector.url()) + vorlash_binary() +
                                  " --headless --frames 120 --data-dir " + dir.string());
    ASSERT_EQ(r.status, 0) << r.output.substr(0, 2000);
    EXPECT_EQ(collector.ids(), written_ids(dir)) << "two failed tries and a good one fit in the time";
  }
  Collector hanging;
  hanging.set_mode(Collector::Mode::Hang);
  const auto start = std::chrono::steady_clock::now();
  ProgramResult r = run_command(with_upload(hanging.url()) + vorlash_binary() + " --headless --frames 120 --data-dir " +
                                dir.string());
  const auto took = std::chrono::steady_clock::now() - start;
  // Comes after the time is taken and before the first ASSERT, which would leave the test early
  // with the requests still held.
  hanging.release_hanging();
  ASSERT_EQ(r.status, 0) << r.output.substr(0, 2000);
  // The measured time also includes starting the program and playing 120 frames.
  EXPECT_LT(took, 20s) << "a generous bound around the five seconds";
  EXPECT_GT(queued_files(dir), 0u) << "what could not leave waits for the next start";
  fs::remove_all(dir);
}

TEST(UploadFromTheGame, WithUploadingSwitchedOffNothingIsQueuedOrSent) {
  Collector collector;
  const fs::path dir = fresh_dir("upload_off");
  // Accepted here so that the switch alone can explain the silence.
  accept_terms(dir);
  std::ofstream(dir / "settings.json") << R"({"analytics_upload": false, "reminders": true})";
  ProgramResult r = run_command(with_upload(collector.url()) + bot_run(dir));
  ASSERT_EQ(r.status, 0) << r.output.substr(0, 2000);
  EXPECT_EQ(collector.posts(), 0);
  EXPECT_EQ(queued_files(dir), 0u);
  // Shows that the game did produce events, so the zero counts above do not come from an idle run.
  EXPECT_GT(written_ids(dir).size(), 10u) << "the local files are kept all the same";
  fs::remove_all(dir);
}

TEST(ServiceSettings, BadSettingsStopTheProgramBeforeAnythingIsWritten) {
  struct Case {
    std::string env, flags, says;
  };
  const Case cases[] = {
      {"", "--ads sometimes", "--ads needs fill, none, fail or slow"},
      {"VORLASH_ADS=plenty", "", "VORLASH_ADS \"plenty\""},
      {"VORLASH_AD_LOAD_SECONDS=soon", "", "VORLASH_AD_LOAD_SECONDS"},
      {"VORLASH_ANALYTICS_URL=file:///etc/passwd", "", "VORLASH_ANALYTICS_URL"},
      {"VORLASH_PROBE_URL=ftp://example", "", "VORLASH_PROBE_URL"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    const fs::path dir = fresh_dir("bad_settings");
    // A case without a variable still works, since env with no assignments simply runs the
    // command.
    ProgramResult r = run_command("env " + c.env + " " + vorlash_binary() + " --headless --frames 5 " + c.flags +
                                  " --data-dir " + dir.string());
    EXPECT_EQ(r.status, 2) << r.output;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    EXPECT_FALSE(fs::exists(dir / "save.sav"));
    fs::remove_all(dir);
  }
}

}  // namespace
