// PNG files written and read back through libpng on real files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/log.hpp"
#include "engine/render/png_io.hpp"
#include "tests/render/offscreen.hpp"

using namespace engine;

namespace {

class PngTest : public testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep the directories of tests running at the same time apart,
    // so one test's TearDown can't delete another's files.
    dir = std::filesystem::temp_directory_path() / ("vorlash_png_" + std::to_string(::getpid()) + "_" +
                                                    testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::string path(const char* name) const { return (dir / name).string(); }
  std::filesystem::path dir;
};

TEST_F(PngTest, RoundTripKeepsEveryPixelAndAlpha) {
  Image img;
  img.resize(37, 19);  // odd sizes catch row-stride mistakes
  // Each channel follows its own formula, so swapped channels or shifted rows would show. At the
  // far corner, x = 36 and y = 18 give 252, 234, 54 and 201, so no value wraps in its byte.
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x)
      img.set_pixel(x, y,
                    {static_cast<uint8_t>(x * 7), static_cast<uint8_t>(y * 13), static_cast<uint8_t>(x ^ y),
                     static_cast<uint8_t>(255 - x - y)});
  ASSERT_TRUE(write_png(img, path("a.png")));
  Image back;
  ASSERT_TRUE(read_png(path("a.png"), back));
  EXPECT_EQ(back.width, 37);
  EXPECT_EQ(back.height, 19);
  EXPECT_EQ(back.pixels, img.pixels);
}

TEST_F(PngTest, ScreenshotOfARenderedFrameReadsBack) {
  auto r = SdlRenderer::create_offscreen(64, 48);
  ASSERT_NE(r, nullptr);
  Image frame = render_test::draw_frame(*r, Color::rgb(0, 0, 80), [](Renderer& rr) {
    rr.fill_circle({32, 24}, 10, Color::rgb(255, 200, 0));
  });
  ASSERT_TRUE(write_png(frame, path("shot.png")));
  Image back;
  ASSERT_TRUE(read_png(path("shot.png"), back));
  EXPECT_EQ(back.pixels, frame.pixels);
  EXPECT_TRUE(render_test::color_near(back.pixel(32, 24), Color::rgb(255, 200, 0), 0));
  // Unlike color_near, this comparison includes alpha, so the background must come back fully
  // opaque.
  EXPECT_EQ(back.pixel(0, 0), (Rgba8{0, 0, 80, 255}));
}

TEST_F(PngTest, FailuresAreLoggedAndReported) {
  LogCapture log;
  Image img;
  img.resize(4, 4);
  EXPECT_FALSE(write_png(img, path("missing_dir/x.png")));
  Image broken = img;
  // The pixel data is now one element short of what the 4 by 4 size calls for.
  broken.pixels.pop_back();
  EXPECT_FALSE(write_png(broken, path("broken.png")));
  EXPECT_FALSE(write_png(Image{}, path("empty.png")));

  Image out;
  // Gives the image a size first, so the valid() check below shows that a failed read clears what
  // the image held.
  out.resize(2, 2);
  EXPECT_FALSE(read_png(path("nope.png"), out));
  EXPECT_FALSE(out.valid());
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before read_png opens it.
  std::ofstream(path("garbage.png")) << "not a png at all";
  EXPECT_FALSE(read_png(path("garbage.png"), out));
  // A real file cut in half: the header reads, the pixels do not.
  ASSERT_TRUE(write_png(img, path("whole.png")));
  auto size = std::filesystem::file_size(path("whole.png"));
  std::filesystem::resize_file(path("whole.png"), size / 2);
  EXPECT_FALSE(read_png(path("whole.png"), out));
  EXPECT_FALSE(out.valid());
  // Three failed writes and three failed reads, each expected to log at least one error.
  EXPECT_GE(Log::count(LogLevel::Error), 6u);
  EXPECT_TRUE(log.contains(LogLevel::Error, "PNG: ["));
}

}  // namespace
