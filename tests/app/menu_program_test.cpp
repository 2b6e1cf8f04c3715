// The menu through the real program: the tester flags that open it on a screen, move the clock
// and inset the safe area, the report's menu object, the autoplay player coming back from its
// last run to the results and the main screen's count-up, and pictures of the six screens in a
// window on a virtual X server at a wide and a squarer shape.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/date_time.hpp"
#include "engine/render/image.hpp"
#include "engine/render/png_io.hpp"
#include "game/save/save_data.hpp"
#include "pictures.hpp"
#include "run_program.hpp"

namespace {

namespace fs = std::filesystem;

// The same strings serve as values of --menu-screen and as the names the report gives back, so a
// screen added here is covered by the headless test and the window pictures alike.
const char* const kScreens[] = {"main_screen", "campaign", "talents", "shop", "settings", "refill_lives"};

// A player past the tutorial with `lives`, the last of which came back `ago` seconds before now.
void write_player_save(const fs::path& dir, int lives, double ago = 0) {
  // Level 6 is both unlocked and chosen to play. The program loads this save at start, so a test
  // that reads lives or the timer gets a known starting point.
  vorlash::Save_Data d;
  d.lives = lives;
  d.gold = 800;
  d.crystals = 150;
  d.last_unlocked_level = 6;
  d.world_to_play = 6;
  // One reading of the clock serves all three dates, so the distance from the last life to now is
  // exactly `ago`. With `ago` 400 the last life lies 400 seconds behind the other two dates.
  const engine::DateTime now = engine::DateTime::utc_now();
  d.last_session_date = {now.ticks, 1};
  d.last_life_time = {now.plus_seconds(-ago).ticks, 1};
  d.last_recorded_time = {now.ticks, 1};
  fs::create_directories(dir);
  std::vector<uint8_t> bytes = vorlash::encode_save(d);
  // The stream is a temporary, closed at the end of this statement, so the whole save is on disk
  // before the caller starts the program.
  std::ofstream(dir / "save.sav", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Plays 300 headless frames on a fresh save with three lives and returns the parsed report. `args`
// goes after the fixed flags. Callers with different settings need different names, since the name
// picks the folder.
nlohmann::json run_menu(const std::string& name, const std::string& args, int* status = nullptr) {
  fs::path dir = fresh_dir("menu_" + name);
  write_player_save(dir / "data", 3);
  ProgramResult r = run_vorlash("--headless --frames 300 --data-dir " + (dir / "data").string() + " --report " +
                                (dir / "r.json").string() + " " + args);
  if (status) *status = r.status;
  // EXPECT, because gtest's ASSERT macros return without a value and cannot stand in a function
  // that returns the report.
  EXPECT_EQ(r.status, 0) << r.output;
  return read_json(dir / "r.json");
}

TEST(MenuProgram, MenuScreenOpensEachScreenByTheNameItReports) {
  for (const char* name : kScreens) {
    nlohmann::json report = run_menu(name, std::string("--menu-screen ") + name);
    ASSERT_TRUE(report["menu"].is_object()) << name;
    EXPECT_EQ(report["menu"]["current_screen"], name);
    // The `gi` object names the screen separately from the menu object, so both must agree with
    // the flag.
    EXPECT_EQ(report["gi"]["current_screen"], name) << "and the screen change was reported";
  }
}

// A refused value must end the program with status 2 and a message naming the flag. The single
// frame asked for keeps the run short if a value is accepted after all.
TEST(MenuProgram, BadMenuValuesStopBeforeTheGameStarts) {
  struct Case {
    const char* args;
    const char* message;
  } cases[] = {
      {"--menu-screen map", "--menu-screen needs main_screen, campaign, talents, shop, settings or refill_lives"},
      {"--menu-screen shop --zone 1", "--menu-screen opens the menu and cannot be combined"},
      {"--clock-offset soon", "--clock-offset needs whole seconds"},
      {"--clock-offset 1e9", "--clock-offset needs whole seconds"},
      {"--safe-area 10,10", "--safe-area needs four pixel counts"},
      {"--safe-area 10,-1,0,0", "--safe-area needs four pixel counts"},
  };
  for (const Case& c : cases) {
    ProgramResult r = run_vorlash(std::string("--headless --frames 1 ") + c.args);
    EXPECT_EQ(r.status, 2) << c.args;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << c.args << ": " << r.output;
  }
  ProgramResult help = run_vorlash("--help");
  for (const char* flag : {"--menu-screen NAME", "--clock-offset S", "--safe-area L,T,R,B"})
    EXPECT_NE(help.output.find(flag), std::string::npos) << flag;
}

// The save holds three lives, the last one gained now. An offset of 1900 seconds brings one more
// and 3700 brings two, which fills the lives at five. A clock set back takes no life away, and the
// timer must not show more than a normal wait.
TEST(MenuProgram, TheClockOffsetBringsTheLivesThatTimeWouldHaveBrought) {
  struct Case {
    const char* offset;
    int lives;
    const char* timer;
  } cases[] = {{"0", 3, "29:"}, {"3700", 5, "FULL"}, {"1900", 4, "29:"}, {"-100000", 3, "29:"}};
  for (const Case& c : cases) {
    fs::path dir = fresh_dir(std::string("clock_") + c.offset);
    write_player_save(dir / "data", 3);
    ProgramResult r = run_vorlash("--headless --frames 200 --clock-offset " + std::string(c.offset) + " --data-dir " +
                                  (dir / "data").string() + " --report " + (dir / "r.json").string());
    ASSERT_EQ(r.status, 0) << r.output;
    nlohmann::json report = read_json(dir / "r.json");
    EXPECT_EQ(report["gi"]["lives"], c.lives) << c.offset;
    // rfind with position 0 matches only at the start, so this tests a prefix. The seconds are
    // left out because they depend on how long the launch took.
    EXPECT_EQ(report["menu"]["top_bar"]["timer"].get<std::string>().rfind(c.timer, 0), 0u)
        << c.offset << ": " << report["menu"]["top_bar"];
  }
}

TEST(MenuProgram, TheSafeAreaFlagInsetsTheScreens) {
  // A 1280x720 frame is two thirds of the canvas: 128 pixels are 192 canvas units.
  nlohmann::json wide = run_menu("safe_none", "--window 1280x720");
  // The flag's order is left, top, right, bottom, and the report gives edges, not a size. Left is
  // 128 x 1.5 = 192, right is 1920 - 64 x 1.5 = 1824, and the last edge is 1080 - 36 x 1.5 = 1026.
  nlohmann::json inset = run_menu("safe_inset", "--window 1280x720 --safe-area 128,0,64,36");
  EXPECT_EQ(wide["menu"]["safe_area"], nlohmann::json({0, 0, 1920, 1080}));
  EXPECT_EQ(inset["menu"]["safe_area"], nlohmann::json({192, 0, 1824, 1026}));
}

// No --frames is given: the program has to end by itself once the bot's run, the results and the
// count-up are done. The report therefore describes the menu as it stood at the end.
TEST(MenuProgram, TheBotsLastRunEndsOnTheResultsAndTheBarCountingUpToTheNewLevel) {
  fs::path dir = fresh_dir("bot_results");
  ProgramResult r = run_vorlash("--headless --bot --zone 1 --seed 1 --bot-revive always --data-dir " +
                                (dir / "data").string() + " --report " + (dir / "r.json").string());
  ASSERT_EQ(r.status, 0) << r.output;
  nlohmann::json report = read_json(dir / "r.json");
  // A run the bot gives up banks nothing and shows no results, as the player's giving up does.
  ASSERT_TRUE(report["run"]["state"] == "won" || report["run"]["state"] == "lost") << report["run"];
  const nlohmann::json& menu = report["menu"];
  ASSERT_TRUE(menu.is_object()) << report.dump(1);
  EXPECT_EQ(menu["results"], nlohmann::json({{"shown", 1}, {"closed", 1}}));
  // An empty list means no panel was left open over the main screen.
  EXPECT_EQ(menu["panels"], nlohmann::json::array());
  const int xp = report["gi"]["player_xp"], level = report["gi"]["player_level"];
  ASSERT_GT(xp, 0) << "the run brought experience";
  EXPECT_EQ(menu["main_screen"]["bar_animations_started"], 10) << "one for each star";
  EXPECT_EQ(menu["main_screen"]["bar_animations"], 0) << "and the count-up is over";
  // The stored level counts from zero and the screen shows it from one, so a stored 1 reads "2".
  EXPECT_EQ(menu["main_screen"]["level"], std::to_string(level + 1));
  // The slash belongs to the prefix: without it, an experience of 60 would also match a bar that
  // shows 600.
  EXPECT_EQ(menu["main_screen"]["experience"].get<std::string>().rfind(std::to_string(xp) + "/", 0), 0u)
      << "the bar ends on the total banked: " << menu["main_screen"];
}

// The parameter is the window size as text. It goes unchanged into the flag, the folder and
// picture names and the check of the picture's size.
class MenuWindow : public ::testing::TestWithParam<const char*> {};

TEST_P(MenuWindow, EachScreenInAWindow) {
  ASSERT_TRUE(has_xvfb()) << "the window tests need xvfb-run and xauth (scripts/deps.sh installs them)";
  // The pictures go to a folder of the build directory and not into the tests' data folders, so
  // they can be looked at afterwards. Screen and size in the file name keep them from overwriting
  // each other.
  const fs::path shots = fs::path(VORLASH_BINARY_DIR) / "screens";
  fs::create_directories(shots);
  const char* size = GetParam();
  {
    for (const char* name : kScreens) {
      fs::path dir = fresh_dir(std::string("window_") + name + size);
      // Two lives, the last gained 400 seconds ago, so the pictures are taken with lives missing
      // and a wait already under way.
      write_player_save(dir / "data", 2, 400);
      const fs::path png = shots / (std::string("window_") + name + "_" + size + ".png");
      // The loading screen is gone after about 70 ticks.
      ProgramResult r =
          run_vorlash_in_window("--frames 100 --window " + std::string(size) + " --menu-screen " + name +
                                " --data-dir " + (dir / "data").string() + " --screenshot " + png.string());
      ASSERT_EQ(r.status, 0) << name << " " << size << ": " << r.output;
      engine::Image image;
      ASSERT_TRUE(engine::read_png(png.string(), image)) << png;
      EXPECT_EQ(std::to_string(image.width) + "x" + std::to_string(image.height), size);
      // The count comes from every eighth pixel in both directions, so a few stray pixels on an
      // empty frame do not reach it.
      EXPECT_GT(colour_variety(image), 20u) << name << " " << size << " is not blank";
    }
  }
}

// A wide screen and a squarer one.
INSTANTIATE_TEST_SUITE_P(Shapes, MenuWindow, ::testing::Values("1280x720", "1024x768"),
                         [](const ::testing::TestParamInfo<const char*>& i) { return std::string(i.param); });

}  // namespace
