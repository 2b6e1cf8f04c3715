// Two runs of zone 1 in a real window on a virtual X server, played by keyboard alone as a person
// presses keys (xdotool), with a picture of the window at each step kept in the build folder
// (playthrough/) for people to look at. The hero has 1 health point, served by a remote
// configuration on loopback, so deaths come within seconds:
//   run 1: the starting perk rerolled for crystals and taken, a death revived with crystals, a
//          death without enough of them (the revive says so), declined with Escape;
//   run 2: from the title's PLAY, rerolls until the purse is empty and one more that says so,
//          a perk taken, the pause screen, GIVE UP asked and taken back with Escape, asked
//          again and answered QUIT TO MENU.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/render/png_io.hpp"
#include "pictures.hpp"
#include "run_program.hpp"
#include "tests/remote/loopback_server.hpp"

namespace {

namespace fs = std::filesystem;

// The shell helpers of the script: press a key as a finger does (down, a moment, up), wait for a
// line of the game's log to have come `count` times, take a picture of the window.
const char* kHelpers = R"SH(set -u
press() { xdotool keydown "$1"; sleep 0.08; xdotool keyup "$1"; sleep 0.25; }
seen() { grep -c -- "$1" "$LOG" 2>/dev/null || true; }
GAME=
wait_for() {
  for i in $(seq 900); do
    [ "$(seen "$1")" -ge "$2" ] && return 0
    [ -n "$GAME" ] && ! kill -0 "$GAME" 2>/dev/null && { echo "the game ended waiting for '$1'"; return 1; }
    sleep 0.1
  done
  echo "timed out waiting for '$1' x$2"; return 1
}
shot() { "$TOOL" shot Vorlash "$SHOTS/$1.png" > /dev/null; }
)SH";

// The steps, each a line of the log it waits for and the keys pressed after.
const char* kPlay = R"SH(
"$VORLASH" --verbose --seed 3 --zone 1 --data-dir "$DATA" --remote-config "$URL" --report "$DATA/r.json" \
  --frames 100000000 > "$LOG" 2>&1 &
GAME=$!
wait_for 'WINDOW: [0-9]' 1 || exit 1
for i in $(seq 100); do W=$(xdotool search --name Vorlash | head -1); [ -n "$W" ] && break; sleep 0.1; done
xdotool windowfocus --sync "$W"

# Run 1: the zone's starting perk, one reroll for crystals, then the first card.
wait_for 'Level-up: 3 to choose from' 1 || exit 1
shot 01_starting_perk
press Down; press Return
wait_for 'Level-up: rerolled for' 1 || exit 1
wait_for 'Level-up: 3 to choose from' 2 || exit 1
shot 02_rerolled
press Return
# A death with crystals: the revive has the focus.
wait_for 'Player: died' 1 || exit 1
sleep 1
shot 03_death_with_crystals
press Return
wait_for 'Revive: 50 crystals of' 1 || exit 1
# A death without enough: the focus starts on declining; the revive opens the shop over the run,
# Escape closes it and then declines.
wait_for 'Player: died' 2 || exit 1
sleep 1
shot 04_death_without_crystals
press Up; press Return
wait_for 'Revive: not enough crystals' 1 || exit 1
shot 05_revive_not_enough
press Escape
sleep 0.3
press Escape
wait_for 'Run: lost' 1 || exit 1

# Run 2, from the title: press PLAY until the run has begun.
for i in $(seq 15); do
  [ "$(seen 'Level-up: 3 to choose from')" -ge 3 ] && break
  sleep 2; [ "$i" = 1 ] && shot 06_title; press Return
done
wait_for 'Level-up: 3 to choose from' 3 || exit 1
shot 07_second_run
# Rerolls until the purse cannot pay, and one more.
offers=3
for i in 1 2 3 4 5; do
  press Down; press Return
  sleep 0.3
  [ "$(seen 'Level-up: a reroll costs')" -ge 1 ] && break
  offers=$((offers + 1))
  wait_for 'Level-up: 3 to choose from' $offers || exit 1
