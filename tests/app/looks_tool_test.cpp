// The looks picture tool, run as built: every kind drawn into one picture, and bad arguments refused.
#include <gtest/gtest.h>

#include <cstdio>

#include "engine/render/png_io.hpp"
#include "tests/app/run_program.hpp"

namespace {

std::string looks_binary() { return std::string(VORLASH_BINARY_DIR) + "/tools/vorlash_looks"; }

TEST(LooksTool, DrawsEveryKindIntoOnePictureAndRefusesBadArguments) {
  auto dir = fresh_dir("looks_tool");
  std::string out = (dir / "looks.png").string();
  ProgramResult drawn = run_command(looks_binary() + " " + out + " --time 0.5");
  ASSERT_EQ(drawn.status, 0) << drawn.output;
  EXPECT_NE(drawn.output.find("drew "), std::string::npos) << drawn.output;
  engine::Image image;
  ASSERT_TRUE(engine::read_png(out, image));
  // Much of the picture is the looks, not the backdrop.
  engine::Rgba8 backdrop = image.pixel(0, image.height - 1);
  int painted = 0;
  for (int y = 0; y < image.height; y += 2)
    for (int x = 0; x < image.width; x += 2) {
      engine::Rgba8 p = image.pixel(x, y);
      painted += p.r != backdrop.r || p.g != backdrop.g || p.b != backdrop.b;
    }
  EXPECT_GT(painted, image.width * image.height / 4 / 50);
  // Each name keeps inside its own cell: where two cells meet, the bands of the names show nothing
  // but the backdrop.
  int cell_w = 0, cell_h = 0, columns = 0, band = 0;
  size_t at = drawn.output.find(" in cells of ");
  ASSERT_NE(at, std::string::npos) << drawn.output;
  ASSERT_EQ(std::sscanf(drawn.output.c_str() + at, " in cells of %dx%d pixels, %d to a row, each name in the bottom %d",
                        &cell_w, &cell_h, &columns, &band),
            4)
      << drawn.output;
  int crossings = 0;
  for (int row_top = 0; row_top + cell_h <= image.height; row_top += cell_h)
    for (int border = cell_w; border < columns * cell_w; border += cell_w)
      for (int y = row_top + cell_h - band; y < row_top + cell_h; ++y)
        for (int x = border - 2; x < border + 2; ++x) {
          engine::Rgba8 p = image.pixel(x, y);
          crossings += p.r != backdrop.r || p.g != backdrop.g || p.b != backdrop.b;
        }
  EXPECT_EQ(crossings, 0) << "pixels of a name over the border of its cell";
  struct Case {
    std::string args;
    const char* says;
  };
  const Case bad[] = {{"", "usage"}, {out + " --time soon", "--time wants a number"}, {out + " --frames 3", "usage"}};
  for (const Case& c : bad) {
    SCOPED_TRACE(c.args);
    ProgramResult r = run_command(looks_binary() + " " + c.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
