// The tutorial's four rooms played in the headless game by keys, as a person would: the steps it
// goes through, the analytics' tutorial steps and the attribution's onboarding steps in the order
// the data directory's files hold them, and the panel on screen at the end, which speaks to the
// device in hand.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/app/run_program.hpp"

namespace {

struct Onboarding {
  std::string tutorial, step, number;
  bool operator==(const Onboarding&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Onboarding& o) {
  return out << "(" << o.tutorial << ", " << o.step << ", " << o.number << ")";
}

std::vector<nlohmann::json> lines_of(const std::filesystem::path& path) {
  std::vector<nlohmann::json> out;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);)
    if (auto j = nlohmann::json::parse(line, nullptr, false); !j.is_discarded()) out.push_back(j);
  return out;
}

std::vector<int> tutorial_steps(const std::filesystem::path& dir) {
  std::vector<int> out;
  for (const auto& j : lines_of(dir / "analytics.jsonl"))
    if (j.value("kind", "") == "tutorial_step") out.push_back(j["step"].get<int>());
  return out;
}

std::vector<Onboarding> onboarding_steps(const std::filesystem::path& dir) {
  std::vector<Onboarding> out;
  for (const auto& j : lines_of(dir / "attribution.jsonl"))
    if (j.value("name", "") == "tp_tutorial_step_finished") {
      const auto& v = j["values"];
      EXPECT_EQ(v["optional"], true);
      EXPECT_EQ(v["onboarding_version"], VORLASH_VERSION) << "the release the player runs";
      out.push_back({v["tutorial_name"], v["step_name"], v["step_number"]});
    }
  return out;
}

constexpr const char* kPlain = "Tutorial_1_Calm_Plain";
constexpr const char* kMountain = "Tutorial_2_Little_Mountain";
constexpr const char* kEncounter = "Tutorial_3_First_Encounter";
constexpr const char* kSpider = "Tutorial_4_Lonely_Spider";

// Held D with a single and a double jump at `frame`: up a step and on.
std::string jump_twice(int frame) {
  return std::to_string(frame) + " down W\n" + std::to_string(frame + 22) + " up W\n" + std::to_string(frame + 30) +
         " down W\n" + std::to_string(frame + 45) + " up W\n";
}

struct RoomPlay {
  const char* room;
  std::string input;
  int frames;
  std::vector<int> analytics;
  std::vector<Onboarding> onboarding;
  // The guide at the end: the next room's, or none once the zone is won.
  nlohmann::json tutorial;
};

TEST(TutorialProgram, EachRoomPlayedByKeysStepsThroughItsHints) {
  const RoomPlay plays[] = {
      // Enter presses the start panel's START; walking right past x 0 asks for the portal.
      {"t1",
       "120 down ENTER\n123 up ENTER\n130 down D\n600 up D\n",
       700,
       {-1, 1},
       {{kPlain, "TUTORIAL_START", "1"}, {kPlain, "MOVE", "2"}, {kPlain, "GO_TO_EXIT", "3"}},
       {{"room", 2}, {"state", "JUMP"}, {"panel", "PRESS W, UP OR SPACE TO JUMP"}, {"arrow", "button_arrow"}}},
      // The first jump brings the hold-jump hint, the top of a jump from the second step the
      // double jump's, and the double jump the ledge with the portal.
      {"t2",
       "100 down D\n" + jump_twice(140) + jump_twice(215) + "300 up D\n",
       500,
       {1, 4, 2},
       {{kPlain, "GO_TO_EXIT", "3"},
        {kMountain, "JUMP", "1"},
        {kMountain, "HOLD_JUMP", "2"},
        {kMountain, "DOUBLE_JUMP", "3"}},
       {{"room", 3},
        {"state", "SHOOT"},
        {"panel", "YOU SHOOT AUTOMATICALLY AT THE NEAREST ENEMY"},
        {"arrow", nullptr}}},
      // The gun shoots the two bats down; the portal hint comes when one is left.
      {"t3",
       "60 down D\n110 up D\n700 down D\n1000 up D\n",
       1100,
       {2, 3},
       {{kMountain, "DOUBLE_JUMP", "3"}, {kEncounter, "SHOOT", "1"}, {kEncounter, "PORTAL_OPEN", "2"}},
       {{"room", 4}, {"state", "UP_PLATFORM"}, {"panel", "YOU CAN JUMP THROUGH WOODEN PLATFORMS"}, {"arrow", nullptr}}},
      // Up through the platforms to the spider, then down to the portal: the zone is won.
      {"t4",
       "30 down D\n113 up D\n114 down D\n115 up D\n119 down D\n120 down A\n120 up D\n121 up A\n121 down D\n"
       "122 up D\n130 down W\n147 up W\n148 down W\n179 up W\n199 down D\n215 up D\n217 down D\n218 up D\n"
       "229 down D\n229 down W\n246 up W\n247 down W\n278 up W\n291 up D\n490 down D\n492 up D\n499 down D\n"
       "505 up D\n506 down D\n507 up D\n514 down D\n515 down A\n515 up D\n516 up A\n516 down D\n517 down A\n"
       "517 up D\n518 up A\n518 down D\n519 up D\n554 down D\n632 up D\n",
       800,
       {3, 5},
       {{kEncounter, "PORTAL_OPEN", "2"}, {kSpider, "UP_PLATFORM", "1"}, {kSpider, "FALL_PLATFORM", "2"}},
       nullptr},
  };
  for (const RoomPlay& play : plays) {
    SCOPED_TRACE(play.room);
    auto dir = fresh_dir(std::string("tutorial_") + play.room);
    std::ofstream(dir / "keys.txt") << play.input;
    ProgramResult r = run_vorlash("--headless --seed 3 --room " + std::string(play.room) + " --frames " +
                                  std::to_string(play.frames) + " --data-dir " + dir.string() + " --input " +
                                  (dir / "keys.txt").string() + " --report " + (dir / "r.json").string());
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(tutorial_steps(dir), play.analytics);
    EXPECT_EQ(onboarding_steps(dir), play.onboarding);
    nlohmann::json report = read_json(dir / "r.json");
    if (play.tutorial.is_null()) {
      EXPECT_TRUE(report["tutorial"].is_null()) << report["tutorial"];
      EXPECT_EQ(report["run"]["state"], "won");
      continue;
    }
    for (const auto& [key, value] : play.tutorial.items()) EXPECT_EQ(report["tutorial"][key], value) << key;
    // The first room's guide gives the jump button back as its room goes.
    EXPECT_FALSE(report["tutorial"]["jump_button_rect"].is_null()) << "the jump button is on screen again";
  }
}