done
wait_for 'Level-up: a reroll costs' 1 || exit 1
shot 08_reroll_without_crystals
# The shop it opened over the run, closed.
press Escape
sleep 0.3
# The card above the reroll, then the pause as soon as the room shows (one health point).
press Up; press Return; press Escape
wait_for 'Pause: shown' 1 || exit 1
sleep 0.3
shot 09_pause
press Right; press Right; press Right; press Right; press Return
wait_for 'Pause: asked whether to give the run up' 1 || exit 1
shot 10_give_up_question
press Escape
sleep 0.3
shot 11_taken_back
press Return
wait_for 'Pause: asked whether to give the run up' 2 || exit 1
press Left; press Return
wait_for 'Run: abandoned' 1 || exit 1
sleep 2
shot 12_title_again
kill -TERM $GAME; wait $GAME; echo status=$?
)SH";

// The lines of `log` that start with one of `markers`, in order, as "marker" strings.
std::vector<std::string> events(const std::string& log, const std::vector<std::string>& markers) {
  std::vector<std::string> seen;
  std::istringstream in(log);
  for (std::string line; std::getline(in, line);)
    for (const std::string& m : markers)
      if (line.find(m) != std::string::npos) seen.push_back(m);
  return seen;
}

TEST(KeyboardPlaythrough, TwoZoneOneRunsByKeysAloneInAWindow) {
  ASSERT_TRUE(has_xvfb()) << "xvfb-run is needed for the window tests";
  ASSERT_EQ(run_command("command -v xdotool").status, 0) << "xdotool presses the keys";
  vorlash::test_support::LoopbackServer server;
  const std::string table = nlohmann::json{{"player_config", R"({"base_health": 1})"}}.dump();
  server.server().Get("/config", [table](const httplib::Request&, httplib::Response& res) {
    res.set_content(table, "application/json");
  });
  fs::path dir = fresh_dir("keyboard_playthrough");
  fs::create_directories(dir / "data");
  fs::path shots = fs::path(VORLASH_BINARY_DIR) / "playthrough";
  fs::remove_all(shots);
  fs::create_directories(shots);
  std::ofstream(dir / "play.sh") << kHelpers << kPlay;
  const std::string log = (dir / "game.log").string();
  ProgramResult r;
  for (int attempt = 0; attempt < 3; ++attempt) {
    int display = 100 + static_cast<int>((::getpid() * 13 + attempt * 173) % 800);
    r = run_command(windowed_sanitizer_env() + "SDL_AUDIODRIVER=dummy VORLASH=" + vorlash_binary() + " TOOL=" +
                    std::string(VORLASH_BINARY_DIR) + "/tests/vorlash_x11_tool DATA=" + (dir / "data").string() +
                    " LOG=" + log + " SHOTS=" + shots.string() + " URL=" + server.url("/config") + " xvfb-run -a -n " +
                    std::to_string(display) + " -s '-screen 0 1920x1080x24 -noreset' sh " + (dir / "play.sh").string());
    if (r.output.find("Xvfb failed to start") == std::string::npos) break;
  }
  std::ifstream in(log);
  const std::string game_log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  SCOPED_TRACE(r.output + "\n--- game log (end) ---\n" +
               game_log.substr(game_log.size() > 6000 ? game_log.size() - 6000 : 0));
  EXPECT_NE(r.output.find("status=0"), std::string::npos);

  // What happened, in the order it happened.
  const std::vector<std::string> markers = {"Level-up: rerolled for",      "Revive: 50 crystals of",
                                            "Revive: not enough crystals", "Run: lost (revive_declined)",
                                            "Level-up: a reroll costs",    "Pause: asked whether",
                                            "Run: abandoned (gave_up)"};
  // Each in turn (a second run may reroll for crystals again before the purse runs out).
  std::vector<std::string> seen = events(game_log, markers);
  size_t next = 0;
  for (const std::string& m : seen)
    if (next < markers.size() && m == markers[next]) ++next;
  EXPECT_EQ(next, markers.size()) << "missing from " << (next < markers.size() ? markers[next] : "") << " on";
  auto report = read_json(dir / "data" / "r.json");
  EXPECT_EQ(report["run"]["state"], "abandoned");
  EXPECT_EQ(report["run"]["cause"], "gave_up");

  // Every step's picture was taken and shows a screen, not a blank window.
  for (const char* name : {"01_starting_perk", "02_rerolled", "03_death_with_crystals", "04_death_without_crystals",
                           "05_revive_not_enough", "07_second_run", "08_reroll_without_crystals", "09_pause",
                           "10_give_up_question", "11_taken_back", "12_title_again"}) {
    engine::Image image;
    ASSERT_TRUE(engine::read_png((shots / (std::string(name) + ".png")).string(), image)) << name;
    EXPECT_GT(colour_variety(image), 8u) << name;
  }
}

}  // namespace
