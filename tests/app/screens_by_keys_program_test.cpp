// The in-run screens worked by keys through the real program, as a player without a mouse works
// them: the zone's starting perk with the focus on the reroll or on a card, and the pause screen's
// perk icons drawn inside their boxes.
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/render/png_io.hpp"
#include "run_program.hpp"

namespace {

// The zone's first room offers its starting perk; its roulette has landed by tick 300.
TEST(ScreensByKeys, EnterPressesTheFocusedButtonAndNothingElse) {
  struct Case {
    const char* what;
    const char* keys;
    int perks_taken;
    int offers_shown;
    int crystals;  // of the new save's 150
  } cases[] = {
      {"Down puts the focus on the reroll: Enter rerolls and takes no card", "DOWN", 0, 2, 100},
      {"Right puts it on the second card: Enter takes it", "RIGHT", 1, 1, 150},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::path dir = fresh_dir("screens_by_keys");
    std::ofstream(dir / "keys.txt") << "300 down " << c.keys << "\n302 up " << c.keys
                                    << "\n310 down ENTER\n312 up ENTER\n";
    ProgramResult r = run_vorlash("--headless --zone 1 --seed 3 --frames 330 --data-dir " + (dir / "data").string() +
                                  " --input " + (dir / "keys.txt").string() + " --report " + (dir / "r.json").string());
    ASSERT_EQ(r.status, 0) << r.output;
    nlohmann::json report = read_json(dir / "r.json");
    EXPECT_EQ(report["perks"]["perks_taken"], c.perks_taken) << report["perks"].dump();
    EXPECT_EQ(report["perks"]["offers_shown"], c.offers_shown);
    EXPECT_EQ(report["gi"]["crystals"], c.crystals);
  }
}

// The pause screen draws the perk icons without a mask: REAR SHOT's arrow stays in its box.
TEST(ScreensByKeys, ThePauseScreensPerkIconsStayInTheirBoxes) {
  std::filesystem::path dir = fresh_dir("pause_icons");
  std::ofstream(dir / "keys.txt") << "400 down ESCAPE\n402 up ESCAPE\n";
  std::string picture = (dir / "pause.png").string();
  ProgramResult r = run_vorlash(
      "--headless --zone 1 --seed 3 --perks REAR_SHOT --perk-policy first --frames 420 "
      "--data-dir " +
      (dir / "data").string() + " --input " + (dir / "keys.txt").string() + " --screenshot " + picture);
  ASSERT_EQ(r.status, 0) << r.output;
  engine::Image shot;
  ASSERT_TRUE(engine::read_png(picture, shot));
  // The panel between the icons' row and the hint: nothing of the arrow's orange.
  int orange = 0;
  for (int y = 300; y < 480; ++y)
    for (int x = 200; x < 1080; ++x) {
      const uint8_t* p = &shot.pixels[(static_cast<size_t>(y) * shot.width + x) * 4];
      if (p[0] > 200 && p[1] > 100 && p[1] < 180 && p[2] < 100) ++orange;
    }
  EXPECT_EQ(orange, 0);
}

}  // namespace
