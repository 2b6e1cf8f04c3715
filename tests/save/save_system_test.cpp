// The save system against the game instance: real files in a temporary data directory.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <future>

#include "engine/core/log.hpp"
#include "engine/scene/world.hpp"
#include "fx/audio.hpp"
#include "fx/audio_player.hpp"
#include "game/config/player_config.hpp"
#include "game/gi.hpp"
#include "game/hero.hpp"
#include "game/save/persistent_run_data.hpp"
#include "game/save/save_system.hpp"
#include "tests/save/save_test_util.hpp"

namespace vorlash {
namespace {

namespace fs = std::filesystem;

// Puts back what the save system reads and writes, as a new process would have it.
void reset_game_state() {
  // The two volumes are fields of Audio, not of GI, so they are set by hand here. Without that, a
  // load that changed them in one test would leak into the next.
  GI::reset_static_state();
  Audio::MusicVolume = 0.8f;
  Audio::SFXVolume = 1.0f;
}

// Each test runs against its own empty save directory and a clock fixed at now_. Expected times
// can therefore be compared for exact equality.
class SaveSystem : public ::testing::Test {
 protected:
  void SetUp() override {
    // The directory takes the name of the running test and is emptied first, so no save, backup or
    // ".bad" file from another test can be picked up.
    dir_ = test::fresh_dir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    set_save_directory(dir_);
    reset_game_state();
    engine::DateTime::set_fake_now(now_.ticks);
  }
  void TearDown() override {
    engine::DateTime::set_fake_now(0);
    reset_game_state();
  }
  // A record as the game would write it, with a later-than-2021 timer so loads keep it, and
  // numbers play can reach (the codec's record carries the 32-bit extremes, which a load bounds).
  Save_Data written_record() {
    Save_Data d = test::mid_run_save();
    // The session date equals the fake clock, so a load at now_ sees the same day and
    // today_sessions carries over.
    d.last_session_date = {now_.ticks, 1};
    d.lives = 3;
    d.crystals = 98'765;
    d.gold = 1'234'567;
    d.player_level = 3;
    // These run from 0 to 216, whereas the values from mid_run_save start at -10.
    for (int i = 0; i < 73; ++i) (*d.upgrades)[i] = i * 3;
    return d;
  }
  void write_save(const Save_Data& d) { test::write_bytes(save_path(), encode_save(d)); }
  // Both signs are needed together. Records from written_record hold 1,234,567 gold, so a loaded
  // one cannot pass for a new state.
  bool is_new_state() const { return GI::ux_mode == UX_Mode::GO_TO_TUTORIAL && GI::gold == 500; }

