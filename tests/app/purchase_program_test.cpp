// Purchases through the real program: --buy's items pressed in turn, what it cannot buy logged and
// passed by, its bad items refused; and purchases that survive a kill at any moment: --buy presses a crystal pack,
// a gold pack, a talent, a refill and another crystal pack, and the game is SIGKILLed at a random
// moment of it, again and again. After each kill a restart must find every order the store was
// paid for granted exactly once, and the balances just as some number of the purchases left them:
// nothing lost, nothing doubled, no purchase half made.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/date_time.hpp"
#include "game/save/save_data.hpp"
#include "run_program.hpp"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr const char* kScript = "hcpack2,goldpack1,talent,refill,hcpack1";

// What the save holds after each number of the script's purchases.
struct Standing {
  int crystals, gold, lives, talents, purchases;
  bool premium;
  bool operator==(const Standing&) const = default;
};
const Standing kAfter[] = {
    {10, 0, 3, 0, 0, false},   // nothing yet
    {150, 0, 3, 0, 1, true},   // 140 crystals paid for
    {50, 250, 3, 0, 1, true},  // 250 gold for 100 crystals
    {50, 0, 3, 1, 1, true},    // a talent for 250 gold
    {0, 0, 5, 1, 1, true},     // the lives refilled for 50 crystals
    {25, 0, 5, 1, 2, true},    // 25 crystals paid for
};

std::string describe(const Standing& s) {
  return "crystals " + std::to_string(s.crystals) + ", gold " + std::to_string(s.gold) + ", lives " +
         std::to_string(s.lives) + ", talents " + std::to_string(s.talents) + ", purchases " +
         std::to_string(s.purchases) + (s.premium ? ", premium" : "");
}

