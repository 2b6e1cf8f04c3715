// A writer killed at random moments must always leave a save that loads and holds one of the states
// it wrote (possibly recovered from the backup).
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <random>

#include "game/config/player_config.hpp"
#include "game/gi.hpp"
#include "game/save/persistent_run_data.hpp"
#include "game/save/save_system.hpp"
#include "tests/save/save_test_util.hpp"

namespace vorlash {
namespace {

// State i is self-checking: every field is derived from gold, and the file size varies with i.
void set_state(int32_t i) {
  GI::ux_mode = UX_Mode::NORMAL;
  GI::gold = i;
  GI::crystals = i * 3;
  GI::lives = i % 9;
  GI::myGUID = "state-" + std::to_string(i) + std::string(static_cast<size_t>(i % 97), 'x');
  GI::upgrades = {};
  GI::upgrades[static_cast<size_t>(i % 73)] = i;
  GI::last_recorded_time = engine::DateTime::from_civil(2026, 1, 1);
}

bool state_consistent() {
  int32_t i = GI::gold;
  return GI::crystals == i * 3 && GI::lives == i % 9 &&
         GI::myGUID == "state-" + std::to_string(i) + std::string(static_cast<size_t>(i % 97), 'x') &&
         GI::upgrades[static_cast<size_t>(i % 73)] == i;
}

TEST(SaveCrashSafety, KilledWritersAlwaysLeaveALoadableSave) {
  std::string dir = test::fresh_dir("crash");
  set_save_directory(dir);
  GI::config = Player_Config{};
  GI::persistentRunData = PersistentRunData{};
  set_state(0);
  ASSERT_TRUE(save_save());
  std::mt19937 rng(20261223);
  int32_t next = 1;
  int32_t newest_seen = 0;
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      for (int32_t i = next;; ++i) {
        set_state(i);
        save_save();
      }
    }
    ::usleep(static_cast<useconds_t>(200 + rng() % 30000));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);

    GI::gold = -1;
    GI::ux_mode = UX_Mode::NORMAL;
    load_or_create_save();
    ASSERT_NE(GI::ux_mode, UX_Mode::GO_TO_TUTORIAL) << "the save was lost";
    ASSERT_TRUE(state_consistent()) << "gold " << GI::gold;
    EXPECT_GE(GI::gold, newest_seen);  // never older than what a finished save had written
    newest_seen = GI::gold;
    next = GI::gold + 1000;
  }
  EXPECT_GT(newest_seen, 0) << "the writer never finished a save";
  set_save_directory(".");
}

}  // namespace
}  // namespace vorlash
