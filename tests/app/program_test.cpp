/*
 * Launches the built program with command-line flags and judges it from outside, by its exit
 * status, printed text, JSON report, save, screenshots and mixed sound. Tests that play a game
 * take a folder from fresh_dir, and launches share a save only where a test reuses that folder
 * without deleting it. A save is read by a further launch with --dump-save. Most checks of play
 * compare runs with one seed or follow from tick counts at 60 ticks a second. The window tests
 * need a virtual X server and fail, not skip, when it is missing.
 */
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include "engine/render/image.hpp"
#include "engine/render/png_io.hpp"
#include "game/upgrade.hpp"
#include "pictures.hpp"
#include "run_program.hpp"

namespace {

// Each row pairs a command line with a part of the message it must print. When --room and --zone
// are combined, the message blames whichever came second, so both orders have a row. A trailing
// comma in --perks makes an empty last name, which is refused and not dropped.
TEST(Program, UnknownOrMalformedFlagsExitWithStatusTwoAndSayWhy) {
  struct Case {
    const char* args;
    // Searched for anywhere in the output, so a fragment is enough and text around it may change
    // freely.
    const char* message;
  } cases[] = {
      {"--bogus", "unknown option '--bogus'"},
      {"--frames", "--frames needs a value"},
      {"--frames ten", "--frames needs a whole number"},
      {"--dt 0", "--dt needs seconds"},
      {"--scene nowhere", "--scene knows only 'sandbox'"},
      {"--room 9_9", "--room needs a built-in room key"},
      {"--room ../1_1", "--room needs a built-in room key"},
      {"--room 1_1 --zone 2", "--zone cannot be combined with --room"},
      {"--zone 2 --room 1_1", "--room cannot be combined with --zone"},
      {"--window 1280", "--window needs a size like 1280x720, not '1280'"},
      {"--window 1280x", "--window needs a size like 1280x720"},
      {"--window=-5x100", "--window needs each side from 64 to 16384 pixels"},
      {"--window 32x720", "--window needs each side from 64 to 16384 pixels, not '32x720'"},
      {"--window 1280x99999", "--window needs each side from 64 to 16384 pixels"},
      {"--perks NOPE", "--perks: 'NOPE' is not a perk"},
      {"--perks GATLING:0", "--perks: 'GATLING' needs a stack count from 1 to 99, not '0'"},
      {"--perks GATLING,", "--perks: '' is not a perk"},
      {"--screenshot-every 30", "--screenshot-every needs --screenshot FILE"},
      {"--screenshot s.png --screenshot-every 0", "--screenshot-every needs a whole number of ticks from 1 to 1000000"},
      {"--screenshot s.png --screenshot-every 1.5", "not '1.5'"},
  };
  for (const Case& c : cases) {
    ProgramResult r = run_vorlash(c.args);
    EXPECT_EQ(r.status, 2) << c.args;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << c.args << ": " << r.output;
  }
  ProgramResult help = run_vorlash("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.output.find("--headless"), std::string::npos);
  EXPECT_NE(help.output.find("--window WxH"), std::string::npos);
  EXPECT_NE(help.output.find("--version"), std::string::npos);
  // The manual page and the package read the version from here: one line, the project's version.
  for (const char* args : {"--version", "--headless --version"}) {
    ProgramResult version = run_vorlash(args);
    EXPECT_EQ(version.status, 0) << args;
    // The whole output is compared, not searched, so a log line printed before or after the
    // version would fail here, also when --headless comes first.
    EXPECT_EQ(version.output, std::string("vorlash ") + VORLASH_VERSION + "\n") << args;
  }
}

TEST(Program, TheFirstStartsTermsAgreeOnEnterOrSpaceWithoutAPointer) {
  // Nothing pressed: the menu stays; Enter, Space or the pad's A on the terms' focused I AGREE
  // starts the tutorial.
  struct Case {
    const char* key;  // as the --input file names it
    const char* scene;
  } cases[] = {{nullptr, "menu"}, {"ENTER", "run"}, {"SPACE", "run"}, {"pad A", "run"}};
  for (const Case& c : cases) {
    std::string tag = c.key ? c.key : "none";
    // "pad A" becomes "pad_A", because the tag goes into a folder name and the folder's path goes
    // into the command line, where a space would split it.
    std::replace(tag.begin(), tag.end(), ' ', '_');
    auto dir = fresh_dir("title_" + tag);
    std::string input;
    if (c.key) {
      // Splits the optional "pad " from the key, since the input file wants it before the verb.
      // "pad A" gives "200 pad down A" and "203 pad up A", while "ENTER" gives "200 down ENTER"
      // and "203 up ENTER". The key is thus held for three ticks.
      std::string k = c.key, pad = k.rfind("pad ", 0) == 0 ? "pad " : "", name = pad.empty() ? k : k.substr(4);
      std::ofstream(dir / "keys.txt") << "200 " << pad << "down " << name << "\n203 " << pad << "up " << name << "\n";
      input = " --input " + (dir / "keys.txt").string();
    }
    // The key goes down at tick 200, so 300 ticks remain for the terms to close and the run scene
    // to start. Without a key the same 500 ticks must leave the menu in place.
    ProgramResult r = run_vorlash("--headless --frames 500 --data-dir " + dir.string() + input + " --report " +
                                  (dir / "r.json").string());
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(read_json(dir / "r.json")["scene_name"], c.scene) << (c.key ? c.key : "no key");
  }
}

// Earth (ground and wall blocks) is red over blue; sky, haze and the far trees are not.
bool earthy(const engine::Image& image, int x, int y) {
  // Pixels lie row by row, four bytes each, with red first and blue third. The index is widened to
  // size_t before the multiplication.
  const uint8_t* p = &image.pixels[(static_cast<size_t>(y) * image.width + x) * 4];
  // Equal red and blue counts as earth, so a neutral grey or black pixel passes too.
  return p[0] >= p[2];
}

TEST(Program, HeadlessScreenshotsAtEachShapeShowOnlyTheRoom) {
  // The hero starts by the left wall of the first room; the frame's left edge and its bottom row
  // must be wall and floor at every shape, not what lies beyond them.
  for (const char* size : {"1024x768", "1280x720", "1680x720"}) {
    auto dir = fresh_dir(std::string("shape_") + size);
    ProgramResult r =
        run_vorlash("--headless --seed 1 --zone 1 --frames 300 --perk-policy first --window " + std::string(size) +
                    " --data-dir " + dir.string() + " --screenshot " + (dir / "s.png").string());
    ASSERT_EQ(r.status, 0) << r.output;
    engine::Image shot;
    ASSERT_TRUE(engine::read_png((dir / "s.png").string(), shot)) << size;
    // The shape is checked first, because the edge columns and rows below would prove nothing
    // about a picture of another size.
    EXPECT_EQ(std::to_string(shot.width) + "x" + std::to_string(shot.height), size);
    int left_sky = 0, bottom_sky = 0;
    // Every pixel of the edge is counted, so even a one-pixel gap beside the wall fails. The
    // bottom row is treated the same way.
    for (int y = 0; y < shot.height; ++y) left_sky += !earthy(shot, 0, y);
    for (int x = 0; x < shot.width; ++x) bottom_sky += !earthy(shot, x, shot.height - 1);
    EXPECT_EQ(left_sky, 0) << size << ": the view reaches past the left wall";
    EXPECT_EQ(bottom_sky, 0) << size << ": the view reaches below the floor";
  }
}

// A headless zone run in a fresh data folder: its report and the account id of its save.
// NOLINTNEXTLINE(bugprone-exception-escape): flagged inside ordered_json's destructor, which does not throw
struct SeededRun {
  // The ordered kind keeps the keys as the file has them. Plain nlohmann::json sorts them by name,
  // and the check that the seed comes first would then say nothing.
  nlohmann::ordered_json report;
  // Stays empty when the save could not be dumped or holds no such text, so a test must check for
  // that before comparing two accounts.
  std::string account;
  std::string output;
};

// Callers pass a different name for each run, so that no run finds the save of another. `extra`
// goes after the fixed flags, which puts a second --frames behind the built-in 120.
SeededRun seeded_run(const std::string& name, const std::string& extra) {
  auto dir = fresh_dir(name);
  SeededRun run;
  ProgramResult r = run_vorlash("--headless --zone 1 --frames 120 --data-dir " + dir.string() + " --report " +
                                (dir / "r.json").string() + " " + extra);
  EXPECT_EQ(r.status, 0) << r.output;
  run.output = r.output;
  std::ifstream in(dir / "r.json");
  // With exceptions turned off, a missing or broken report gives a discarded value, not a throw.
  // Callers find out through is_object().
  run.report = nlohmann::ordered_json::parse(in, nullptr, false);
  // The save is a binary file, so a second launch turns it into JSON text. The first launch has
  // ended by then and its save is written.
  ProgramResult dump = run_vorlash("--dump-save " + (dir / "save.sav").string());
  auto save = nlohmann::json::parse(dump.output, nullptr, false);
  if (save.is_object() && save["accountGUID"].is_string()) run.account = save["accountGUID"];
  return run;
}

TEST(Program, EachLaunchHasItsOwnSeedAndASeedPlaysTheSameGameAgain) {
  SeededRun a = seeded_run("seed_a", ""), b = seeded_run("seed_b", "");
  ASSERT_TRUE(a.report.is_object() && b.report.is_object());
  EXPECT_EQ(a.report.begin().key(), "seed") << "the seed heads the report";
  ASSERT_TRUE(a.report["seed"].is_number_unsigned());
  // Neither launch was given a seed, so both had to draw one.
  EXPECT_NE(a.report["seed"], b.report["seed"]);
  ASSERT_FALSE(a.account.empty());
  EXPECT_NE(a.account, b.account);

  uint64_t seed = a.report["seed"];
  // Feeds the drawn seed back in. --verbose is there for the check that the seed is also printed,
  // so a player's log is enough to repeat a game.
  SeededRun again = seeded_run("seed_again", "--verbose --seed " + std::to_string(seed));
  EXPECT_EQ(again.report["seed"], seed);
  // The account id is made anew in each fresh folder, so equal ids show that the seed reached the
  // random draws and not just the report.
  EXPECT_EQ(again.account, a.account) << "the seed replays the run";
  EXPECT_NE(again.output.find("seed " + std::to_string(seed)), std::string::npos) << again.output;
  SeededRun twice = seeded_run("seed_twice", "--seed 12345"), thrice = seeded_run("seed_thrice", "--seed 12345");
  EXPECT_EQ(twice.report["seed"], 12345);
  EXPECT_EQ(twice.account, thrice.account);
  EXPECT_NE(twice.account, a.account);
}

// GATLING and DIAGONAL_SHOT come without a count and REAR_SHOT with ":2", so one launch covers
// both forms of the flag.
TEST(Program, PerksFromTheCommandLineShapeTheVolleyInTheReport) {
  // The starting-perk roulette stops time until something is chosen.
  SeededRun run =
      seeded_run("perks", "--seed 3 --frames 400 --perk-policy first --perks GATLING,REAR_SHOT:2,DIAGONAL_SHOT");
  ASSERT_TRUE(run.report.is_object()) << run.output;
  const auto& combat = run.report["combat"];
  ASSERT_TRUE(combat.is_object()) << run.report.dump();
  EXPECT_GT(combat["volleys"].get<int>(), 0);
  const std::vector<float> last = combat["last_volley"].get<std::vector<float>>();
  ASSERT_EQ(last.size(), 24u);
  // Comparing floats with == works here because 1 and 0.5 have exact binary forms and survive the
  // trip through JSON. Two ones and sixteen halves leave six of the 24 numbers with other values.
  EXPECT_EQ(std::count(last.begin(), last.end(), 1.f), 2);
  EXPECT_EQ(std::count(last.begin(), last.end(), 0.5f), 16);
  // The report lists stacks by position, so the enum value serves as the index and the count must
  // be the 2 from the flag.
  EXPECT_EQ(run.report["player"]["run_upgrades"][static_cast<size_t>(vorlash::REAR_SHOT)], 2);
  EXPECT_TRUE(combat["target"].is_string()) << "aiming at an enemy of the room";
  EXPECT_TRUE(combat["powers"].is_array());
}

// Both launches use one folder and the save stays between them. The second launch must add its
// time to what it loaded and not start from zero.
TEST(Program, PlayedTimeGrowsInTheSaveFromLaunchToLaunch) {
  auto dir = fresh_dir("played_time");
  double played[2] = {0, 0};
  // The reference lets each pass store its total straight into `played`, first launch first.
  for (double& t : played) {
    ProgramResult r = run_vorlash("--headless --seed 1 --zone 1 --frames 600 --data-dir " + dir.string());
    ASSERT_EQ(r.status, 0) << r.output;
    ProgramResult dump = run_vorlash("--dump-save " + (dir / "save.sav").string());
    auto save = nlohmann::json::parse(dump.output, nullptr, false);
    ASSERT_TRUE(save.is_object()) << dump.output;
    t = save["total_played_time"].get<double>();
  }
  EXPECT_NEAR(played[0], 10.0, 0.1) << "600 ticks of 1/60 s";
  // Two launches of 600 ticks make 20 seconds. The tolerance doubles as well, since each launch
  // may be off by its own tenth.
  EXPECT_NEAR(played[1], 20.0, 0.2);
}

// Three runs with the same seed differ only in their input: no pad, a stick pushed right from tick
// 400, and the same stick with Start pressed at tick 430. The first run gives the position to
// measure the others against.
TEST(Program, APadInAnInputFileRunsAndStartStopsPlay) {
  auto dir = fresh_dir("pad_input");
  struct Run {
    const char* script;
    // These two are filled from the report after the launch. The script alone is given in the
    // table.
    double x = 0;
    double time_scale = 1;
  } runs[] = {
      {""},
      {"1 pad added\n400 pad axis LEFTX 1\n"},
      {"1 pad added\n400 pad axis LEFTX 1\n430 pad down START\n431 pad up START\n"},
  };
  for (Run& run : runs) {
    std::ofstream(dir / "pad.txt") << run.script;
    ProgramResult r =
        run_vorlash("--headless --zone 1 --seed 3 --frames 520 --perk-policy first --data-dir " + dir.string() +
                    " --input " + (dir / "pad.txt").string() + " --report " + (dir / "r.json").string());
    ASSERT_EQ(r.status, 0) << r.output;
    auto report = read_json(dir / "r.json");
    ASSERT_TRUE(report["player"].is_object()) << "the run had started by then";
    run.x = report["player"]["x"].get<double>();
    run.time_scale = report["time_scale"].get<double>();
    // Without this the next run would load the progress of the one before, and the three positions
    // could no longer be compared.
    std::filesystem::remove(dir / "save.sav");
  }
  // Ticks 400 to 520 are two seconds of movement. In the third run only 30 ticks pass before
  // Start, so it must end ahead of the first run but well behind the second.
  EXPECT_GT(runs[1].x, runs[0].x + 5) << "two seconds of full stick";
  EXPECT_GT(runs[2].x, runs[0].x + 0.5);
  EXPECT_LT(runs[2].x, runs[1].x - 3) << "Start stopped the run half a second in";
  EXPECT_EQ(runs[1].time_scale, 1);
  // Start is pressed once and never again, so time must still stand at zero when the run ends.
  EXPECT_EQ(runs[2].time_scale, 0);
}

// The numbers of a kind's built-in tuning text ("400" or ".05").
float tuning_number(const std::string& kind, const char* field) {
  // The values are JSON strings, since a number like ".05" without its leading zero is not valid
  // JSON, and so they go through stof. Text that does not parse or lacks the field gives -1. Each
  // call is a launch of its own.
  ProgramResult r = run_vorlash("--print-key " + kind);
  auto text = nlohmann::json::parse(r.output, nullptr, false);
  return text.is_object() && text.contains(field) ? std::stof(text[field].get<std::string>()) : -1.f;
}

TEST(Program, RoomStartsItsZoneWithThatRoomAndReportsItsEnemies) {
  auto dir = fresh_dir("room");
  ProgramResult r = run_vorlash("--headless --room 1_7 --frames 120 --data-dir " + dir.string() + " --report " +
                                (dir / "r.json").string());
  ASSERT_EQ(r.status, 0) << r.output;
  auto report = read_json(dir / "r.json");
  EXPECT_EQ(report["world"]["level_name"], "1_7");
  EXPECT_EQ(report["world"]["current_world_index"], 1);
  float difficulty = report["world"]["difficulty"].get<float>();
  float dynamic = report["world"]["dynamic_difficulty_factor"].get<float>();
  EXPECT_GT(difficulty, 0);
  ASSERT_TRUE(report["enemies"].is_array());
  // An empty list would let the loop below pass without checking a single enemy.
  ASSERT_FALSE(report["enemies"].empty());
  EXPECT_EQ(report["enemies"].size(), report["world"]["enemies"].get<size_t>());
  for (const auto& e : report["enemies"]) {
    std::string kind = e["kind"];
    SCOPED_TRACE(kind);
    // Health and damage share this factor. With mult 1, difficulty 1 and a dynamic part of 0.2 it
    // is 1 x (1 + 0.1) = 1.1, so 400 hp become 440.
    float factor = tuning_number(kind, "mult") * (difficulty + 0.5f * dynamic);
    EXPECT_NEAR(e["max_health"].get<float>(), tuning_number(kind, "hp") * factor, 0.01f);
    EXPECT_NEAR(e["damage"].get<float>(), tuning_number(kind, "dmg") * factor, 0.01f);
    // The rate is the reciprocal of "fr" and takes no difficulty factor: an "fr" of 2 gives a rate
    // of 0.5.
    EXPECT_NEAR(e["fire_rate"].get<float>(), 1 / tuning_number(kind, "fr"), 1e-4f);
    EXPECT_TRUE(e["behaviors"].is_array());
    EXPECT_TRUE(e["conditions"].is_object());
    EXPECT_TRUE(e["type_movement"].is_string());
  }
  EXPECT_EQ(report["player"]["max_health"], 500.0);
  EXPECT_TRUE(report["player"]["conditions"].is_object());
  EXPECT_EQ(report["player"]["run_level"], 0);
}

TEST(Program, HeadlessSandboxRunsTheFramesAndDrawsAScreenshot) {
  auto dir = fresh_dir("sandbox");
  ProgramResult r = run_vorlash("--headless --scene sandbox --frames 600 --data-dir " + dir.string() + " --report " +
                                (dir / "r.json").string() + " --screenshot " + (dir / "s.png").string());
  ASSERT_EQ(r.status, 0) << r.output;
  auto report = read_json(dir / "r.json");
  EXPECT_EQ(report["frames"], 600);
  EXPECT_EQ(report["scene_name"], "sandbox");
  // The clock reads zero on the first frame, so the 600th frame stands at 599/60, about 9.983
  // seconds.
  EXPECT_NEAR(report["time"].get<double>(), 599.0 / 60.0, 1e-3);
  EXPECT_EQ(report["log"]["error"], 0);
  engine::Image shot;
  ASSERT_TRUE(engine::read_png((dir / "s.png").string(), shot));
  // No --window is given, so this is the width the program uses by default.
  EXPECT_EQ(shot.width, 1280);
  EXPECT_GE(colour_variety(shot), 4u) << "sky, ground, wall, platform and capsule";
}

TEST(Program, WindowedSandboxUnderXvfbShowsTheScene) {
  ASSERT_TRUE(has_xvfb()) << "xvfb-run is missing: install xvfb and xauth (scripts/deps.sh)";
  auto dir = fresh_dir("window");
  ProgramResult r = run_vorlash_in_window("--scene sandbox --frames 120 --data-dir " + dir.string() + " --screenshot " +
                                          (dir / "w.png").string());
  ASSERT_EQ(r.status, 0) << r.output;
  engine::Image shot;
  ASSERT_TRUE(engine::read_png((dir / "w.png").string(), shot));
  EXPECT_GE(colour_variety(shot), 4u);
}

// Pixels within `tolerance` of `color` in the rectangle [x0, x1) × [y0, y1) of the image.
size_t pixels_near(const engine::Image& image, int x0, int y0, int x1, int y1, engine::Rgba8 color, int tolerance) {
  // The clamped bounds let a rectangle reach past the picture: the outside part counts nothing,
  // and one wholly outside gives 0.
  size_t n = 0;
  for (int y = std::max(0, y0); y < std::min(image.height, y1); ++y)
    for (int x = std::max(0, x0); x < std::min(image.width, x1); ++x) {
      const uint8_t* p = &image.pixels[(static_cast<size_t>(y) * image.width + x) * 4];
      // The bytes are promoted to int before the subtraction, so a darker pixel gives a negative
      // difference and does not wrap. All three channels must be within the tolerance, and alpha
      // is ignored.
      if (std::abs(p[0] - color.r) <= tolerance && std::abs(p[1] - color.g) <= tolerance &&
          std::abs(p[2] - color.b) <= tolerance)
        ++n;
    }
  return n;
}

TEST(Program, WindowedRoomShowsTheHeroAndTheOnScreenControls) {
  ASSERT_TRUE(has_xvfb()) << "xvfb-run is missing: install xvfb and xauth (scripts/deps.sh)";
  auto dir = fresh_dir("window_room");
  ProgramResult r = run_vorlash_in_window(
      "--seed 1 --zone 1 --frames 240 --perk-policy first --window 1280x720 --data-dir " + dir.string() +
      " --screenshot " + (dir / "room.png").string() + " --report " + (dir / "r.json").string());
  ASSERT_EQ(r.status, 0) << r.output;
  auto report = read_json(dir / "r.json");
  ASSERT_EQ(report["scene_name"], "run");
  ASSERT_TRUE(report["player"].is_object());
  engine::Image shot;
  ASSERT_TRUE(engine::read_png((dir / "room.png").string(), shot));
  // The rectangles below are fixed pixel positions for a 1280x720 window and would miss the
  // controls at another size.
  ASSERT_EQ(shot.width, 1280);
  EXPECT_GE(colour_variety(shot), 20u) << "a drawn room, not a blank frame";
  // The jump button in the lower right and the joystick ring with its handle in the lower left.
  EXPECT_GT(pixels_near(shot, 1040, 500, 1280, 720, {88, 128, 178, 255}, 12), 2000u);
  // The wide tolerance accepts channels from 170 up to white, so shades lighter or darker than the
  // given grey count as well.
  EXPECT_GT(pixels_near(shot, 0, 440, 400, 720, {230, 230, 230, 255}, 60), 500u);
}

TEST(Program, AWindowedFightIsHeardThroughTheMixer) {
  ASSERT_TRUE(has_xvfb()) << "xvfb-run is missing: install xvfb and xauth (scripts/deps.sh)";
  auto dir = fresh_dir("window_sound");
  const auto raw = dir / "mix.raw";
  // SDL's disk driver is a real output device that writes the mixed stream (stereo floats) to a file.
  ProgramResult r =
      run_vorlash_in_window("--seed 4 --zone 1 --frames 480 --perk-policy first --perks GATLING --data-dir " +
                                dir.string() + " --report " + (dir / "r.json").string(),
                            "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" + raw.string());
  ASSERT_EQ(r.status, 0) << r.output;
  // Comes before the sound checks, so that a run without a single shot is reported as that and not
  // as missing sound.
  ASSERT_GT(read_json(dir / "r.json")["combat"]["shots_fired"].get<int>(), 0) << "a fight to hear";
  std::ifstream in(raw, std::ios::binary);
  size_t samples = 0, loud = 0;
  float peak = 0;
  // Takes one float at a time until a read comes up short. Left and right values follow each other
  // in the file and each counts as a sample.
  for (float s; in.read(reinterpret_cast<char*>(&s), sizeof s); ++samples) {
    loud += std::abs(s) > 0.01f;
    peak = std::max(peak, std::abs(s));
  }
  ASSERT_GT(samples, 44100u) << "a second of output at least";
  // One sample in twenty must be above 0.01, so a single click in a silent stream does not pass.
  EXPECT_GT(loud, samples / 20) << "music and shots, not silence";
  EXPECT_LE(peak, 1.f) << "no clipping past full scale";
}

}  // namespace
