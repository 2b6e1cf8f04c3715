// How the fight is framed, judged on the pictures the game writes: for each world an early room, a
// fight in progress and the first boss's fight mid-way, at 16:9 and at 4:3, headless. The hero is
// found by its clothes' blue and must stand tall enough on screen; the boss's body must show, in its
// own colour, which an early room of the same world does not hold. The report's camera rectangle
// has the frame's shape. One picture of each is kept in the build folder's screens.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/render/image.hpp"
#include "engine/render/png_io.hpp"
#include "pictures.hpp"
#include "player/hero_look.hpp"
#include "run_program.hpp"

namespace {

struct Shape {
  const char* name;
  int width, height;
};
constexpr Shape kShapes[] = {{"16x9", 1280, 720}, {"4x3", 960, 720}};

// The hero's figure is 1.25 units from its feet to its headband; its clothes' blue spans the torso
// and the headband, 0.84 of that.
constexpr float kBlueShareOfFigure = 0.835f / 1.25f;
// The least share of the screen's height the figure may take: about a tenth in a room, less where a
// boss and the hero are framed together.
constexpr float kRoomFigureShare = 1.f / 13;
constexpr float kBossFigureShare = 1.f / 20;
// The boss's body colour, inside patches of it, over at least this share of the frame.
constexpr float kBossBodyShare = 0.004f;
constexpr int kHudShare = 7;  // the top seventh of the screen holds the HUD's bars

engine::Rgba8 hex_colour(const std::string& text) {
  auto part = [&](size_t at) { return static_cast<uint8_t>(std::strtol(text.substr(at, 2).c_str(), nullptr, 16)); };
  return {part(1), part(3), part(5), 255};
}

bool near(engine::Rgba8 p, engine::Rgba8 c, int tolerance) {
  return std::abs(p.r - c.r) <= tolerance && std::abs(p.g - c.g) <= tolerance && std::abs(p.b - c.b) <= tolerance;
}

engine::Rgba8 body_colour_of(const std::string& kind) {
  std::ifstream in(std::string(VORLASH_SOURCE_DIR) + "/content/enemies/looks.json");
  auto looks = nlohmann::json::parse(in, nullptr, false);
  return hex_colour(looks["kinds"][kind]["palette"]["body"]);
}

struct Seen {
  int figure_px = 0;  // the hero's figure height, from its blue; 0 when not found
  size_t boss_body = 0;
};

Seen look_at(const engine::Image& shot, engine::Rgba8 boss_body) {
  const engine::Color b = vorlash::kHeroBody;
  auto byte = [](float v) { return static_cast<uint8_t>(std::lround(v * 255)); };
  const engine::Rgba8 blue{byte(b.r), byte(b.g), byte(b.b), 255};
  int y0 = shot.height, y1 = -1, x0 = shot.width, x1 = -1;
  Seen seen;
  for (int y = shot.height / kHudShare; y < shot.height; ++y)
    for (int x = 0; x < shot.width; ++x) {
      engine::Rgba8 p = shot.pixel(x, y);
      if (near(p, blue, 8)) {
        y0 = std::min(y0, y), y1 = std::max(y1, y), x0 = std::min(x0, x), x1 = std::max(x1, x);
      }
      // Inside a patch of the colour, not on an edge where two others blend into it.
      seen.boss_body += x + 2 < shot.width && y + 2 < shot.height && near(p, boss_body, 6) &&
                        near(shot.pixel(x + 2, y), boss_body, 6) && near(shot.pixel(x, y + 2), boss_body, 6);
    }
  // One figure: a blue found all over the frame is something else's.
  if (y1 >= y0 && x1 - x0 < (y1 - y0) * 2)
    seen.figure_px = static_cast<int>(static_cast<float>(y1 - y0 + 1) / kBlueShareOfFigure);
  return seen;
}

struct Scene {
  const char* what;
  int room;  // of the world
  int first, last, every;
  bool boss;
};
// Early: the first room as play begins. A fight: the hero has walked into the third room's enemies.
// The boss: seconds into the fight of the world's first boss, the hero having walked toward it.
constexpr Scene kScenes[] = {
    {"early", 1, 210, 270, 30, false}, {"fight", 3, 330, 510, 30, false}, {"boss", 10, 360, 600, 30, true}};
const char* const kFirstBosses[] = {"e_spider_queen", "e_graveyard_bat_double", "e_cactrollen_boss",
                                    "e_spider_queen_undead"};

class FramingPictures : public ::testing::TestWithParam<int> {};

TEST_P(FramingPictures, HeroStandsTallAndTheBossShowsAt16x9And4x3) {
  const int world = GetParam();
  const std::string boss_kind = kFirstBosses[world - 1];
  const engine::Rgba8 boss_body = body_colour_of(boss_kind);
  const std::filesystem::path keep = std::filesystem::path(VORLASH_BINARY_DIR) / "screens";
  std::filesystem::create_directories(keep);
  for (const Shape& shape : kShapes) {
    size_t early_boss_colour = 0;
    for (const Scene& scene : kScenes) {
      const std::string room = fmt::format("{}_{}", world, scene.room);
      SCOPED_TRACE(room + " " + scene.what + " " + shape.name);
      auto dir = fresh_dir(fmt::format("framing_{}_{}", room, shape.name));
      // Toward the exit once the starting perk is taken, then stand and fight.
      std::ofstream(dir / "walk.txt") << "150 down D\n330 up D\n";
      ProgramResult r = run_vorlash(fmt::format(
          "--headless --seed 1 --room {} --frames {} --perk-policy first --window {}x{} --input {} --data-dir {} "
          "--screenshot {} --screenshot-every {} --report {}",
          room, scene.last, shape.width, shape.height, (dir / "walk.txt").string(), dir.string(),
          (dir / "shot.png").string(), scene.every, (dir / "report.json").string()));
      ASSERT_EQ(r.status, 0) << r.output;
      const nlohmann::json report = read_json(dir / "report.json");
      const nlohmann::json& camera = report["camera"];
      ASSERT_TRUE(camera.is_object()) << "the report names what the frame shows";
      const double cx = camera["x"].get<double>(), cy = camera["y"].get<double>();
      const double cw = camera["width"].get<double>(), ch = camera["height"].get<double>();
      EXPECT_NEAR(cw / ch, static_cast<double>(shape.width) / shape.height, 1e-3);
      // The hero, from its feet to its head, inside the rectangle the report gives.
      const double hx = report["player"]["x"].get<double>(), hy = report["player"]["y"].get<double>();
      EXPECT_TRUE(hx > cx && hx < cx + cw && hy > cy && hy + 1.2 < cy + ch)
          << "hero at " << hx << "," << hy << " camera " << cx << "," << cy << " " << cw << "x" << ch;

      int frames = 0, boss_shown = 0;
      std::vector<int> figures;
      const float need = (scene.boss ? kBossFigureShare : kRoomFigureShare) * static_cast<float>(shape.height);
      const auto boss_area = static_cast<size_t>(kBossBodyShare * static_cast<float>(shape.width * shape.height));
      engine::Image shot;
      for (int tick = scene.first; tick <= scene.last; tick += scene.every) {
        const auto path = dir / fmt::format("shot_{:06}.png", tick);
        ASSERT_TRUE(engine::read_png(path.string(), shot)) << path;
        ++frames;
        Seen seen = look_at(shot, boss_body);
        if (seen.figure_px > 0) figures.push_back(seen.figure_px);
        if (scene.boss) boss_shown += seen.boss_body >= boss_area;
        if (!scene.boss) early_boss_colour = std::max(early_boss_colour, seen.boss_body);
      }
      // The figure blinks after hits and flashes white, and an effect may stand over it: most
      // frames, not all, show its blue, and its usual height is the one the camera gives it.
      EXPECT_GE(static_cast<int>(figures.size()) * 2, frames) << "the hero is in the picture";
      if (!figures.empty()) {
        std::sort(figures.begin(), figures.end());
        int usual = figures[figures.size() / 2];
        EXPECT_GE(static_cast<float>(usual), need) << "the hero stands " << usual << " px of " << shape.height;
      }
      if (scene.boss) {
        EXPECT_GE(boss_shown * 2, frames)
            << "the boss's body shows in most frames of the fight (its colour over " << boss_area << " px)";
      }
      const int middle = scene.first + (scene.last - scene.first) / scene.every / 2 * scene.every;
      const auto picture = keep / fmt::format("framing_{}_{}_{}.png", room, scene.what, shape.name);
      std::filesystem::copy_file(dir / fmt::format("shot_{:06}.png", middle), picture,
                                 std::filesystem::copy_options::overwrite_existing);
      ASSERT_TRUE(engine::read_png(picture.string(), shot));
      EXPECT_GE(colour_variety(shot), 20u) << "a drawn room, not a blank frame";
      std::filesystem::remove_all(dir);
    }
    // The colour counted as the boss is the boss's: the world's ordinary rooms hardly hold it.
    EXPECT_LT(early_boss_colour,
              static_cast<size_t>(kBossBodyShare * static_cast<float>(shape.width * shape.height)) / 4)
        << shape.name << ": " << boss_kind << "'s body colour is common in the world's rooms";
  }
}

INSTANTIATE_TEST_SUITE_P(Worlds, FramingPictures, ::testing::Values(1, 2, 3, 4),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "world" + std::to_string(info.param);
                         });

}  // namespace