TEST(TutorialProgram, TheFirstRoomWaitsForItsStartButtonWithTheJumpButtonKeptOut) {
  // Walking right past x 0 before START is pressed moves nothing on: no step, no event.
  auto dir = fresh_dir("tutorial_before_start");
  std::ofstream(dir / "keys.txt") << "60 down D\n140 up D\n";
  ProgramResult r = run_vorlash("--headless --seed 3 --room t1 --frames 200 --data-dir " + dir.string() + " --input " +
                                (dir / "keys.txt").string() + " --report " + (dir / "r.json").string());
  ASSERT_EQ(r.status, 0) << r.output;
  nlohmann::json report = read_json(dir / "r.json");
  EXPECT_GT(report["player"]["x"].get<double>(), 0.0) << "the hero must have walked past x 0";
  EXPECT_EQ(report["tutorial"]["state"], "TUTORIAL_START");
  EXPECT_EQ(report["tutorial"]["jump_button_hidden"], true);
  EXPECT_EQ(report["tutorial"]["arrow"], nullptr);
  EXPECT_EQ(tutorial_steps(dir), std::vector<int>{-1});
  EXPECT_TRUE(onboarding_steps(dir).empty());
}

TEST(TutorialProgram, ThePanelSpeaksToTheDeviceLastUsed) {
  // The start panel: the touch texts until a key or the pad is used, and back to them when a
  // finger lands on the joystick.
  struct Case {
    const char* name;
    const char* input;
    const char* device;
    const char* panel;
  } cases[] = {
      {"untouched", "", "touch", "HOLD YOUR DEVICE LIKE THIS!\nTAP TO CONTINUE"},
      {"a key", "60 down TAB\n62 up TAB\n", "keys", "HANDS ON THE KEYS!\nPRESS ENTER TO CONTINUE"},
      {"the pad", "50 pad added\n60 pad down B\n62 pad up B\n", "pad", "GRAB YOUR PAD!\nPRESS A TO CONTINUE"},
      {"a key, then the joystick", "60 down TAB\n62 up TAB\n90 pointer down 150 600\n95 pointer up 150 600\n", "touch",
       "HOLD YOUR DEVICE LIKE THIS!\nTAP TO CONTINUE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto dir = fresh_dir("tutorial_device");
    std::ofstream(dir / "input.txt") << c.input;
    ProgramResult r =
        run_vorlash("--headless --seed 3 --room t1 --frames 120 --window 1280x720 --data-dir " + dir.string() +
                    " --input " + (dir / "input.txt").string() + " --report " + (dir / "r.json").string());
    ASSERT_EQ(r.status, 0) << r.output;
    nlohmann::json report = read_json(dir / "r.json");
    EXPECT_EQ(report["tutorial"]["device"], c.device);
    EXPECT_EQ(report["tutorial"]["panel"], c.panel);
  }
}

}  // namespace
