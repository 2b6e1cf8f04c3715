// Shapes drawn off screen through the real SDL software renderer, checked pixel by pixel.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "tests/render/offscreen.hpp"

using namespace engine;
using render_test::color_near;
using render_test::draw_frame;

namespace {

// Each test draws through a small lambda into a 200 by 150 off-screen frame cleared to kBg, then
// reads single pixels back from the returned Image. Most shapes sit in one table of draw callbacks
// and expected pixels, while clipping, bad input, blending and gradients have their own tests. The
// renderer belongs to the fixture, so a test that draws several frames reuses it and a clip left
// on its stack could reach the next one.
const Color kBg = Color::rgb(10, 20, 30);
const Color kRed = Color::red();
const Color kGreen = Color::rgb(0, 255, 0);

// x and y are pixel indices and a pixel's centre lies half a unit further on, so pixel 51 samples
// the point 51.5. Work out new probes from the centre, not the index.
struct Probe {
  int x, y;
  Color expected;
};

// The background probes matter as much as the red ones: they fail a shape that is too large, where
// the red ones fail one that is too small or misplaced.
struct ShapeCase {
  std::string name;
  std::function<void(Renderer&)> draw;
  std::vector<Probe> probes;
};

class ShapesTest : public testing::Test {
 protected:
  // A fatal failure here makes GoogleTest skip the test body, so the tests use the renderer
  // without checking it for null.
  void SetUp() override {
    renderer = SdlRenderer::create_offscreen(200, 150);
    ASSERT_NE(renderer, nullptr);
  }
  std::unique_ptr<SdlRenderer> renderer;
};

// The tolerance is 0 because clearing involves no blending or edge rounding. The sizes are
// asserted first, since reading pixel (199, 149) relies on them.
TEST_F(ShapesTest, OffscreenFrameHasTheRequestedSizeAndClearColour) {
  EXPECT_EQ(renderer->output_size(), Vec2(200, 150));
  Image img = draw_frame(*renderer, kBg, [](Renderer&) {});
  ASSERT_EQ(img.width, 200);
  ASSERT_EQ(img.height, 150);
  EXPECT_TRUE(color_near(img.pixel(0, 0), kBg, 0));
  EXPECT_TRUE(color_near(img.pixel(199, 149), kBg, 0));
}

TEST_F(ShapesTest, ShapesCoverTheirAreaAndNothingElse) {
  // The long side runs along x + y = 120, so (30, 30) is inside and (80, 80) outside, though both
  // lie in the bounding box.
  const Vec2 tri[3] = {{20, 20}, {100, 20}, {20, 100}};
  // The path goes right, then turns down at (100, 75). At width 8 neither straight piece reaches
  // pixel (102, 73), so it is red only if the join is filled out to its tip.
  const Vec2 zigzag[3] = {{20, 75}, {100, 75}, {100, 130}};
  // Probes keep 1.5 px from edges: the software rasteriser strays by up to 0.8 px.
  const std::vector<ShapeCase> cases = {
      {"rect",
       [](Renderer& r) {
         r.fill_rect({{50, 40}, {150, 110}}, kRed);
       },
       {{51, 41, kRed}, {148, 108, kRed}, {100, 75, kRed}, {48, 75, kBg}, {152, 75, kBg}, {100, 112, kBg}}},
      // A 45° turn moves the corners onto the axes: the old corner is empty, the diagonal tip is
      // past the old edge.
      {"rotated rect",
       [](Renderer& r) {
         // The square has sides of 60, so its half diagonal is about 42.4 and the top tip lands
         // near y = 32.6. Pixel (100, 35) is therefore inside, and (100, 118) is just below the
         // bottom tip at 117.4.
         r.fill_rect({{70, 45}, {130, 105}}, kRed, 0, 45);
       },
       {{100, 75, kRed}, {72, 47, kBg}, {100, 35, kRed}, {137, 75, kRed}, {100, 118, kBg}}},
      {"rounded rect",
       [](Renderer& r) {
         // The corner arc is centred on (70, 60). Pixel (52, 42) is 17.5 away on both axes, about
         // 24.7 in all, which is beyond the radius of 20.
         r.fill_rect({{50, 40}, {150, 110}}, kRed, 20);
       },
       {{52, 42, kBg}, {148, 108, kBg}, {70, 42, kRed}, {52, 60, kRed}, {100, 75, kRed}}},
      {"outlined rect",
       [](Renderer& r) {
         // The stroke lies inside the rectangle: one centred on the edge would cover x 47 to 53
         // and turn pixel 47 red.
         r.outline_rect({{50, 40}, {150, 110}}, kRed, 6);
       },
       {{52, 75, kRed},
        {147, 75, kRed},
        {100, 42, kRed},
        {100, 108, kRed},
        {100, 75, kBg},
        {60, 75, kBg},
        {47, 75, kBg}}},
      {"circle",
       [](Renderer& r) {
         // The diagonal probes tell a circle from a square: (126, 101) is about 37.5 from the
         // centre and red, (130, 105) about 43.1 and empty.
         r.fill_circle({100, 75}, 40, kRed);
       },
       {{100, 75, kRed}, {137, 75, kRed}, {100, 38, kRed}, {143, 75, kBg}, {130, 105, kBg}, {126, 101, kRed}}},
      {"outlined circle",
       [](Renderer& r) {
         r.outline_circle({100, 75}, 40, kRed, 5);
       },
       {{138, 75, kRed}, {62, 75, kRed}, {100, 75, kBg}, {130, 75, kBg}, {143, 75, kBg}}},
      {"ellipse",
       [](Renderer& r) {
         r.fill_ellipse({100, 75}, {60, 20}, kRed);
       },
       {{155, 75, kRed}, {45, 75, kRed}, {100, 58, kRed}, {100, 50, kBg}, {163, 75, kBg}}},
      {"rotated ellipse",
       [](Renderer& r) {
         // After a quarter turn the long radius is vertical, so (100, 20), 54.5 above the centre,
         // is red and (125, 75), 25.5 to the side, is past the short radius of 20.
         r.fill_ellipse({100, 75}, {60, 20}, kRed, 90);
       },
       {{100, 20, kRed}, {100, 130, kRed}, {155, 75, kBg}, {125, 75, kBg}}},
      {"triangle",
       [tri](Renderer& r) { r.fill_polygon(tri, kRed); },
       {{30, 30, kRed}, {90, 23, kRed}, {23, 90, kRed}, {80, 80, kBg}, {110, 30, kBg}}},
      {"thick line",
       [](Renderer& r) {
         // Ends are flat: a square or round cap of half the width would reach back to x = 15 and
         // colour pixel (15, 75).
         r.draw_line({20, 75}, {180, 75}, kRed, 10);
       },
       {{100, 71, kRed}, {100, 79, kRed}, {25, 75, kRed}, {100, 67, kBg}, {100, 83, kBg}, {15, 75, kBg}}},
      {"polyline with mitred corner",
       [zigzag](Renderer& r) { r.draw_polyline(zigzag, kRed, 8); },
       {{60, 75, kRed}, {100, 100, kRed}, {102, 73, kRed}, {60, 85, kBg}, {90, 100, kBg}}},
      {"closed polyline outlines a square",
       [](Renderer& r) {
         const Vec2 square[4] = {{50, 30}, {150, 30}, {150, 120}, {50, 120}};
         // The last argument joins the fourth point to the first. Without it the left side is
         // missing and pixel (50, 75) stays background.
         r.draw_polyline(square, kRed, 6, true);
       },
       {{50, 30, kRed},
        {100, 31, kRed},
        {150, 120, kRed},
        {50, 75, kRed},
        {100, 75, kBg},
        {44, 24, kBg},
        {57, 75, kBg}}},
      {"capsule",
       [](Renderer& r) {
         // The radius extends past both end points, giving x 40 to 160. Pixel (44, 59) is about
         // 21.9 from the left end point, so it is empty only when that end is round.
         r.fill_capsule({60, 75}, {140, 75}, 20, kRed);
       },
       {{100, 75, kRed},
        {42, 75, kRed},
        {158, 75, kRed},
        {100, 57, kRed},
        {100, 50, kBg},
        {44, 59, kBg},
        {163, 75, kBg}}},
      {"later calls draw over earlier ones",
       [](Renderer& r) {
         r.fill_rect({{0, 0}, {200, 150}}, kRed);
         r.fill_rect({{0, 0}, {100, 150}}, kGreen);
       },
       {{50, 75, kGreen}, {150, 75, kRed}}},
      {"alpha blends over the background",
       [](Renderer& r) {
         r.fill_rect({{0, 0}, {200, 150}}, Color::black());
         r.fill_rect({{0, 0}, {100, 150}}, Color::white().with_alpha(0.5f));
       },
       {{50, 75, Color::rgb(128, 128, 128)}, {150, 75, Color::black()}}},
      {"transparent draws nothing",
       [](Renderer& r) {
         r.fill_rect({{0, 0}, {200, 150}}, kRed.with_alpha(0));
       },
       {{100, 75, kBg}}},
  };
  for (const ShapeCase& c : cases) {
    // Names the case in any failure below. Probes use EXPECT, so one run reports every wrong pixel
    // and goes on to the remaining cases.
    SCOPED_TRACE(c.name);
    Image img = draw_frame(*renderer, kBg, c.draw);
    for (const Probe& p : c.probes)
      EXPECT_TRUE(color_near(img.pixel(p.x, p.y), p.expected, 4)) << "at (" << p.x << ", " << p.y << ")";
  }
}

TEST_F(ShapesTest, VerticalGradientRunsFromTopToBottomColour) {
  Image img = draw_frame(*renderer, kBg, [](Renderer& r) {
    r.fill_vertical_gradient({{0, 0}, {200, 150}}, Color::rgb(0, 0, 255), Color::rgb(255, 255, 255));
  });
  EXPECT_TRUE(color_near(img.pixel(100, 0), Color::rgb(0, 0, 255), 4));
  EXPECT_TRUE(color_near(img.pixel(100, 149), Color::rgb(255, 255, 255), 4));
  // Row 75 is sampled at 75.5 of 150, about half way, so red and green are near 128 while blue is
  // 255 throughout.
  EXPECT_TRUE(color_near(img.pixel(100, 75), Color::rgb(128, 128, 255), 6));
  // Rows change monotonically: no band comes out of order.
  for (int y = 1; y < 150; ++y) EXPECT_GE(img.pixel(20, y).r, img.pixel(20, y - 1).r) << y;
}

TEST_F(ShapesTest, ClipsNestByIntersectionAndPopRestores) {
  Image img = draw_frame(*renderer, kBg, [](Renderer& r) {
    r.push_clip({{0, 0}, {100, 150}});
    // The new clip is intersected with the one below it, leaving x 50 to 100 and y 0 to 75; it
    // does not replace it.
    r.push_clip({{50, 0}, {200, 75}});
    r.fill_rect({{0, 0}, {200, 150}}, kRed);  // only x 50..100, y 0..75
    r.pop_clip();
    r.fill_rect({{0, 140}, {200, 150}}, kGreen);  // only x 0..100
    r.pop_clip();
    r.fill_rect({{190, 0}, {200, 10}}, kGreen);  // unclipped again
  });
  EXPECT_TRUE(color_near(img.pixel(75, 40), kRed));
  EXPECT_TRUE(color_near(img.pixel(40, 40), kBg));
  EXPECT_TRUE(color_near(img.pixel(75, 100), kBg));
  EXPECT_TRUE(color_near(img.pixel(120, 40), kBg));
  // This pixel and the next sit in the same green band on either side of x = 100, which shows that
  // the pop brought back the outer clip and not the full surface.
  EXPECT_TRUE(color_near(img.pixel(50, 145), kGreen));
  EXPECT_TRUE(color_near(img.pixel(150, 145), kBg));
  EXPECT_TRUE(color_near(img.pixel(195, 5), kGreen));
}

TEST_F(ShapesTest, DisjointClipsDrawNothingAndUnbalancedPopsAreHarmless) {
  LogCapture log;
  Image img = draw_frame(*renderer, kBg, [](Renderer& r) {
    r.push_clip({{0, 0}, {50, 50}});
    // The two clips share no area. The empty intersection has to block all drawing and must not be
    // taken for "no clip".
    r.push_clip({{100, 100}, {150, 150}});
    r.fill_rect({{0, 0}, {200, 150}}, kRed);
    r.pop_clip();
    r.pop_clip();
    r.pop_clip();  // one too many
    r.fill_rect({{190, 140}, {200, 150}}, kGreen);
  });
  EXPECT_TRUE(color_near(img.pixel(25, 25), kBg));
  EXPECT_TRUE(color_near(img.pixel(125, 125), kBg));
  EXPECT_TRUE(color_near(img.pixel(195, 145), kGreen));
  EXPECT_TRUE(log.contains(LogLevel::Warning, "pop_clip without a matching push_clip"));
  // Deeper than the stack holds: the extra pushes are ignored and their pops balance them.
  img = draw_frame(*renderer, kBg, [](Renderer& r) {
    for (size_t i = 0; i < SdlRenderer::kMaxClipDepth + 5; ++i) r.push_clip({{0, 0}, {100, 150}});
    for (size_t i = 0; i < SdlRenderer::kMaxClipDepth + 5; ++i) r.pop_clip();
    r.fill_rect({{0, 0}, {200, 150}}, kRed);
  });
  // x = 150 is outside the pushed clips, so one push left without its pop would keep this pixel at
  // the background colour.
  EXPECT_TRUE(color_near(img.pixel(150, 75), kRed));
}

TEST_F(ShapesTest, BadNumbersAndDegenerateShapesAreSkippedSafely) {
  LogCapture log;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const Vec2 one_point[1] = {{10, 10}};
  const Vec2 same_points[3] = {{10, 10}, {10, 10}, {10, 10}};
  // The first five calls carry a NaN or infinity in a position, radius, colour, thickness or text
  // position. The next seven are finite but have no area, too few distinct points or no usable
  // text size.
  Image img = draw_frame(*renderer, kBg, [&](Renderer& r) {
    r.fill_rect({{nan, 0}, {100, 100}}, kRed);
    r.fill_circle({50, 50}, inf, kRed);
    r.fill_rect({{0, 0}, {100, 100}}, Color{nan, 0, 0, 1});
    r.draw_line({0, 0}, {100, 100}, kRed, nan);
    r.draw_text("x", {nan, 0}, 20, kRed);
    r.fill_polygon(one_point, kRed);
    r.draw_polyline(same_points, kRed, 4);
    r.fill_capsule({50, 50}, {50, 50}, 0, kRed);
    r.outline_rect({{10, 10}, {10, 10}}, kRed, 3);
    r.fill_ellipse({50, 50}, {0, 0}, kRed);
    r.draw_text("x", {50, 50}, 0, kRed);
    r.draw_text("x", {50, 50}, -5, kRed);
    // Far outside the surface: must neither crash nor spill onto it.
    r.fill_rect({{1e9f, 1e9f}, {2e9f, 2e9f}}, kRed);
    r.fill_polygon(std::vector<Vec2>{{-1e9f, -1e9f}, {-1e9f + 10, -1e9f}, {-1e9f, -1e9f + 10}}, kRed);
  });
  for (int y = 0; y < img.height; y += 7)
    for (int x = 0; x < img.width; x += 7) ASSERT_TRUE(color_near(img.pixel(x, y), kBg)) << x << "," << y;
  // Five calls had non-finite numbers, yet one message is expected, so repeated bad input does not
  // flood the log.
  EXPECT_EQ(log.count_of("non-finite numbers"), 1u);
}

// A circle is a fan of triangles and a rectangle two, split along its diagonal (through pixel
// centres here): a translucent shape blends each pixel once, seams included.
TEST_F(ShapesTest, TranslucentShapesBlendEveryPixelOnce) {
  Image img = draw_frame(*renderer, Color::black(), [](Renderer& r) {
    r.fill_circle({100, 75}, 60, Color::white().with_alpha(0.5f));
    // The sides are both 150 long, which puts the diagonal at 45 degrees through pixel centres. A
    // pixel counted by both triangles would blend red twice and drop green from 64 to about 32.
    r.fill_rect({{25, 0}, {175, 150}}, Color::red().with_alpha(0.5f));
  });
  size_t inside = 0;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      const float dx = x + 0.5f - 100, dy = y + 0.5f - 75;
      // Stops 2 px short of the radius of 60, so partly covered or rounded edge pixels are not
      // compared.
      if (dx * dx + dy * dy > 58.f * 58.f) continue;
      ++inside;
      // White at half over black, then red at half over that.
      ASSERT_TRUE(color_near(img.pixel(x, y), Color::rgb(192, 64, 64), 2)) << x << "," << y;
    }
  // A disc of radius 58 has about 10568 pixels; the count proves that the loop compared nearly all
  // of them.
  EXPECT_GT(inside, 10000u);
}

// The rectangle's corners are all far off the surface, so it must be cut to the surface and not
// dropped for lying out of range.
TEST_F(ShapesTest, HugeShapeCoveringTheScreenStillFillsIt) {
  Image img = draw_frame(*renderer, kBg, [](Renderer& r) { r.fill_rect({{-1e6f, -1e6f}, {1e6f, 1e6f}}, kRed); });
  EXPECT_TRUE(color_near(img.pixel(0, 0), kRed));
  EXPECT_TRUE(color_near(img.pixel(199, 149), kRed));
}

// Bad sizes and a null window are reported by a null return, which callers have to check. The
// fixture is not used because no renderer should come into being.
TEST(SdlRendererTest, RejectsBadOffscreenSizes) {
  LogCapture log;
  EXPECT_EQ(SdlRenderer::create_offscreen(0, 100), nullptr);
  EXPECT_EQ(SdlRenderer::create_offscreen(100, -1), nullptr);
  EXPECT_EQ(SdlRenderer::create_for_window(nullptr), nullptr);
  EXPECT_TRUE(log.contains(LogLevel::Error, "invalid off-screen size"));
}

}  // namespace