  std::string dir_;
  engine::DateTime now_ = engine::DateTime::from_civil(2026, 6, 15, 12, 0, 0);
};

TEST_F(SaveSystem, FirstStartIsATutorialStateAndTheFileAppearsAtTheFirstSave) {
  load_or_create_save();
  EXPECT_TRUE(is_new_state());
  EXPECT_EQ(GI::crystals, 150);
  EXPECT_EQ(GI::lives, 5);
  EXPECT_TRUE(GI::persistentRunData.newSave);
  EXPECT_EQ(GI::persistentRunData.level_name, "1_1");
  EXPECT_EQ(GI::persistentRunData.run_upgrades.size(), 73u);
  EXPECT_EQ(GI::last_life_time, now_);
  // Loading alone must not create a file. Only the explicit save below does.
  EXPECT_FALSE(fs::exists(save_path()));
  ASSERT_TRUE(save_save());
  EXPECT_TRUE(fs::exists(save_path()));
  // "_" is the temporary file and "__" the backup. Neither may remain once a save has finished.
  EXPECT_FALSE(fs::exists(save_path() + "_"));
  EXPECT_FALSE(fs::exists(save_path() + "__"));
}

TEST_F(SaveSystem, LoadThenSaveKeepsEveryField) {
  Save_Data original = written_record();
  write_save(original);
  engine::LogCapture log;
  load_or_create_save();
  EXPECT_TRUE(log.contains("Game was loaded. Lives == 3"));
  // No number in written_record may trigger the bounding on load, or the field comparison at the
  // end would be comparing altered values.
  EXPECT_EQ(log.count_of("beyond what play can reach"), 0u);
  EXPECT_FALSE(is_new_state());
  EXPECT_EQ(GI::current_level_sequence, 2);
  EXPECT_EQ(GI::persistentRunData.current_level_sequence, 2);
  EXPECT_EQ(GI::persistentRunData.level_in_sequence, 0);  // written, never read back
  EXPECT_FLOAT_EQ(Audio::SFXVolume, 0.35f);
  EXPECT_EQ(GI::config.xp_to_level_up, (std::vector<int>{100, 220, 390, 600}));
  ASSERT_EQ(GI::persistentRunData.level_sequences.size(), 4u);
  // The middle name is null in the file and arrives as an empty string, which is why the expected
  // record is adjusted further down.
  EXPECT_EQ(GI::persistentRunData.level_sequences[2].levels, (std::vector<std::string>{"5_8", "", "5_2"}));

  Save_Data again = build_save_data(now_);
  Save_Data expected = original;
  // A round trip is not an exact copy: level_in_sequence is 1 in the file but is not read back, so
  // the rebuilt record holds 0, and level_Sequence must come out null.
  expected.level_in_sequence = 0;
  expected.level_Sequence.reset();
  // Null names inside a sequence come back as empty names in the content record.
  (*expected.level_sequences)[2].levels->at(1) = "";
  (*expected.level_sequences)[3].env = "";
  (*expected.level_sequences)[3].levels.emplace();
  // Comparing text lines makes a failure show the name of the differing field, and floats are
  // compared by their exact bits.
  EXPECT_EQ(test::canonical_lines(again), test::canonical_lines(expected));
}

// The file is written with last as its session date and loaded with the clock at now. The count in
// the file is 4, so expected is 4 when it is kept and 0 when it restarts.
struct DayCase {
  const char* name;
  engine::DateTime last, now;
  int expected;
};

TEST_F(SaveSystem, TodaySessionsFollowTheDayOfYearRule) {
  // The cases fit a count that restarts only when the day-of-year number has grown. March 3 to 4
  // is day 62 to 63, so it restarts; December 31 to January 1 is 365 to 1, so it is kept; March 3
  // to March 5 a year later is 62 to 64, so it restarts.
  const DayCase cases[] = {
      {"same day", engine::DateTime::from_civil(2026, 3, 3, 8), engine::DateTime::from_civil(2026, 3, 3, 22), 4},
      {"next day restarts", engine::DateTime::from_civil(2026, 3, 3, 23), engine::DateTime::from_civil(2026, 3, 4, 1),
       0},
      {"new year keeps counting", engine::DateTime::from_civil(2025, 12, 31, 23),
       engine::DateTime::from_civil(2026, 1, 1, 1), 4},
      {"a year later, later day", engine::DateTime::from_civil(2025, 3, 3), engine::DateTime::from_civil(2026, 3, 5),
       0},
  };
  for (const DayCase& c : cases) {
    SCOPED_TRACE(c.name);
    reset_game_state();
    Save_Data d = written_record();
    d.today_sessions = 4;
    d.last_session_date = {c.last.ticks, 1};
    write_save(d);
    // This replaces the clock from SetUp and has to come before the load, which compares the
    // stored date with the current one.
    engine::DateTime::set_fake_now(c.now.ticks);
    load_or_create_save();
    EXPECT_EQ(GI::todaySessions, c.expected);
  }
}

TEST_F(SaveSystem, TimersBefore2022AreReplacedByNow) {
  // The two values are the zero tick count and the last hour of 2021, just below the limit.
  for (int64_t recorded : {int64_t{0}, engine::DateTime::from_civil(2021, 12, 31, 23).ticks}) {
    Save_Data d = written_record();
    d.last_recorded_time = {recorded, 1};
    write_save(d);
    load_or_create_save();
    EXPECT_EQ(GI::last_recorded_time, now_);
    // Only last_recorded_time was made old, yet the life timer is replaced along with it, although
    // its own stored value is later than 2021.
    EXPECT_EQ(GI::last_life_time, now_);
  }
  // The counter-check: with a recent last_recorded_time the stored life timer survives the load.
  Save_Data d = written_record();
  write_save(d);
  load_or_create_save();
  EXPECT_EQ(GI::last_life_time.ticks, d.last_life_time.ticks);
}

// Byte-level corruptions of a valid file: each must give a new state and keep the file aside.
struct BadCase {
  const char* name;
  // A plain function pointer is enough because the lambdas capture nothing. Each gets its own copy
  // of the encoded bytes and returns the damaged one.
  std::vector<uint8_t> (*make)(std::vector<uint8_t>);
};

// Overwrites the first match in place. The replacement must not be longer than the searched text,
// or the copy could run past the end; equal lengths keep every later byte where it was. Without a
// match the bytes come back unchanged, and the load would then succeed and fail the test.
std::vector<uint8_t> replace_text(std::vector<uint8_t> b, std::string_view from, std::string_view to) {
  auto it = std::search(b.begin(), b.end(), from.begin(), from.end());
  if (it != b.end()) std::copy(to.begin(), to.end(), it);
  return b;
}

TEST_F(SaveSystem, UnreadableFilesGiveANewStateAndAreMovedAside) {
  // Most text cases keep the file length and change a single detail. In the string-length case the
  // prefix 9 of "Save_Data" becomes 73 (0x49), so the reader would take 64 bytes too many as the
  // name.
  const BadCase cases[] = {
      {"truncated",
       [](std::vector<uint8_t> b) {
         b.resize(b.size() - 40);
         return b;
       }},
      {"empty",
       [](std::vector<uint8_t> b) {
         // A file that exists but has no bytes counts as unreadable, not as a first start: it too
         // must end up as ".bad".
         b.clear();
         return b;
       }},
      {"bit-flipped record type",
       [](std::vector<uint8_t> b) {
         b[0] ^= 0x40;
         return b;
       }},
      {"bit-flipped string length",
       [](std::vector<uint8_t> b) { return replace_text(std::move(b), "\x09Save_Data", "\x49Save_Data"); }},
      {"foreign class", [](std::vector<uint8_t> b) { return replace_text(std::move(b), "Save_Data", "Save_Info"); }},
      {"missing member", [](std::vector<uint8_t> b) { return replace_text(std::move(b), "\x04gold", "\x04golf"); }},
      {"mistyped member",
       [](std::vector<uint8_t> b) { return replace_text(std::move(b), "\x08\x01\x08\x08", "\x08\x01\x0b\x08"); }},
      {"garbage",
       [](std::vector<uint8_t> b) {
         b.assign(3000, 0xEE);
         return b;
       }},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.name);
    reset_game_state();
    std::vector<uint8_t> bad = c.make(encode_save(written_record()));
    test::write_bytes(save_path(), bad);
    load_or_create_save();
    EXPECT_TRUE(is_new_state());
    EXPECT_FALSE(fs::exists(save_path()));
    EXPECT_EQ(test::read_bytes(save_path() + ".bad"), bad);  // the newest bad file is kept
  }
}

TEST_F(SaveSystem, OtherVersionGivesANewState) {
  Save_Data d = written_record();
  // The file is well formed here. The version number alone must send it down the same path as a
  // damaged one.
  d.version = 2;
  write_save(d);
  load_or_create_save();
  EXPECT_TRUE(is_new_state());
  EXPECT_TRUE(fs::exists(save_path() + ".bad"));
}

TEST_F(SaveSystem, InterruptedSaveIsRecoveredFromTheBackup) {
  Save_Data previous = written_record();
  // P is the save file itself and B is the backup with "__" appended. At this point only B exists.
  test::write_bytes(save_path() + "__", encode_save(previous));
  for (bool p_present : {true, false}) {
    SCOPED_TRACE(p_present ? "half-written P" : "no P");
    reset_game_state();
    if (p_present) {
      // The first half of a valid file stands for a write that stopped midway, so the load has to
      // reject P before it turns to B.
      std::vector<uint8_t> half = encode_save(previous);
      half.resize(half.size() / 2);
      test::write_bytes(save_path(), half);
    }
    load_or_create_save();
    EXPECT_FALSE(is_new_state());
    EXPECT_EQ(GI::gold, previous.gold);
    EXPECT_EQ(test::read_bytes(save_path()), encode_save(previous));  // B is P again
    EXPECT_FALSE(fs::exists(save_path() + "__"));
    // Sets up the second pass: the recovered P becomes B again, which leaves no P at all. This is
    // why the half-written case has to run first.
    fs::rename(save_path(), save_path() + "__");
  }
}

TEST_F(SaveSystem, AWriteFailureLeavesTheSaveUntouched) {
  write_save(written_record());
  std::vector<uint8_t> before = test::read_bytes(save_path());
  fs::create_directory(save_path() + "_");  // the temporary file cannot be created
  // The state now differs from the file, so a write that went through by mistake would show up in
  // the byte comparison.
  GI::gold = 1;
  engine::LogCapture log;
  EXPECT_FALSE(save_save());
  EXPECT_EQ(log.count_of("the previous save is kept"), 1u);
  EXPECT_EQ(test::read_bytes(save_path()), before);
}

TEST_F(SaveSystem, APipeWhereTheTemporaryFileGoesIsReplacedNotWrittenThrough) {
  write_save(written_record());
  ASSERT_EQ(::mkfifo((save_path() + "_").c_str(), 0644), 0);
  GI::gold = 4321;
  // Opening a pipe for writing blocks until somebody opens it for reading, so the save runs on its
  // own thread where the test can time it out.
  auto saving = std::async(std::launch::async, [] { return save_save(); });
  // Failing straight away is not enough: the destructor of a future from std::async waits for its
  // task, so a blocked save would hang the test on the way out.
  if (saving.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
    // Let the blocked open go through, so the test ends.
    int reader = ::open((save_path() + "_").c_str(), O_RDONLY | O_NONBLOCK);
    // The reader stays open until the save returns, because writing to a pipe that has no reader
    // raises SIGPIPE.
    saving.wait();
    ::close(reader);
    FAIL() << "the save waited for a reader of the pipe";
  }
  EXPECT_TRUE(saving.get());
  // Clears the gold in memory, so 4321 can only come back from the file.
  reset_game_state();
  load_or_create_save();
  EXPECT_EQ(GI::gold, 4321);
  EXPECT_FALSE(fs::exists(save_path() + "_"));
}

TEST_F(SaveSystem, VolumesComeFromThePlayerOrTheSettingsInForce) {
  Audio::MusicVolume = 0.25f;
  Audio::SFXVolume = 0.5f;
  Save_Data d = build_save_data(now_);
  EXPECT_FLOAT_EQ(d.MusicVolume, 0.25f);  // no audio player: the settings, not silence
  EXPECT_FLOAT_EQ(d.SFXVolume, 0.5f);

  engine::World world;
  engine::World::set_current(&world);
  AudioPlayer* player = world.create("audio")->add_component<AudioPlayer>();
  // Adding the component is expected to register it as the global player. The checks below rely on
  // the load and the build finding it there.
  ASSERT_EQ(Audio::audioPlayer, player);
  Save_Data saved = written_record();
  saved.MusicVolume = 0.1f;
  saved.SFXVolume = 0.9f;
  write_save(saved);
  load_or_create_save();
  EXPECT_FLOAT_EQ(player->GetMusicVolume(), 0.1f);
  EXPECT_FLOAT_EQ(player->GetSFXVolume(), 0.9f);
  EXPECT_FLOAT_EQ(build_save_data(now_).MusicVolume, 0.1f);
  world.clear();
  // The world is a local variable, so the global pointer to it must be dropped before the test
  // returns.
  engine::World::set_current(nullptr);
}

// The run record copies the hero's run state, whichever component carries it.
class StandInHero : public Hero {
 public:
  // None of these overrides changes a field, so the hero holds just what the test assigns.
  void take_damage(float, bool) override {}
  void add_condition(int32_t, float) override {}
  bool is_alive() const override { return true; }
  float max_health() const override { return 100; }
  bool is_ready() const override { return true; }
  void reset_player() override {}
  void enter_room(engine::Vec3) override {}
  void put_back(engine::Vec3) override {}
  int32_t get_xp_needed_to_level_up(int32_t) const override { return 10; }
  void calculate_xp_gain_and_maybe_level_up() override {}
  void gain_all_xp_animation_immediately() override {}
  void gain_all_gold_animation_immediately() override {}
  void heal(float) override {}
  engine::Vec2 velocity() const override { return {}; }
  void stomp_bounce() override {}
  void add_force(engine::Vec3, float) override {}
  void shovel(int32_t) override {}
  float bullet_damage() override { return 0; }
  void fire_death_nova(engine::Vec3, float) override {}
  void all_enemies_died() override {}
  void use_power(int32_t) override {}
};

TEST_F(SaveSystem, RunDataCopiesTheHero) {
  engine::World world;
  engine::World::set_current(&world);
  auto* hero = world.create("player")->add_component<StandInHero>();
  GI::player = hero;
  // Each number differs from the others, so a copy that mixed up two fields would be noticed.
  hero->health = 80;
  hero->xp = 11;
  hero->sc = 22;
  hero->accumulated_xp = 33;
  hero->xp_not_leveled_up = 4;
  hero->run_level = 5;
  hero->rooms_cleared_without_taking_damage = 6;
  hero->run_upgrades[7] = 3;
  PersistentRunData& run = GI::persistentRunData;
  run.CopyData();
  EXPECT_EQ(run.current_health, 80);
  EXPECT_EQ(run.sc, 22);
  EXPECT_EQ(run.run_level, 5);
  EXPECT_EQ(run.rooms_cleared_without_taking_damage, 6);
  ASSERT_EQ(run.run_upgrades.size(), 73u);
  EXPECT_EQ(run.run_upgrades[7], 3);

  hero->health = 95;  // healed since the room completion: not kept by a focus-loss save
  // The lower value wins: 95 against the stored 80 leaves 80, and 30 against 80 stores 30.
  run.CopyHealthIfNegativeData();
  EXPECT_EQ(run.current_health, 80);
  hero->health = 30;  // hurt since: kept
  run.CopyHealthIfNegativeData();
  EXPECT_EQ(run.current_health, 30);
  // The hero belongs to the world, so the global pointer is cleared before the world destroys it.
  GI::player = nullptr;
  world.clear();
  engine::World::set_current(nullptr);
}

// Files the real serialiser wrote (kept with the fuzz seeds) load into the game as they are.
TEST_F(SaveSystem, LoadsFilesWrittenByTheRealSerialiser) {
  const char* source_dir = std::getenv("VORLASH_SOURCE_DIR");
  std::string seeds = std::string(source_dir ? source_dir : ".") + "/fuzz/seeds/";
  for (const char* name : {"mono_fresh", "mono_in_progress", "mono_nulls", "mono_odd"}) {
    SCOPED_TRACE(name);
    reset_game_state();
    std::vector<uint8_t> bytes = test::read_bytes(seeds + name + ".sav");
    // read_bytes returns an empty vector for a missing file, so a wrong source directory is caught
    // here.
    ASSERT_FALSE(bytes.empty());
    // The load may move or rewrite its file, so it works on a copy and the seeds stay as they are.
    test::write_bytes(save_path(), bytes);
    load_or_create_save();
    EXPECT_FALSE(is_new_state());
    EXPECT_TRUE(fs::exists(save_path()));
    // The run upgrades must have their full 73 entries whatever the file held, the one with nulls
    // included.
    EXPECT_EQ(GI::persistentRunData.run_upgrades.size(), 73u);
    if (std::string_view(name) == "mono_in_progress") {
      EXPECT_EQ(GI::gold, 12345);
      EXPECT_EQ(GI::persistentRunData.current_health, 57.5f);
      ASSERT_EQ(GI::persistentRunData.level_sequences.size(), 4u);
      EXPECT_EQ(GI::persistentRunData.level_sequences[2].levels, (std::vector<std::string>{"3_6", "3_7", "3_8"}));
      EXPECT_EQ(GI::perks_chosen, "MORE_DAMAGE,FIRE_SHOT");
      EXPECT_EQ(GI::upgrades[72], 72);
    }
  }
}

}  // namespace
}  // namespace vorlash