void write_start(const fs::path& dir) {
  fs::remove_all(dir);
  fs::create_directories(dir);
  vorlash::Save_Data d;
  d.lives = 3;
  d.crystals = 10;
  d.player_level = 1;
  d.player_xp = 60;
  d.last_unlocked_level = 1;
  d.world_to_play = 1;
  const engine::DateTime now = engine::DateTime::utc_now();
  d.last_session_date = d.last_life_time = d.last_recorded_time = {now.ticks, 1};
  std::vector<uint8_t> bytes = vorlash::encode_save(d);
  std::ofstream(dir / "save.sav", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The game started on `dir` with the script, its output thrown away.
pid_t spawn_buyer(const fs::path& dir) {
  const std::string binary = vorlash_binary(), data = dir.string();
  std::vector<std::string> args = {binary, "--headless", "--seed", "3",        "--data-dir",
                                   data,   "--buy",      kScript,  "--frames", "400"};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  if (posix_spawn(&pid, binary.c_str(), &files, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&files);
  return pid;
}

// A restart (which grants what was left pending and saves), then what the save and the store say.
struct AfterRestart {
  Standing standing{};
  int orders_paid = 0, orders_unconsumed = 0;
  std::string error;
};

AfterRestart restart(const fs::path& dir) {
  AfterRestart a;
  ProgramResult r = run_vorlash("--headless --frames 1 --data-dir " + dir.string());
  if (r.status != 0) {
    a.error = "the restart failed: " + r.output;
    return a;
  }
  ProgramResult dump = run_vorlash("--dump-save " + (dir / "save.sav").string());
  nlohmann::json s = nlohmann::json::parse(dump.output, nullptr, false);
  if (dump.status != 0 || !s.is_object()) {
    a.error = "the save does not load: " + dump.output;
    return a;
  }
  int talents = 0;
  for (size_t i = 0; i < 12; ++i) talents += s["upgrades"][i].get<int>();
  a.standing = {s["crystals"], s["gold"], s["lives"], talents, s["SucessfullPurchases"], s["is_premium"]};
  nlohmann::json ledger = read_json(dir / "store_ledger.json");
  if (ledger.is_object())
    for (const auto& order : ledger["orders"]) {
      ++a.orders_paid;
      a.orders_unconsumed += !order["consumed"].get<bool>();
    }
  return a;
}

TEST(PurchaseProgram, KilledAtAnyMomentOfItsPurchasesTheGameLosesAndDoublesNothing) {
  const fs::path root = fresh_dir("purchase_kill");
  const fs::path dir = root / "data";

  // The whole script once, unkilled, watched through the store's ledger: when the first order is
  // paid (the first purchase) and when the last is consumed (the script's end).
  write_start(dir);
  const auto began = std::chrono::steady_clock::now();
  auto since = [&] {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
  };
  pid_t whole = spawn_buyer(dir);
  ASSERT_GT(whole, 0);
  int status = 0;
  double first_ms = -1, last_ms = -1;
  while (waitpid(whole, &status, WNOHANG) == 0) {
    nlohmann::json ledger = read_json(dir / "store_ledger.json");
    if (ledger.is_object() && first_ms < 0) first_ms = since();
    if (last_ms < 0 && ledger.is_object() && ledger["orders"].size() == 2 && ledger["orders"][1]["consumed"] == true)
      last_ms = since();
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ASSERT_GT(first_ms, 0);
  ASSERT_GT(last_ms, first_ms);
  AfterRestart end = restart(dir);
  ASSERT_EQ(end.error, "");
  ASSERT_EQ(end.standing, kAfter[5]) << describe(end.standing);

  std::mt19937 draws(20270104);
  // From a little before the first purchase to a little after the last.
  const double margin = (last_ms - first_ms) / 8;
  std::uniform_real_distribution<double> moment(first_ms - margin, last_ms + margin);
  // The release build plays the many kills that spread over every purchase; the sanitized one,
  // where each start costs seconds, enough of them to run the recovery under its checks.
#ifdef VORLASH_SANITIZED
  constexpr int kKills = 24, kPlaces = 3;
#else
  constexpr int kKills = 160, kPlaces = 4;
#endif
  std::vector<int> reached(6, 0);
  for (int kill = 0; kill < kKills; ++kill) {
    write_start(dir);
    const double at = moment(draws);
    pid_t pid = spawn_buyer(dir);
    ASSERT_GT(pid, 0);
    std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(at));
    ::kill(pid, SIGKILL);
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    AfterRestart a = restart(dir);
    ASSERT_EQ(a.error, "") << "kill " << kill << " at " << at << " ms";
    int step = -1;
    for (int i = 0; i < 6; ++i)
      if (a.standing == kAfter[i]) step = i;
    ASSERT_GE(step, 0) << "kill " << kill << " at " << at << " ms left " << describe(a.standing);
    ++reached[static_cast<size_t>(step)];
    EXPECT_EQ(a.orders_paid, a.standing.purchases) << "every paid order granted once; kill " << kill;
    EXPECT_EQ(a.orders_unconsumed, 0) << "kill " << kill;
  }
  // The kills fell all over the script, not only before or after it.
  int places = 0;
  for (int n : reached) places += n > 0;
  EXPECT_GE(places, kPlaces) << "kills by purchases made: " << testing::PrintToString(reached);
}

TEST(PurchaseProgram, BuyPressesEachItemInTurnAndPassesByWhatItCannotBuy) {
  const fs::path root = fresh_dir("purchase_buy");
  write_start(root / "data");
  ProgramResult r = run_vorlash("--headless --frames 600 --data-dir " + (root / "data").string() +
                                " --buy goldpack1,hcpack3,goldpack1,refill,refill-ad,talent --verbose --report " +
                                (root / "r.json").string());
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("BUY: goldpack1 not bought: 10 crystals are short of 100"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("BUY: refill-ad not bought: the lives are full"), std::string::npos) << r.output;
  nlohmann::json report = read_json(root / "r.json");
  EXPECT_EQ(report["buy"]["bought"], nlohmann::json({"hcpack3", "goldpack1", "refill", "talent"}));
  EXPECT_EQ(report["buy"]["not_bought"], nlohmann::json({"goldpack1", "refill-ad"}));
  EXPECT_EQ(report["menu"]["top_bar"]["crystals"], "160") << "10 + 300 crystals, less 100 for gold and 50 for lives";
  EXPECT_EQ(report["menu"]["top_bar"]["gold"], "0") << "250 gold bought, spent on a talent";
  EXPECT_EQ(report["menu"]["shop"]["store"]["orders_granted"], 1);

  struct Bad {
    const char* args;
    const char* message;
  } bad[] = {
      {"--buy hcpack7", "--buy: 'hcpack7' is not an item"},
      {"--buy talent,,refill", "--buy: '' is not an item"},
      {"--buy talent --zone 1", "--buy presses the menu's buttons and cannot be combined with --zone"},
  };
  for (const Bad& b : bad) {
    ProgramResult refused = run_vorlash(b.args);
    EXPECT_EQ(refused.status, 2) << b.args;
    EXPECT_NE(refused.output.find(b.message), std::string::npos) << b.args << ": " << refused.output;
  }
}

}  // namespace
