// A boss's presence as the headless game shows it in the forest's first boss room: an entrance as
// the room starts (play held for most of a second, never more, with the boss's name across the
// middle of the screen) and a bar with the name at the top for the whole fight, which empties as
// the boss is hurt. A room without a boss has no such bar.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/render/image.hpp"
#include "engine/render/png_io.hpp"
#include "run_program.hpp"

namespace {

constexpr int kEvery = 20;

bool near(engine::Rgba8 p, engine::Rgba8 c, int tolerance) {
  return std::abs(p.r - c.r) <= tolerance && std::abs(p.g - c.g) <= tolerance && std::abs(p.b - c.b) <= tolerance;
}

// Pixels near `colour` in the rows from `top` to `bottom` (shares of the height).
size_t count_rows(const engine::Image& image, float top, float bottom, engine::Rgba8 colour, int tolerance) {
  size_t n = 0;
  for (int y = static_cast<int>(top * image.height); y < static_cast<int>(bottom * image.height); ++y)
    for (int x = 0; x < image.width; ++x) n += near(image.pixel(x, y), colour, tolerance);
  return n;
}

const engine::Rgba8 kBarRed{214, 38, 56, 255};
const engine::Rgba8 kWhite{255, 255, 255, 255};

struct Played {
  std::filesystem::path dir;
  std::vector<nlohmann::json> trace;
  engine::Image at(int tick) const {
    engine::Image image;
    EXPECT_TRUE(engine::read_png((dir / fmt::format("shot_{:06}.png", tick)).string(), image)) << tick;
    return image;
  }
};

Played play(const std::string& room, int frames) {
  Played run{fresh_dir("boss_presence_" + room), {}};
  ProgramResult r = run_vorlash(fmt::format(
      "--headless --seed 1 --room {} --frames {} --perk-policy first --window 1280x720 --data-dir {} "
      "--trace {} --screenshot {} --screenshot-every {}",
      room, frames, run.dir.string(), (run.dir / "trace.jsonl").string(), (run.dir / "shot.png").string(), kEvery));
  EXPECT_EQ(r.status, 0) << r.output;
  std::ifstream in(run.dir / "trace.jsonl");
  for (std::string line; std::getline(in, line);) run.trace.push_back(nlohmann::json::parse(line, nullptr, false));
  return run;
}

TEST(BossPresence, TheRoomStartsWithAnEntranceAndTheFightKeepsANamedBarThatEmpties) {
  Played boss = play("1_10", 640);
  ASSERT_GT(boss.trace.size(), 100u);
  // The longest stretch of ticks in which game time stood still: the entrance's hold.
  int longest = 0, run = 1, held_from = 0;
  for (size_t i = 1; i < boss.trace.size(); ++i) {
    if (boss.trace[i]["t"] == boss.trace[i - 1]["t"]) {
      ++run;
      continue;
    }
    if (run > longest) {
      longest = run;
      held_from = boss.trace[i]["frame"].get<int>() - run;
    }
    run = 1;
  }
  EXPECT_GE(longest, 30) << "play is held as the boss enters";
  EXPECT_LE(longest, 60) << "for a second at most";

  // During the hold: the name large across the middle, and the bar at the top.
  const int card_tick = (held_from + 5 + kEvery - 1) / kEvery * kEvery;
  ASSERT_LT(card_tick, held_from + longest);
  engine::Image card = boss.at(card_tick);
  size_t card_white = count_rows(card, 0.3f, 0.5f, kWhite, 10);
  EXPECT_GT(card_white, 4000u) << "the boss's name across the middle of the screen";
  size_t bar_full = count_rows(card, 0.1f, 0.2f, kBarRed, 12);
  EXPECT_GT(bar_full, 6000u) << "a wide red bar at the top";
  // Well after: the card gone, the bar still there and shorter, as the hero has hurt the boss.
  engine::Image later = boss.at(640);
  EXPECT_LT(count_rows(later, 0.3f, 0.5f, kWhite, 10) * 4, card_white) << "the card has gone";
  size_t bar_later = count_rows(later, 0.1f, 0.2f, kBarRed, 12);
  EXPECT_GT(bar_later, 0u) << "the bar stays for the fight";
  EXPECT_LT(bar_later, bar_full) << "and empties as the boss is hurt";
  std::filesystem::copy_file(boss.dir / fmt::format("shot_{:06}.png", card_tick),
                             std::filesystem::path(VORLASH_BINARY_DIR) / "screens" / "boss_entrance_1_10.png",
                             std::filesystem::copy_options::overwrite_existing);
  std::filesystem::remove_all(boss.dir);

  // The room before it has no boss, and no bar.
  Played plain = play("1_9", 240);
  EXPECT_EQ(count_rows(plain.at(200), 0.1f, 0.2f, kBarRed, 12), 0u);
  std::filesystem::remove_all(plain.dir);
}

}  // namespace
