// Boss fights filmed in a window: the hero walks towards the boss and the program writes a picture
// every quarter second; the test looks through them for the boss whole on screen with its attack's
// warning showing, and keeps that picture in the build folder beside the other screen pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/render/image.hpp"
#include "engine/render/png_io.hpp"
#include "pictures.hpp"
#include "run_program.hpp"

namespace {

constexpr int kTicks = 600;
constexpr int kEvery = 15;
constexpr int kHudRows = 100;  // the health bar, zone title and pause button above the play area

// How the boss warns of its attack.
enum class Warning {
  LandingRing,  // the ring where a leap will come down
  WindUpFlash,  // the palette's flash colour lighting up on the body before a volley
};

struct Fight {
  const char* room;
  const char* kind;
  Warning warning;
};

engine::Rgba8 hex_colour(const std::string& text) {
  auto part = [&](size_t at) { return static_cast<uint8_t>(std::strtol(text.substr(at, 2).c_str(), nullptr, 16)); };
  return {part(1), part(3), part(5), 255};
}

bool near(engine::Rgba8 p, engine::Rgba8 c, int tolerance) {
  return std::abs(p.r - c.r) <= tolerance && std::abs(p.g - c.g) <= tolerance && std::abs(p.b - c.b) <= tolerance;
}

// The warning ring's red, drawn translucent over whatever lies below it.
bool ring_red(engine::Rgba8 p) { return p.r >= 200 && p.g >= 60 && p.g <= 120 && p.b <= 100 && p.r - p.g >= 100; }

struct Palette {
  engine::Rgba8 body, flash;
};

Palette palette_of(const std::string& kind) {
  std::ifstream in(std::string(VORLASH_SOURCE_DIR) + "/content/enemies/looks.json");
  auto looks = nlohmann::json::parse(in, nullptr, false);
  const auto& colours = looks["kinds"][kind]["palette"];
  return {hex_colour(colours["body"]), hex_colour(colours["flash"])};
}

struct Box {
  int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
  void add(int x, int y) { x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y); }
};

// What one picture shows of the boss: how much of its body colour, where, and how strong the
// warning is (warning-coloured pixels; for a flash only those on the boss).
struct Seen {
  size_t body = 0;
  Box where;
  size_t warning = 0;
};

Seen look_at(const engine::Image& shot, const Palette& palette, Warning warning) {
  Seen seen;
  for (int y = kHudRows; y < shot.height; ++y)
    for (int x = 0; x < shot.width; ++x) {
      engine::Rgba8 p = shot.pixel(x, y);
      if (near(p, palette.body, 6)) {
        ++seen.body;
        seen.where.add(x, y);
      }
      if (warning == Warning::LandingRing && ring_red(p)) ++seen.warning;
    }
  if (warning == Warning::WindUpFlash)
    for (int y = seen.where.y0; y <= seen.where.y1; ++y)
      for (int x = seen.where.x0; x <= seen.where.x1; ++x) seen.warning += near(shot.pixel(x, y), palette.flash, 12);
  return seen;
}

TEST(BossPictures, EachFightShowsItsBossWholeOnScreenWithItsWarning) {
  ASSERT_TRUE(has_xvfb()) << "xvfb-run is missing: install xvfb and xauth (scripts/deps.sh)";
  const Fight fights[] = {
      {"1_40", "e_grand_metalon", Warning::LandingRing},
      {"1_10", "e_spider_queen", Warning::WindUpFlash},
  };
  const std::filesystem::path keep = std::filesystem::path(VORLASH_BINARY_DIR) / "screens";
  std::filesystem::create_directories(keep);
  for (const Fight& f : fights) {
    SCOPED_TRACE(f.room);
    auto dir = fresh_dir(std::string("boss_") + f.room);
    // Into the arena for two seconds once the starting perk is taken, then stand and fight.
    std::ofstream(dir / "walk.txt") << "80 down D\n200 up D\n";
    ProgramResult r = run_vorlash_in_window(fmt::format(
        "--seed 1 --room {} --frames {} --perk-policy first --window 1280x720 --input {} --data-dir {} --screenshot {} "
        "--screenshot-every {}",
        f.room, kTicks, (dir / "walk.txt").string(), dir.string(), (dir / "fight.png").string(), kEvery));
    ASSERT_EQ(r.status, 0) << r.output;
    const Palette palette = palette_of(f.kind);
    std::optional<int> best;
    size_t best_warning = 0, boss_seen = 0;
    engine::Image shot;
    for (int tick = kEvery; tick <= kTicks; tick += kEvery) {
      const auto path = dir / fmt::format("fight_{:06}.png", tick);
      ASSERT_TRUE(engine::read_png(path.string(), shot)) << path;
      Seen seen = look_at(shot, palette, f.warning);
      // The boss counts when a good part of it shows and none of it is cut by the frame's edge.
      bool whole = seen.body >= 1500 && seen.where.x0 > 0 && seen.where.x1 < shot.width - 1;
      boss_seen += whole;
      size_t needed = f.warning == Warning::LandingRing ? 1000 : 40;
      if (whole && seen.warning >= needed && seen.warning > best_warning) {
        best = tick;
        best_warning = seen.warning;
      }
    }
    EXPECT_GE(boss_seen, 4u) << "the boss is on screen for at least a second of the fight";
    ASSERT_TRUE(best) << "no picture shows the boss whole and its warning at once";
    const auto picture = keep / fmt::format("boss_{}.png", f.room);
    std::filesystem::copy_file(dir / fmt::format("fight_{:06}.png", *best), picture,
                               std::filesystem::copy_options::overwrite_existing);
    ASSERT_TRUE(engine::read_png(picture.string(), shot));
    EXPECT_GE(colour_variety(shot), 20u) << "a drawn room, not a blank frame";
    std::filesystem::remove_all(dir);
  }
}

}  // namespace
