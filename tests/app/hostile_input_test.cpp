// The program against what an attacker or an unlucky user hands it: hostile save files, bad
// command lines and data directories that cannot be used. Every case runs the real program.
#include <chrono>
#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <variant>

#include <sys/stat.h>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/core/date_time.hpp"
#include "engine/render/image.hpp"
#include "engine/render/png_io.hpp"
#include "game/config/player_config.hpp"
#include "game/save/nrbf.hpp"
#include "game/save/save_data.hpp"
#include "run_program.hpp"

namespace {

namespace fs = std::filesystem;
using vorlash::Save_Data;

// Reads the whole file unformatted. A file that cannot be opened gives an empty vector and no
// error, so comparing it with non-empty expected bytes fails the check by itself.
std::vector<uint8_t> bytes_of(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces whatever the file held. The folder must exist already, because an ofstream creates
// files but not folders.
void put_bytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A save the game wrote a moment ago, with real timers.
Save_Data plain_save() {
  Save_Data d;
  d.lives = 4;
  // The checks tell states apart by gold: 1234 means this save was loaded, 500 a new save state,
  // and 99 the older copy one case puts beside it. Change it here and those expectations must
  // change too.
  d.gold = 1234;
  d.crystals = 77;
  // One reading of the clock serves all three dates, so none of them lies before another.
  const engine::DateTime now = engine::DateTime::utc_now();
  d.last_session_date = {now.ticks, 1};
  d.last_life_time = {now.ticks, 1};
  d.last_recorded_time = {now.ticks, 1};
  return d;
}

// Three string records that all claim one negative id, then the root: every repeat needs a fresh
// internal id, which once ran the counter below INT_MIN.
std::vector<uint8_t> repeated_negative_ids() {
  vorlash::nrbf::ByteWriter w;
  w.record(vorlash::nrbf::RecordType::SerializedStreamHeader);
  // The header's first number names the root object's id, 1, which the last string record below
  // carries.
  w.i32(1);
  w.i32(-1);
  w.i32(1);
  w.i32(0);
  // "a" brings the id -7 and "b", "c" and "d" repeat it, so the reader meets three repeats in one
  // stream.
  for (const char* text : {"a", "b", "c", "d"}) {
    w.record(vorlash::nrbf::RecordType::BinaryObjectString);
    w.i32(-7);
    w.string(text);
  }
  w.record(vorlash::nrbf::RecordType::BinaryObjectString);
  // The root exists and the stream is properly ended, but the root is a plain string and not a
  // save object, so the file has to be rejected as a save and not as a cut-off stream.
  w.i32(1);
  w.string("root");
  w.record(vorlash::nrbf::RecordType::MessageEnd);
  return w.bytes();
}

// Killed outright after a minute: a start that blocks for ever (a pipe for a save) must fail the
// case, not hang the test.
ProgramResult start_zone(const fs::path& dir, const std::string& extra = "") {
  // The report goes to r.json inside the data folder, where the callers read it after the run. A
  // killed program does not return status 0, so the callers' status check catches a hang.
  return run_command("timeout -s KILL 60 " + vorlash_binary() +
                     " --headless --verbose --seed 1 --zone 1 --frames 120 --data-dir " + dir.string() + " --report " +
                     (dir / "r.json").string() + " " + extra);
}

// ASSERT_EQ needs a function returning void, and its failure leaves only this helper: the calling
// case goes on without the pipe. An existing file of that name makes mkfifo fail.
void make_pipe(const fs::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0) << path; }

// Each case fills an empty data folder, starts zone 1 on it, and judges the log, the report and
// the files left behind. The loop at the end holds what is common to them: the time limit, status
// 0 and a run under way.
TEST(HostileSaves, LoadAndAStartFinishQuicklyWithTheRightOutcome) {
  // The expected bound comes from the game's own function on a default config, so a change of the
  // talent rules moves the expectation with it.
  const int32_t talents = vorlash::reachable_talent_total(vorlash::Player_Config{});
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> prepare;
    std::function<void(const fs::path&, const ProgramResult&, const nlohmann::json&)> check;
  } cases[] = {
      {"every talent level at the maximum",
       [](const fs::path& dir) {
         Save_Data d = plain_save();
         d.upgrades = std::vector<int32_t>(73, INT32_MAX);
         put_bytes(dir / "save.sav", vorlash::encode_save(d));
       },
       [&](const fs::path&, const ProgramResult& r, const nlohmann::json& report) {
         EXPECT_NE(r.output.find("upgrades[0] 2147483647 is beyond what play can reach"), std::string::npos);
         // Fatal inside a lambda, so it leaves only this check, before the loop below indexes into
         // a player that is not there.
         ASSERT_TRUE(report["player"].is_object()) << "the run started";
         for (int i = 0; i < 73; ++i) EXPECT_EQ(report["player"]["run_upgrades"][i], talents) << i;
       }},
      {"session counters at INT_MAX",
       [](const fs::path& dir) {
         Save_Data d = plain_save();
         d.total_sessions = INT32_MAX;
         d.today_sessions = INT32_MAX;
         put_bytes(dir / "save.sav", vorlash::encode_save(d));
       },
       [](const fs::path&, const ProgramResult& r, const nlohmann::json& report) {
         EXPECT_NE(r.output.find("total_sessions 2147483647 is beyond what play can reach"), std::string::npos);
         // INT32_MAX plus one would overflow 32 bits. With the load's limit the sum stays in
         // range: 1000000000 + 1 = 1000000001, for both counters.
         EXPECT_EQ(report["gi"]["totalSessions"], 1'000'000'001) << "bounded, then this session counted";
         EXPECT_EQ(report["gi"]["todaySessions"], 1'000'000'001);
         EXPECT_EQ(report["gi"]["gold"], 1234) << "the save itself loaded";
       }},
      {"repeated negative object ids",
       [](const fs::path& dir) { put_bytes(dir / "save.sav", repeated_negative_ids()); },
       [](const fs::path& dir, const ProgramResult& r, const nlohmann::json& report) {
         // The test looks for the absence of the line a successful load logs; the runs that do
         // load a save show it under the same --verbose flag.
         EXPECT_EQ(r.output.find("Game was loaded"), std::string::npos) << "rejected";
         EXPECT_EQ(report["gi"]["gold"], 500) << "a new save state";
         // The rejected file is set aside under .bad with its bytes unchanged. The builder gives
         // the same bytes at each call, so calling it again gives the expected content.
         EXPECT_EQ(bytes_of(dir / "save.sav.bad"), repeated_negative_ids());
       }},
      {"main file and backup both unreadable",
       [](const fs::path& dir) {
         // The two files differ in length and in fill byte, so the checks can tell which .bad file
         // came from which original.
         put_bytes(dir / "save.sav", std::vector<uint8_t>(300, 0xAA));
         put_bytes(dir / "save.sav__", std::vector<uint8_t>(200, 0xBB));
       },
       [](const fs::path& dir, const ProgramResult& r, const nlohmann::json& report) {
         EXPECT_EQ(r.output.find("Game was loaded"), std::string::npos);
         EXPECT_EQ(report["gi"]["gold"], 500);
         EXPECT_EQ(bytes_of(dir / "save.sav.bad"), std::vector<uint8_t>(300, 0xAA)) << "the main file's bytes";
         EXPECT_EQ(bytes_of(dir / "save.sav__.bad"), std::vector<uint8_t>(200, 0xBB));
       }},
      {"a named pipe as the save, a good backup beside it",
       [](const fs::path& dir) {
         // Opening a pipe for reading blocks until somebody opens it for writing, and nobody does
         // here. The program has to look at the file's type before it opens it.
         make_pipe(dir / "save.sav");
         put_bytes(dir / "save.sav__", vorlash::encode_save(plain_save()));
       },
       [](const fs::path& dir, const ProgramResult& r, const nlohmann::json& report) {
         EXPECT_NE(r.output.find("save.sav cannot be loaded: it is a named pipe, not a file"), std::string::npos);
         EXPECT_TRUE(fs::is_fifo(dir / "save.sav.bad")) << "kept aside, not deleted";
         EXPECT_EQ(report["gi"]["gold"], 1234) << "the backup's state";
       }},
      {"a named pipe as the backup, no save", [](const fs::path& dir) { make_pipe(dir / "save.sav__"); },
       [](const fs::path& dir, const ProgramResult& r, const nlohmann::json& report) {
         EXPECT_NE(r.output.find("save.sav__ cannot be loaded: it is a named pipe"), std::string::npos);
         EXPECT_TRUE(fs::is_fifo(dir / "save.sav__.bad"));
         EXPECT_EQ(report["gi"]["gold"], 500) << "a new save state";
       }},
      {"what writes killed part-way leave beside the save, the notes and the window's place",
       [](const fs::path& dir) {
         // One trailing underscore marks a new copy being written, two mark the previous copy kept
         // meanwhile. Here all three stages of the save's names are played against each other: the
         // main file has 1234 gold, the kept copy 99.
         put_bytes(dir / "save.sav", vorlash::encode_save(plain_save()));
         Save_Data older = plain_save();
         older.gold = 99;
         put_bytes(dir / "save.sav__", vorlash::encode_save(older));
         put_bytes(dir / "pending_death_", std::vector<uint8_t>(7, 'x'));
         put_bytes(dir / "pending_death__", std::vector<uint8_t>(7, 'y'));
         { std::ofstream(dir / "power_tutorials__") << "FROST_NOVA\n"; }
         // There is no power_tutorials file itself, only this cut-off new copy and the whole kept
         // one written above, so the start has to choose between them.
         put_bytes(dir / "power_tutorials_", std::vector<uint8_t>(3, 'z'));
         { std::ofstream(dir / "window.json_") << "{\"x\": 1"; }
       },
       [](const fs::path& dir, const ProgramResult&, const nlohmann::json& report) {
         EXPECT_EQ(report["gi"]["gold"], 1234) << "the newer save, not the kept copy";
         // A start clears up every leftover in this list, whether its content was whole or cut
         // off.
         for (const char* left : {"save.sav__", "pending_death_", "pending_death__", "power_tutorials_",
                                  "power_tutorials__", "window.json_"})
           EXPECT_FALSE(fs::exists(dir / left)) << left;
         // The only whole copy of a note takes its place (the death's is then dropped by the new run).
         std::vector<uint8_t> seen = bytes_of(dir / "power_tutorials");
         EXPECT_EQ(std::string(seen.begin(), seen.end()), "FROST_NOVA\n");
       }},
      {"a stale temporary file beside a good save",
       [](const fs::path& dir) {
         put_bytes(dir / "save.sav", vorlash::encode_save(plain_save()));
         put_bytes(dir / "save.sav_", std::vector<uint8_t>(50, 0x11));
       },
       [](const fs::path& dir, const ProgramResult&, const nlohmann::json& report) {
         EXPECT_EQ(report["gi"]["gold"], 1234);
         EXPECT_FALSE(fs::exists(dir / "save.sav_"));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases use the same folder name and rely on it being empty: a save left by the case
    // before would spoil the one that has only a backup.
    fs::path dir = fresh_dir("hostile_save");
    c.prepare(dir);
    // The steady clock is not moved by changes of the system time. The limit of 20 seconds is
    // tighter than the kill after 60: a start that takes 30 seconds exits normally and still fails
    // here.
    auto began = std::chrono::steady_clock::now();
    ProgramResult r = start_zone(dir);
    // Generous: the broken start took a minute for the maximum talents.
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(20));
    // A failed ASSERT ends the whole test, later cases included, while a failed EXPECT lets them
    // run. The status comes first because the report means something only after a normal exit.
    ASSERT_EQ(r.status, 0) << r.output.substr(0, 2000);
    nlohmann::json report = read_json(dir / "r.json");
    ASSERT_TRUE(report.is_object());
    EXPECT_EQ(report["scene_name"], "run");
    c.check(dir, r, report);
  }
}

// A run in progress whose every number sits at a 32-bit end (or is not a number at all) resumes
// and plays: the screens that show the zone and the room, the level-ups, the run's end all do
// their sums on numbers the load has bounded to what play can reach. The sanitizer build would
// report the overflows; the log names every number it bounded.
TEST(HostileSaves, ARunInProgressWithEveryNumberAtAnEndResumesAndPlays) {
  // Each row pairs a value for the whole numbers with one for the floats. An integer cannot hold
  // "not a number", so the last row pairs NaN with -1.
  const struct Case {
    const char* name;
    int32_t whole;
    float real;
  } cases[] = {{"the lowest", INT32_MIN, -std::numeric_limits<float>::infinity()},
               {"the highest", INT32_MAX, std::numeric_limits<float>::infinity()},
               {"not numbers", -1, std::numeric_limits<float>::quiet_NaN()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Save_Data d = plain_save();
    // The save's own field table drives the loop, so a new int, float or int array field is
    // covered without a change here. Fields of other types keep the values of plain_save.
    for (const vorlash::SaveField& f : vorlash::save_fields()) {
      // The loader refuses a save of another version outright, and then no other number would be
      // reached.
      if (f.name == "version") continue;
      // The variant holds a pointer to a member and get_if returns a pointer to that, hence two
      // stars: the inner one fetches the member pointer, the outer one applies it to d.
      if (auto whole = std::get_if<int32_t Save_Data::*>(&f.field)) d.** whole = c.whole;
      if (auto real = std::get_if<float Save_Data::*>(&f.field)) d.** real = c.real;
      if (auto list = std::get_if<vorlash::IntArray Save_Data::*>(&f.field))
        d.** list = std::vector<int32_t>(f.name == "xp_to_level_up" ? 35 : 73, c.whole);
    }
    // The loop above does not reach into this list of structures, so its numbers are set by hand;
    // the log check further down looks for level_sequences[0].first.
    d.level_sequences = std::vector<vorlash::SavedLevelSequence>{
        {"env_forest_1", c.whole, c.whole, c.real, std::vector<std::optional<std::string>>{"1_2", "1_3"}}};
    d.level_name = "1_2";
    // A run in progress, resumed at start, which needs health and a life.
    d.current_health = 250;
    // This must follow the loop, which overwrites lives and health. INT32_MIN and -1 become 3,
    // while INT32_MAX stays and so still tests the load's upper bound.
    if (d.lives <= 0) d.lives = 3;
    fs::path dir = fresh_dir("hostile_numbers");
    put_bytes(dir / "save.sav", vorlash::encode_save(d));
    // start_zone is not used here because it passes --zone 1; without a zone on the command line
    // the program resumes the run the save describes.
    ProgramResult r = run_command("timeout -s KILL 60 " + vorlash_binary() +
                                  " --headless --verbose --seed 1 --frames 400 --data-dir " + dir.string() +
                                  " --report " + (dir / "r.json").string());
    ASSERT_EQ(r.status, 0) << r.output.substr(0, 3000);
    // This is the wording of the undefined behaviour sanitizer's messages, so the check can only
    // fail in a build that has it on.
    EXPECT_EQ(r.output.find("runtime error:"), std::string::npos) << r.output.substr(0, 3000);
    EXPECT_NE(r.output.find("Game was loaded"), std::string::npos) << "the file itself is a save";
    for (const char* member : {"current_world_index", "rooms_completed", "gold", "run_level", "revives_this_run",
                               "level_sequences[0].first"}) {
      // The log must quote the value as it stood in the file, before bounding: for gold in the
      // first row, "Save: gold -2147483648 is beyond what play can reach".
      EXPECT_NE(r.output.find(fmt::format("Save: {} {} is beyond what play can reach", member, c.whole)),
                std::string::npos)
          << member;
    }
    nlohmann::json report = read_json(dir / "r.json");
    ASSERT_TRUE(report.is_object());
    EXPECT_EQ(report["scene_name"], "run");
    EXPECT_TRUE(report["player"].is_object()) << "the run resumed";
    for (const char* number : {"current_world_index", "rooms_completed", "current_level"}) {
      // Read as 64 bits, so a number outside the 32-bit range is compared as it is and not
      // narrowed first. The range is deliberately wide: it tells a bounded number from an extreme
      // one, not the exact limit.
      EXPECT_GE(report["world"][number].get<int64_t>(), 0) << number;
      EXPECT_LE(report["world"][number].get<int64_t>(), 1000) << number;
    }
  }
}

TEST(HostileSaves, DumpSaveJudgesAFileAsTheLoaderDoes) {
  fs::path dir = fresh_dir("hostile_dump");
  Save_Data other_version = plain_save();
  other_version.version = 2;
  put_bytes(dir / "v2.sav", vorlash::encode_save(other_version));
  Save_Data bad_date = plain_save();
  // One tick past the last valid date, the smallest step that is out of range.
  bad_date.last_ad_reroll_time = {engine::DateTime::kMaxTicks + 1, 1};
  put_bytes(dir / "date.sav", vorlash::encode_save(bad_date));
  fs::create_directory(dir / "folder.sav");
  make_pipe(dir / "pipe.sav");
  put_bytes(dir / "good.sav", vorlash::encode_save(plain_save()));
  struct Case {
    const char* file;
    int status;
    const char* message;
  } cases[] = {
      {"v2.sav", 1, "not a valid save: version 2 is not 1"},
      {"date.sav", 1, "not a valid save: a date is out of range"},
      {"folder.sav", 1, "it is a directory"},
      {"pipe.sav", 1, "it is a named pipe, not a file"},
      {"good.sav", 0, "\"gold\": 1234"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // The pipe is the case that could block here, so this command is killed too, after 30 seconds.
    // The good file shows that the refusals come from the files and not from the flag.
    ProgramResult r = run_command("timeout -s KILL 30 " + vorlash_binary() + " --dump-save " + (dir / c.file).string());
    EXPECT_EQ(r.status, c.status);
    EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
  }
}

// A folder where the save writes its new copy first: every save fails, as on a full or read-only
// disk, and the save on disk stays as it was.
TEST(FailedSaves, AHeadlessOrBotRunWhoseSavesFailedEndsWithStatusOneAndSaysSoLast) {
  const struct Case {
    const char* name;
    std::string args;
  } cases[] = {
      {"the autoplay player's run", "--bot --bot-fresh --zone 1 --seed 1"},
      {"a headless start of a zone", "--zone 1 --seed 1 --frames 120"},
  };
  for (const Case& c : cases) {
    // The second pass is the control: the same run without the obstacle must end with status 0, so
    // the failure is down to the folder alone.
    for (bool broken : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (broken ? ", saves failing" : ", saves working"));
      fs::path dir = fresh_dir("failed_saves");
      // Encoded once and kept, because plain_save reads the clock and a second call would give
      // other dates and other bytes.
      const std::vector<uint8_t> before = vorlash::encode_save(plain_save());
      put_bytes(dir / "save.sav", before);
      // A directory cannot be opened as a file for writing, even by root, which a read-only
      // permission would not stop.
      if (broken) fs::create_directory(dir / "save.sav_");
      ProgramResult r = run_vorlash("--headless " + c.args + " --data-dir " + dir.string() + " --report " +
                                    (dir / "r.json").string());
      nlohmann::json saves = read_json(dir / "r.json")["gi"]["saves"];
      ASSERT_TRUE(saves.is_object()) << r.output.substr(0, 2000);
      // Without at least one attempt to save, the checks on the counters below would prove
      // nothing.
      EXPECT_GT(saves["written"].get<int>() + saves["failed"].get<int>(), 0) << "the run saved";
      if (!broken) {
        EXPECT_EQ(r.status, 0) << r.output.substr(0, 2000);
        EXPECT_EQ(saves["failed"], 0);
        EXPECT_TRUE(saves["last_error"].is_null());
        continue;
      }
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(saves["written"], 0);
      EXPECT_NE(saves["last_error"].get<std::string>().find("save.sav_"), std::string::npos) << saves;
      // The search starts at the character before the final newline, so it finds the newline that
      // ends the previous line. For "a\nb\n" it starts at index 2, finds index 1 and keeps "b\n".
      // With a single line nothing is found, and npos + 1 wraps to 0, which keeps the whole text.
      std::string last = r.output.substr(r.output.find_last_of('\n', r.output.size() - 2) + 1);
      // The failed count fills both places, as in "3 of 3 saves failed", because no save was
      // written in this pass.
      EXPECT_EQ(last, fmt::format("vorlash: {0} of {0} saves failed (the last: {1}); what was played after the last "
                                  "save that was written is not kept\n",
                                  saves["failed"].get<int>(), saves["last_error"].get<std::string>()));
      EXPECT_EQ(bytes_of(dir / "save.sav"), before) << "the previous save is kept";
    }
  }
}

// Counts newlines, so a last line without one is not counted: "a\nb" gives 1.
size_t lines_in(const std::string& text) { return static_cast<size_t>(std::count(text.begin(), text.end(), '\n')); }

TEST(BadCommandLines, EachExitsTwoWithOneLineNamingTheFlagAndWritesNothing) {
  fs::path dir = fresh_dir("bad_flags");
  // The folder and the file are the obstacles the cases name. They are also the only entries
  // allowed to be there at the end.
  fs::create_directory(dir / "folder");
  { std::ofstream(dir / "file") << "x"; }
  const std::string d = dir.string();
  struct Case {
    std::string args;
    std::string message;
  } cases[] = {
      {"--zone 99", "--zone 99 is not a zone; zones run from 0 (the tutorial) to 20"},
      {"--input " + d + "/folder", "--input " + d + "/folder: it is a directory"},
      {"--input " + d + "/absent.txt", "--input " + d + "/absent.txt: cannot read it: No such file or directory"},
      {"--record " + d + "/no/such/dir/rec.txt", "--record " + d + "/no/such/dir/rec.txt: cannot write it"},
      {"--trace " + d + "/folder", "--trace " + d + "/folder: it is a directory"},
      {"--report " + d + "/folder", "--report " + d + "/folder: it is a directory"},
      {"--report " + d + "/file/r.json", "--report " + d + "/file/r.json: cannot write it: Not a directory"},
      {"--screenshot " + d + "/folder", "--screenshot " + d + "/folder: it is a directory"},
      {"--screenshot " + d + "/no/shot.png", "--screenshot " + d + "/no/shot.png: cannot write it"},
      {"--remote-config ftp://example.com/c", "--remote-config needs an http:// or https:// address, not 'ftp://"},
      {"--remote-config file:///etc/passwd", "--remote-config needs an http:// or https:// address"},
      {"--data-dir " + d + "/file", "--data-dir " + d + "/file: it is not a directory"},
      {"--data-dir " + d + "/file/sub", "--data-dir " + d + "/file/sub: cannot create it: Not a directory"},
      // Root passes every permission check on /proc; only a write tells.
      {"--data-dir /proc", "--data-dir /proc: cannot write into it"},
      {"--data-dir ''", "--data-dir needs a value, not an empty one"},
      {"--data-dir=", "--data-dir needs a value, not an empty one"},
      {"--report ''", "--report needs a value, not an empty one"},
      // A missing value does not take the next flag for one (a file named --seed or --verbose here).
      {"--record --seed 5", "--record needs a value, not the flag --seed"},
      {"--trace --verbose", "--trace needs a value, not the flag --verbose"},
      {"--balance --bot --zone 1", "--balance needs a value, not the flag --bot"},
      {"--screenshot --frames 3", "--screenshot needs a value, not the flag --frames"},
      {"--seed --zone 1", "--seed needs a value, not the flag --zone"},
      // The whole replay is read before the program starts anything: the data folder is not made.
      {"--data-dir " + d + "/fresh --input " + d + "/file",
       "--input " + d + "/file: input line 1: bad frame number: x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    // The program starts inside the test folder, so a file created under a relative name, such as
    // one called --seed, turns up in the listing at the end. The arguments pass through the shell,
    // which turns '' into an empty argument.
    ProgramResult r = run_command("cd " + d + " && " + vorlash_binary() + " --headless --frames 5 " + c.args);
    EXPECT_EQ(r.status, 2);
    // rfind from position 0 can match only at the very start, so this is a prefix test: nothing
    // may be printed before the message, while the system's own wording may follow it.
    EXPECT_EQ(r.output.rfind("vorlash: " + c.message, 0), 0u) << r.output;
    EXPECT_EQ(lines_in(r.output), 1u) << r.output;
  }
  // The same two settings given through the environment; the message must name the variable, since
  // the user typed no flag.
  struct EnvCase {
    std::string env;
    std::string message;
  } env_cases[] = {
      {"VORLASH_DATA_DIR=" + d + "/file", "VORLASH_DATA_DIR " + d + "/file: it is not a directory"},
      {"VORLASH_REMOTE_CONFIG_URL=gopher://example.com/c", "VORLASH_REMOTE_CONFIG_URL needs an http:// or https://"},
  };
  for (const EnvCase& c : env_cases) {
    SCOPED_TRACE(c.env);
    ProgramResult r = run_command("cd " + d + " && " + c.env + " " + vorlash_binary() + " --headless --frames 5");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.output.rfind("vorlash: " + c.message, 0), 0u) << r.output;
    EXPECT_EQ(lines_in(r.output), 1u) << r.output;
  }
  // Nothing was written where the program was started, nor left behind by the checks.
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(dir)) left.push_back(entry.path().filename().string());
  // A directory listing comes in no particular order, so it is sorted before it is compared.
  std::sort(left.begin(), left.end());
  // This also shows that the folder "fresh", named together with a bad replay file, was not
  // created.
  EXPECT_EQ(left, (std::vector<std::string>{"file", "folder"}));
  EXPECT_TRUE(fs::is_empty(dir / "folder"));
}

// Share of pixels in the top strip of the picture within 12 of a colour.
size_t pixels_near_top(const engine::Image& image, int r, int g, int b) {
  // The result is a number of pixels, not a fraction, so a threshold for it depends on the
  // picture's size.
  size_t hits = 0;
  // Only the top tenth of the rows is searched: in a picture 720 high, rows 0 to 71.
  for (int y = 0; y < image.height / 10; ++y)
    for (int x = 0; x < image.width; ++x) {
      // Four bytes a pixel, row after row: at width 1280, x 3 and y 2 the pixel starts at (2 *
      // 1280 + 3) * 4 = 10252. The cast makes the product size_t, so a large picture does not
      // overflow an int.
      const uint8_t* p = &image.pixels[(static_cast<size_t>(y) * image.width + x) * 4];
      // All three channels must be within the tolerance; alpha is ignored. The comparison adds 0
      // or 1.
      hits += std::abs(p[0] - r) <= 12 && std::abs(p[1] - g) <= 12 && std::abs(p[2] - b) <= 12;
    }
  return hits;
}

TEST(DataDirectory, AnUnusableDefaultRunsWithoutSavingAndSaysSo) {
  // "home" is a plain file, so no folder can be created below it, whatever rights the user has.
  fs::path dir = fresh_dir("no_default_dir");
  { std::ofstream(dir / "home") << "not a folder"; }
  const std::string d = dir.string();
  // No data folder is named: --data-dir is absent, an inherited variable is removed, and both
  // places a default may come from lead through the plain file. A folder the user names and cannot
  // use stops the program with status 2, but an unusable default must not.
  ProgramResult r =
      run_command("cd " + d + " && env -u VORLASH_DATA_DIR HOME=" + d + "/home XDG_DATA_HOME=" + d + "/home/share " +
                  vorlash_binary() + " --headless --verbose --seed 1 --zone 1 --frames 400 --report " + d +
                  "/r.json --screenshot " + d + "/shot.png");
  ASSERT_EQ(r.status, 0) << r.output.substr(0, 2000);
  EXPECT_NE(r.output.find("the game runs without saving"), std::string::npos);
  nlohmann::json report = read_json(dir / "r.json");
  EXPECT_EQ(report["scene_name"], "run");
  // The text after "off: " is left open; only the prefix is fixed.
  EXPECT_EQ(report["gi"]["saving"].get<std::string>().rfind("off: ", 0), 0u) << report["gi"]["saving"];
  engine::Image shot;
  ASSERT_TRUE(engine::read_png(d + "/shot.png", shot));
  EXPECT_GT(pixels_near_top(shot, 255, 120, 90), 200u) << "the notice is on screen";
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(dir)) left.push_back(entry.path().filename().string());
  std::sort(left.begin(), left.end());
  // The report and the screenshot were asked for by full path, so they are written even though
  // saving is off.
  EXPECT_EQ(left, (std::vector<std::string>{"home", "r.json", "shot.png"})) << "nothing saved beside the program";
}

}  // namespace
