// The window's manners, through the real program on a virtual X server, without a window manager
// and under one (openbox): its first size, what it remembers between runs, fullscreen, and the end
// of a window destroyed or killed from outside. The X tool plays the other client
// (tests/support/x11_window_tool.cpp); xdotool presses keys as a person would.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/render/png_io.hpp"
#include "run_program.hpp"

namespace {

std::string x11_tool() { return std::string(VORLASH_BINARY_DIR) + "/tests/vorlash_x11_tool"; }

// Runs the shell script on a fresh virtual X server of `screen` ("1280x720"); the script finds
// the game in $VORLASH and the X tool in $TOOL.
ProgramResult run_on_display(const std::filesystem::path& dir, const std::string& screen, const std::string& script) {
  std::ofstream(dir / "script.sh") << "set -u\n" << script;
  ProgramResult r;
  for (int attempt = 0; attempt < 3; ++attempt) {
    int first_display = 100 + static_cast<int>((::getpid() * 11 + attempt * 157) % 800);
    r = run_command(windowed_sanitizer_env() + "SDL_AUDIODRIVER=dummy VORLASH=" + vorlash_binary() +
                    " TOOL=" + x11_tool() + " xvfb-run -a -n " + std::to_string(first_display) + " -s '-screen 0 " +
                    screen + "x24 -noreset' sh " + (dir / "script.sh").string());
    if (r.output.find("Xvfb failed to start") == std::string::npos) break;
  }
  return r;
}

// The text after `key=` on its own line of the output, or "".
std::string field(const std::string& output, const std::string& key) {
  std::istringstream in(output);
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
  return "";
}

// Starts the game in the background ($P) with its log in `name`.log, waits until the game says
// where its window opened (however busy the machine is), reports the window's geometry as `name`,
// then closes it as a user's signal would and reports its exit status as `name`_status.
std::string run_and_measure(const std::string& name, const std::string& dir, const std::string& flags) {
  const std::string log = dir + "/" + name + ".log";
  return "$VORLASH --verbose --data-dir " + dir + " --frames 100000000 " + flags + " > " + log +
         " 2>&1 & P=$!\n"
         "for i in $(seq 600); do grep -q 'WINDOW: [0-9]' " +
         log + " && break; sleep 0.1; done\n" + "echo " + name + "=$($TOOL geometry Vorlash)\n" +
         "kill -TERM $P; wait $P; echo " + name + "_status=$?\n";
}

TEST(Window, FirstWindowIsTheLargest16By9ThatFitsTheUsableArea) {
  ASSERT_TRUE(has_xvfb()) << "xvfb-run is needed for the window tests";
  struct Case {
    const char* screen;
    const char* workarea;  // a task bar, as a desktop announces it; "" for none
    int width, height;
  } cases[] = {
      // Room is left for a usual window frame, so the window fits a screen of its own size.
      {"1280x720", "", 1184, 666},
      {"1280x720", "0 0 1280 680", 1120, 630},  // a 40-pixel panel along the bottom
      {"1920x1080", "", 1824, 1026},
      {"1024x768", "0 32 1024 736", 1008, 567},  // a panel on top, on a 4:3 screen
  };
  for (const Case& c : cases) {
    auto dir = fresh_dir(std::string("first_window_") + c.screen);
    std::string script = std::string(*c.workarea ? "$TOOL workarea " + std::string(c.workarea) + "\n" : "") +
                         run_and_measure("first", dir.string(), "");
    ProgramResult r = run_on_display(dir, c.screen, script);
    SCOPED_TRACE(std::string(c.screen) + " " + c.workarea + "\n" + r.output);
    int w = 0, h = 0, x = 0, y = 0;
    ASSERT_EQ(std::sscanf(field(r.output, "first").c_str(), "%d %d %d %d", &w, &h, &x, &y), 4);
    EXPECT_EQ(w, c.width);
    EXPECT_EQ(h, c.height);
    EXPECT_EQ(w * 9, h * 16) << "16:9";
    // Inside the usable area, frame and all.
    int ax = 0, ay = 0, aw = 0, ah = 0;
    if (*c.workarea)
      std::sscanf(c.workarea, "%d %d %d %d", &ax, &ay, &aw, &ah);
    else
      std::sscanf(c.screen, "%dx%d", &aw, &ah);
    EXPECT_GE(x - 8, ax);
    EXPECT_GE(y - 40, ay);
    EXPECT_LE(x + w + 8, ax + aw);
    EXPECT_LE(y + h + 8, ay + ah);
    EXPECT_EQ(field(r.output, "first_status"), "0");
  }
}

TEST(Window, SizePositionAndFullscreenAreRememberedInTheDataDirectory) {
  ASSERT_TRUE(has_xvfb()) << "xvfb-run is needed for the window tests";
  auto dir = fresh_dir("remembered_window");
  std::string d = dir.string();
  std::string script =
      // 1: the player moves and resizes the window, then closes the game.
      "$VORLASH --verbose --data-dir " + d + " --frames 100000000 > " + d +
      "/moved.log 2>&1 & P=$!\n"
      // A move before the game has placed its window would be undone by that placement.
      "for i in $(seq 600); do grep -q 'WINDOW: [0-9]' " +
      d +
      "/moved.log && break; sleep 0.1; done\n"
      "$TOOL move Vorlash 100 60 800 450 > /dev/null\n"
      // Until the game has seen the move, however busy the machine is.
      "for i in $(seq 600); do grep -q 'WINDOW: now 800x450 at 100,60' " +
      d +
      "/moved.log && break; sleep 0.1; done\n"
      "kill -TERM $P; wait $P\n"
      // 2: it opens where it was left; 3: switched to fullscreen; 4: stays fullscreen without
      // the flag; 5: a size on the command line wins over the remembered one.
      + run_and_measure("again", d, "") + "cp " + d + "/window.json " + d + "/after_again.json\n" +
      run_and_measure("full", d, "--fullscreen") + run_and_measure("still_full", d, "") + "cp " + d + "/window.json " +
      d + "/after_full.json\n" +
      "echo '{\"x\": 100, \"y\": 60, \"width\": 800, \"height\": 450, \"fullscreen\": false}' > " + d +
      "/window.json\n" + run_and_measure("sized", d, "--window 640x360");
  ProgramResult r = run_on_display(dir, "1280x720", script);
  SCOPED_TRACE(r.output);
  EXPECT_EQ(field(r.output, "again"), "800 450 100 60");
  auto remembered = read_json(dir / "after_again.json");
  EXPECT_EQ(remembered["width"], 800);
  EXPECT_EQ(remembered["height"], 450);
  EXPECT_EQ(remembered["x"], 100);
  EXPECT_EQ(remembered["y"], 60);
  EXPECT_EQ(remembered["fullscreen"], false);
  // Without a window manager nothing resizes a fullscreen window, so the game's own word is read.
  auto opened = [&](const char* run) {
    std::ifstream in(dir / (std::string(run) + ".log"));
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t at = text.find("WINDOW: ");
    return at == std::string::npos ? std::string() : text.substr(at, text.find('\n', at) - at);
  };
  EXPECT_EQ(opened("again"), "WINDOW: 800x450 at 100,60");
  EXPECT_EQ(opened("full"), "WINDOW: 800x450 at 100,60, fullscreen");
  EXPECT_EQ(opened("still_full"), "WINDOW: 800x450 at 100,60, fullscreen") << "fullscreen is remembered";
  auto full = read_json(dir / "after_full.json");
  EXPECT_EQ(full["fullscreen"], true);
  EXPECT_EQ(full["width"], 800) << "the windowed size is kept for when fullscreen ends";
  EXPECT_EQ(field(r.output, "sized"), "640 360 100 60");
  EXPECT_EQ(opened("sized"), "WINDOW: 640x360 at 100,60");
  for (const char* run : {"again_status", "full_status", "still_full_status", "sized_status"})
    EXPECT_EQ(field(r.output, run), "0") << run;
}

TEST(Window, UnreadableOrLostPlacementOpensTheDefaultWindow) {
  ASSERT_TRUE(has_xvfb()) << "xvfb-run is needed for the window tests";
  struct Case {
    const char* what;
    const char* file;
    const char* geometry;
  } cases[] = {
      {"not JSON", "{{{", "1184 666 48 43"},
      {"a monitor that is gone", R"({"x": 3000, "y": 60, "width": 800, "height": 450, "fullscreen": false})",
       "800 450 240 135"},
      {"larger than the screen now", R"({"x": 0, "y": 0, "width": 2560, "height": 1440, "fullscreen": false})",
       "1184 666 48 43"},
  };
  for (const Case& c : cases) {
    auto dir = fresh_dir("placement_default");
    std::ofstream(dir / "window.json") << c.file;
    ProgramResult r = run_on_display(dir, "1280x720", run_and_measure("opened", dir.string(), ""));
    EXPECT_EQ(field(r.output, "opened"), c.geometry) << c.what << "\n" << r.output;
    EXPECT_EQ(field(r.output, "opened_status"), "0") << c.what;
  }
}

TEST(Window, DestroyedOrKilledFromOutsideTheGameEndsCleanlyAndSaves) {
  ASSERT_TRUE(has_xvfb()) << "xvfb-run is needed for the window tests";
  for (const char* how : {"destroy", "kill"}) {
    auto dir = fresh_dir(std::string("window_lost_") + how);
    std::string d = dir.string();
    std::string script = "$VORLASH --zone 1 --verbose --data-dir " + d + " --frames 100000000 > " + d +
                         "/game.log 2>&1 & P=$!\n"
                         "$TOOL wait Vorlash > /dev/null\n"
                         // The run has begun once its first room is saved.
                         "i=0; while [ ! -f " +
                         d + "/save.sav ] && [ $i -lt 1200 ]; do sleep 0.1; i=$((i+1)); done\n" + "sleep 1; touch " +
                         d + "/before\n" + "$TOOL " + how + " Vorlash > /dev/null\n" + "wait $P; echo status=$?\n";
    ProgramResult r = run_on_display(dir, "1280x720", script);
    std::ifstream log_in(dir / "game.log");
    std::string log((std::istreambuf_iterator<char>(log_in)), std::istreambuf_iterator<char>());
    SCOPED_TRACE(std::string(how) + "\n" + r.output + "\n" + log);
    EXPECT_EQ(field(r.output, "status"), "0");
    EXPECT_EQ(log.find("X Error"), std::string::npos);
    EXPECT_EQ(log.find("XIO"), std::string::npos);
    EXPECT_NE(log.find("WINDOW: The "), std::string::npos);
    ASSERT_TRUE(std::filesystem::exists(dir / "save.sav"));
    EXPECT_GE(std::filesystem::last_write_time(dir / "save.sav"), std::filesystem::last_write_time(dir / "before"))
        << "saved on the way out";
    ProgramResult dump = run_vorlash("--dump-save " + (dir / "save.sav").string());
    ASSERT_EQ(dump.status, 0) << dump.output;
    auto save = nlohmann::json::parse(dump.output, nullptr, false);
    EXPECT_GT(save["current_health"].get<int>(), 0) << "the run in progress is kept";
  }
}

// Under a window manager the window opens where it was left, start after start (the manager frames
// it after it was placed, and must not push it down by its title bar every time), and the first
// window fits the screen with its frame.
TEST(Window, UnderAWindowManagerItOpensWhereItWasLeftAndFitsWithItsFrame) {
  ASSERT_TRUE(has_xvfb()) << "xvfb-run is needed for the window tests";
  ASSERT_EQ(run_command("command -v openbox").status, 0) << "openbox plays the window manager";
  auto dir = fresh_dir("managed_window");
  std::string d = dir.string();
  std::string script = "openbox > " + d + "/openbox.log 2>&1 &\n$TOOL managed > /dev/null\n";
  for (const char* run : {"first", "second", "third"})
    script += run_and_measure(run, d, "") + "echo " + run + "_saved=$(tr -d ' \\n' < " + d + "/window.json)\n";
  script += "$VORLASH --verbose --data-dir " + d + " --frames 100000000 > " + d +
            "/framed.log 2>&1 & P=$!\n"
            "for i in $(seq 600); do grep -q 'WINDOW: [0-9]' " +
            d + "/framed.log && break; sleep 0.1; done\necho frame=$($TOOL frame Vorlash)\nkill -TERM $P; wait $P\n";
  ProgramResult r = run_on_display(dir, "1920x1080", script);
  SCOPED_TRACE(r.output);
  int w = 0, h = 0, x = 0, y = 0;
  ASSERT_EQ(std::sscanf(field(r.output, "first").c_str(), "%d %d %d %d", &w, &h, &x, &y), 4);
  EXPECT_EQ(w * 9, h * 16) << "16:9";
  int left = 0, top = 0, right = 0, bottom = 0;
  ASSERT_EQ(std::sscanf(field(r.output, "frame").c_str(), "%d %d %d %d", &left, &top, &right, &bottom), 4);
  EXPECT_GT(top, 0) << "the manager drew a title bar";
  EXPECT_GE(x - left, 0);
  EXPECT_GE(y - top, 0) << "the title bar on the screen";
  EXPECT_LE(x + w + right, 1920);
  EXPECT_LE(y + h + bottom, 1080) << "the bottom edge on the screen";
  EXPECT_GT(w, 1824) << "as large as the real frame allows, not the guess";
  for (const char* run : {"second", "third"}) EXPECT_EQ(field(r.output, run), field(r.output, "first")) << run;
  const std::string saved = "{\"x\":" + std::to_string(x) + ",\"y\":" + std::to_string(y) +
                            ",\"width\":" + std::to_string(w) + ",\"height\":" + std::to_string(h) +
                            ",\"fullscreen\":false}";
  for (const char* run : {"first_saved", "second_saved", "third_saved"})
    EXPECT_EQ(field(r.output, run), saved) << "the drawing area's place is kept: " << run;
  for (const char* run : {"first_status", "second_status", "third_status"}) EXPECT_EQ(field(r.output, run), "0");
}

// Without a window manager nothing makes a window fullscreen but the game itself: F11 makes the
// window cover the screen and the picture fills it (centred, not cut), and F11 again brings the
// window back as it was.
TEST(Window, WithoutAWindowManagerF11CoversTheScreenAndTheWholePictureShows) {
  ASSERT_TRUE(has_xvfb()) << "xvfb-run is needed for the window tests";
  ASSERT_EQ(run_command("command -v xdotool").status, 0) << "xdotool presses the keys";
  auto dir = fresh_dir("f11_unmanaged");
  std::string d = dir.string();
  std::string script =
      "$VORLASH --verbose --data-dir " + d + " --frames 100000000 > " + d +
      "/game.log 2>&1 & P=$!\n"
      "for i in $(seq 600); do grep -q 'WINDOW: [0-9]' " +
      d +
      "/game.log && break; sleep 0.1; done\n"
      "echo windowed=$($TOOL geometry Vorlash)\n"
      "W=$(xdotool search --name Vorlash | head -1)\n"
      "xdotool windowfocus --sync $W; xdotool key F11\n"
      "for i in $(seq 100); do [ \"$($TOOL geometry Vorlash)\" = '1920 1080 0 0' ] && break; sleep 0.1; done\n"
      // A software GL presents the new size a few frames late on a busy machine.
      "sleep 3\necho full=$($TOOL geometry Vorlash)\n$TOOL shot Vorlash " +
      d +
      "/full.png > /dev/null\n"
      "xdotool key F11\n"
      "for i in $(seq 100); do [ \"$($TOOL geometry Vorlash)\" != '1920 1080 0 0' ] && break; sleep 0.1; done\n"
      "echo back=$($TOOL geometry Vorlash)\nkill -TERM $P; wait $P; echo status=$?\n";
  ProgramResult r = run_on_display(dir, "1920x1080", script);
  SCOPED_TRACE(r.output);
  EXPECT_EQ(field(r.output, "full"), "1920 1080 0 0");
  EXPECT_EQ(field(r.output, "back"), field(r.output, "windowed"));
  EXPECT_EQ(field(r.output, "status"), "0");
  engine::Image shot;
  ASSERT_TRUE(engine::read_png((dir / "full.png").string(), shot));
  // The title's PLAY button, green, stands in the middle of the picture: a frame drawn at another
  // size than the window's would be cut and stand off it.
  long sum = 0, count = 0;
  for (int yy = 0; yy < shot.height; yy += 2)
    for (int xx = 0; xx < shot.width; xx += 2) {
      const uint8_t* p = &shot.pixels[(static_cast<size_t>(yy) * shot.width + xx) * 4];
      if (p[1] > 150 && p[0] < 130 && p[2] < 130) {
        sum += xx;
        ++count;
      }
    }
  ASSERT_GT(count, 100) << "the PLAY button shows";
  EXPECT_NEAR(static_cast<double>(sum) / static_cast<double>(count), shot.width / 2.0, 4.0);
  auto saved = read_json(dir / "window.json");
  EXPECT_EQ(saved["fullscreen"], false);
  EXPECT_EQ(saved["width"], 1824) << "the windowed size is kept";
}

// A desktop ties a window to its launcher by the window's class, and the task bar shows the
// window's own icon: the class the installed launcher names, and the game's icon.
TEST(Window, CarriesTheClassItsLauncherNamesAndTheGamesIcon) {
  ASSERT_TRUE(has_xvfb()) << "xvfb-run is needed for the window tests";
  auto dir = fresh_dir("window_class");
  std::string d = dir.string();
  std::string script = "$VORLASH --data-dir " + d + " --frames 100000000 > " + d +
                       "/game.log 2>&1 & P=$!\n"
                       "echo class=$($TOOL class Vorlash)\n"
                       "echo icon=$($TOOL icon Vorlash)\n"
                       "kill -TERM $P; wait $P\n";
  ProgramResult r = run_on_display(dir, "1280x720", script);
  std::ifstream desktop(std::string(VORLASH_SOURCE_DIR) + "/packaging/org.vorlash.Vorlash.desktop");
  std::string line, launcher_class;
  while (std::getline(desktop, line))
    if (line.rfind("StartupWMClass=", 0) == 0) launcher_class = line.substr(15);
  ASSERT_FALSE(launcher_class.empty()) << "the launcher names no window class";
  EXPECT_EQ(field(r.output, "class"), launcher_class + " " + launcher_class) << r.output;
  EXPECT_EQ(field(r.output, "icon"), "64 64") << r.output;
}

// Shapes are drawn in order; a depth buffer would only slow a software rasteriser down.
TEST(Window, DrawsWithoutDepthOrStencilBuffer) {
  ASSERT_TRUE(has_xvfb()) << "xvfb-run is needed for the window tests";
  auto dir = fresh_dir("window_buffers");
  ProgramResult r = run_on_display(dir, "1280x720",
                                   "$VORLASH --verbose --data-dir " + dir.string() + " --frames 5; echo status=$?\n");
  EXPECT_EQ(field(r.output, "status"), "0") << r.output;
  EXPECT_NE(r.output.find("renderer, 0 depth and 0 stencil bits"), std::string::npos) << r.output;
}

}  // namespace
