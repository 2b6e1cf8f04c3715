// The icon tool, run as built: an icon theme's worth of pictures of the hero, each the size its
// folder says, shaped as a badge with transparent corners, and an SVG that shows what the PNGs
// show when a real SVG renderer (librsvg's rsvg-convert) draws it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/render/png_io.hpp"
#include "tests/app/run_program.hpp"

namespace {

std::string icon_binary() { return std::string(VORLASH_BINARY_DIR) + "/tools/vorlash_icon"; }

bool near(engine::Rgba8 p, engine::Rgba8 c, int tolerance) {
  return std::abs(p.r - c.r) <= tolerance && std::abs(p.g - c.g) <= tolerance && std::abs(p.b - c.b) <= tolerance;
}

// Share of the picture's pixels for which `pick` holds.
template <class Pick>
double share(const engine::Image& image, Pick pick) {
  size_t n = 0;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) n += pick(image.pixel(x, y));
  return static_cast<double>(n) / (static_cast<double>(image.width) * image.height);
}

TEST(IconTool, DrawsTheHeroAtEveryThemeSizeAndAsAnSvgThatMatches) {
  auto dir = fresh_dir("icon_tool");
  ProgramResult drawn = run_command(icon_binary() + " org.vorlash.Vorlash " + dir.string());
  ASSERT_EQ(drawn.status, 0) << drawn.output;
  const engine::Rgba8 hero_body{60, 120, 220, 255}, skin{250, 214, 170, 255};
  engine::Image icon;
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
    SCOPED_TRACE(size);
    auto path = dir / (std::to_string(size) + "x" + std::to_string(size)) / "apps" / "org.vorlash.Vorlash.png";
    ASSERT_TRUE(engine::read_png(path.string(), icon)) << path;
    ASSERT_EQ(icon.width, size);
    ASSERT_EQ(icon.height, size);
    for (auto [x, y] : {std::pair{0, 0}, {size - 1, 0}, {0, size - 1}, {size - 1, size - 1}})
      EXPECT_EQ(icon.pixel(x, y).a, 0) << "corner " << x << "," << y;
    double covered = share(icon, [](engine::Rgba8 p) { return p.a >= 128; });
    EXPECT_GT(covered, 0.8) << "a badge filling most of the square";
    EXPECT_LT(covered, 0.97) << "rounded corners";
    // The hero's blue and skin show at every size, shrunk pixels blending at the smallest.
    int tolerance = size < 32 ? 48 : 8;
    EXPECT_GT(share(icon, [&](engine::Rgba8 p) { return near(p, hero_body, tolerance); }), 0.02);
    EXPECT_GT(share(icon, [&](engine::Rgba8 p) { return near(p, skin, tolerance); }), 0.005);
  }

  ASSERT_EQ(run_command("command -v rsvg-convert").status, 0) << "rsvg-convert is missing: install librsvg2-bin";
  auto svg = dir / "scalable" / "apps" / "org.vorlash.Vorlash.svg";
  auto drawn_svg = dir / "svg_128.png";
  ProgramResult rasterised =
      run_command("rsvg-convert --width 128 --height 128 --output " + drawn_svg.string() + " " + svg.string());
  ASSERT_EQ(rasterised.status, 0) << rasterised.output;
  engine::Image from_svg;
  ASSERT_TRUE(engine::read_png(drawn_svg.string(), from_svg));
  ASSERT_TRUE(engine::read_png((dir / "128x128" / "apps" / "org.vorlash.Vorlash.png").string(), icon));
  ASSERT_EQ(from_svg.width, 128);
  size_t apart = 0;
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 128; ++x) {
      engine::Rgba8 a = icon.pixel(x, y), b = from_svg.pixel(x, y);
      apart += std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)}) > 64;
    }
  EXPECT_LT(apart, 128u * 128u / 50) << "the SVG and the PNG differ beyond their edges";

  for (const std::string& args : {std::string(), std::string("a/b ") + dir.string(), std::string("only-a-name")}) {
    SCOPED_TRACE(args);
    ProgramResult r = run_command(icon_binary() + " " + args);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.output.find("usage"), std::string::npos) << r.output;
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
