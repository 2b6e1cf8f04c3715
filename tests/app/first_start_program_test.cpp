// A new player's first start, played by the autoplay player through the screens alone: the terms
// agreed to (the two reminders scheduled), the four tutorial rooms, the tutorial's results with the
// starting currencies, then the main screen in normal mode; and given more runs, the furthest zone
// unlocked.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/app/run_program.hpp"

namespace {

std::vector<nlohmann::json> lines_of(const std::filesystem::path& path) {
  std::vector<nlohmann::json> out;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);)
    if (auto j = nlohmann::json::parse(line, nullptr, false); !j.is_discarded()) out.push_back(j);
  return out;
}

TEST(FirstStartProgram, TheBotAgreesPlaysTheTutorialAndEndsOnTheMainScreen) {
  auto dir = fresh_dir("first_start");
  ProgramResult r =
      run_vorlash("--headless --bot --seed 3 --data-dir " + dir.string() + " --report " + (dir / "r.json").string());
  ASSERT_EQ(r.status, 0) << r.output;
  nlohmann::json report = read_json(dir / "r.json");
  EXPECT_EQ(report["run"]["state"], "won");
  EXPECT_EQ(report["run"]["rooms_cleared"], 4);
  EXPECT_EQ(report["gi"]["ux_mode"], 0) << "normal mode after the tutorial";
  EXPECT_EQ(report["gi"]["last_unlocked_world"], 1);
  const nlohmann::json& menu = report["menu"];
  EXPECT_EQ(menu["current_screen"], "main_screen");
  EXPECT_EQ(menu["results"]["shown"], 1) << "the tutorial's results panel came up";
  EXPECT_EQ(menu["results"]["closed"], 1);
  EXPECT_TRUE(menu["panels"].empty()) << menu["panels"];
  // The tutorial pays nothing: the purse holds the starting currencies its results show.
  EXPECT_EQ(menu["top_bar"]["gold"], "500");
  EXPECT_EQ(menu["top_bar"]["crystals"], "150");
  EXPECT_EQ(menu["main_screen"]["zone"], "ZONE 1/5");

  nlohmann::json reminders = read_json(dir / "notifications.json");
  ASSERT_EQ(reminders["scheduled"].size(), 2u) << reminders;
  EXPECT_EQ(reminders["scheduled"][0]["title"], "YOU'RE DOING GREAT! ✅");
  EXPECT_EQ(reminders["scheduled"][1]["title"], "👾 TONS of enemies awaiting 👾");

  std::vector<int> steps;
  for (const auto& j : lines_of(dir / "analytics.jsonl"))
    if (j.value("kind", "") == "tutorial_step") steps.push_back(j["step"].get<int>());
  EXPECT_EQ(steps, (std::vector<int>{-1, 1, 4, 2, 3, 5}));
  std::vector<std::string> onboarding;
  for (const auto& j : lines_of(dir / "attribution.jsonl"))
    if (j.value("name", "") == "tp_tutorial_step_finished")
      onboarding.push_back(j["values"]["step_name"].get<std::string>() + " " +
                           j["values"]["step_number"].get<std::string>());
  EXPECT_EQ(onboarding, (std::vector<std::string>{"TUTORIAL_START 1", "MOVE 2", "GO_TO_EXIT 3", "JUMP 1", "HOLD_JUMP 2",
                                                  "DOUBLE_JUMP 3", "SHOOT 1", "PORTAL_OPEN 2", "UP_PLATFORM 1",
                                                  "FALL_PLATFORM 2"}));
}

TEST(FirstStartProgram, TheRunAfterTheTutorialPlaysTheFurthestZoneUnlocked) {
  // Past the tutorial (about 2000 ticks with the menu), the second run is in zone 1; and it is a
  // campaign run, so the analytics hear that the tutorial is behind the player.
  auto dir = fresh_dir("first_start_next");
  ProgramResult r = run_vorlash("--headless --bot --runs 2 --frames 3000 --seed 3 --data-dir " + dir.string() +
                                " --report " + (dir / "r.json").string());
  ASSERT_EQ(r.status, 0) << r.output;
  nlohmann::json report = read_json(dir / "r.json");
  EXPECT_EQ(report["run"]["state"], "playing");
  EXPECT_EQ(report["world"]["current_world_index"], 1);
  EXPECT_TRUE(report["tutorial"].is_null()) << "a campaign room's guide removes itself";
  std::vector<int> steps;
  for (const auto& j : lines_of(dir / "analytics.jsonl"))
    if (j.value("kind", "") == "tutorial_step") steps.push_back(j["step"].get<int>());
  ASSERT_FALSE(steps.empty());
  EXPECT_EQ(steps.back(), -2);
}

}  // namespace
