// Labels keep to their rects with the real font: a text too wide is wrapped at spaces or shrunk,
// never below its floor, and a label drawn off screen puts no ink outside its rect.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/render/sdl_renderer.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/text_fit.hpp"
#include "tests/render/offscreen.hpp"
#include "tests/ui/ui_fixture.hpp"

using namespace engine;
using namespace engine::ui;

namespace {

// Checks text fitting at two levels. The table test hands strings and boxes straight to fit_text
// and compares the line count, size and fit flag with what each row expects, then measures the
// laid-out string again to confirm the reported size. The label test draws a real Text through the
// canvases on a black frame and scans the captured pixels, so it covers what reaches the screen
// and not just the numbers.
int lines_of(const std::string& s) { return 1 + static_cast<int>(std::count(s.begin(), s.end(), '\n')); }

TEST(TextFit, TooWideTextIsWrappedOrShrunkDownToItsFloor) {
  auto renderer = SdlRenderer::create_offscreen(64, 64);
  ASSERT_NE(renderer, nullptr);
  struct Case {
    const char* what;
    const char* text;
    Vec2 box;
    bool wrap;
    bool rich;
    int lines;       // of the layout
    // Separate from `fits`: MUSIC in a 120-wide box is expected to fit, but only at a reduced
    // size.
    bool full_size;  // laid out at the wanted size
    bool fits;
  } cases[] = {
      {"fits as it is", "REAR SHOT", {400, 120}, true, false, 1, true, true},
      {"two words on two lines at full size", "DIAGONAL SHOT", {300, 120}, true, false, 2, true, true},
      {"one line smaller where two lines have no room", "DIAGONAL SHOT", {300, 60}, true, false, 1, false, true},
      {"a word alone shrinks", "MUSIC", {120, 120}, true, false, 1, false, true},
      {"no wrapping: shrunk on one line", "PIERCING SHOTS", {330, 120}, false, false, 1, false, true},
      {"breaks already there stay", "FREE REVIVE\n(watch an ad)", {440, 150}, true, false, 2, true, true},
      {"too long for the floor: said so, at the floor",
       "UNBREAKABLESHOOTERXYZ",
       {100, 60},
       true,
       false,
       1,
       false,
       false},
      {"mark-up tags take no room and are never broken",
       "<color=#ff8800>GUIDED</color> MISSILES",
       {300, 120},
       true,
       true,
       2,
       true,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string out;
    FitRequest q{.text = c.text,
                 .box = c.box,
                 .pixel_size = 46,
                 .min_pixel_size = 46 * 0.6f,
                 .face = engine::TextFace::Bold,
                 .rich = c.rich,
                 .wrap = c.wrap};
    FittedText f = fit_text(*renderer, q, out);
    EXPECT_EQ(f.fits, c.fits);
    // Line breaks are written into `out` itself, so counting them gives the layout: one '\n' makes
    // two lines.
    EXPECT_EQ(lines_of(out), c.lines) << out;
    // Exact comparison works because 46 has an exact float value; any shrinking at all makes it
    // false.
    EXPECT_EQ(f.pixel_size == 46, c.full_size) << f.pixel_size;
    EXPECT_GE(f.pixel_size, 46 * 0.6f) << "never below the floor";
    // Measured with the same bold face and final size as the fit, since the widths are compared
    // exactly below.
    Vec2 measured =
        c.rich ? renderer->measure_rich_text(out, f.pixel_size, true) : renderer->measure_text(out, f.pixel_size, true);
    EXPECT_EQ(measured.x, f.size.x) << "the size is the layout's own";
    if (c.fits) {
      // Half a pixel of slack absorbs fractional text measurements.
      EXPECT_LE(f.size.x, c.box.x + 0.5f);
      EXPECT_LE(f.size.y, c.box.y + 0.5f);
    }
    if (c.rich) {
      // The opening tag must survive in one piece; a break put inside it would make this search
      // fail.
      EXPECT_NE(out.find("<color=#ff8800>"), std::string::npos) << out;
    }
  }
}

class LabelFitTest : public UiTest {};

// The ink of everything drawn that is not the background.
Rect ink_of(const engine::Image& img) {
  // Starts inverted so the first bright pixel sets all four edges; a picture without ink returns
  // it unchanged, with min above max.
  Rect r{{1e9f, 1e9f}, {-1e9f, -1e9f}};
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      Rgba8 p = img.pixel(x, y);
      // Channel sums below 60 count as background, which drops black and the faintest edge
      // smoothing.
      if (p.r + p.g + p.b < 60) continue;
      r.min = {std::min(r.min.x, float(x)), std::min(r.min.y, float(y))};
      // The far edges are exclusive: a lone pixel at x = 10 gives min 10 and max 11, so ink may
      // end exactly on the rect's edge.
      r.max = {std::max(r.max.x, float(x + 1)), std::max(r.max.y, float(y + 1))};
    }
  return r;
}

TEST_F(LabelFitTest, ALabelDrawsInsideItsRectAndAtItsOwnSizeOnceItFitsAgain) {
  auto renderer = SdlRenderer::create_offscreen(1920, 1080);
  ASSERT_NE(renderer, nullptr);
  RectTransform* rt = box("name", {960, 540}, {300, 120});
  auto* label = rt->object().add_component<Text>();
  label->font_size = 46;
  label->bold = true;
  auto draw = [&] {
    return render_test::draw_frame(*renderer, Color::black(), [](Renderer& r) { Canvas::draw_all(r); });
  };
  const Rect rect = rt->screen_rect();
  for (const char* text : {"DIAGONAL SHOT", "PIERCING SHOTS", "UNBREAKABLE SHOOTER", "MUSIC"}) {
    SCOPED_TRACE(text);
    label->set_text(text);
    Rect ink = ink_of(draw());
    EXPECT_GE(ink.min.x, rect.min.x);
    EXPECT_LE(ink.max.x, rect.max.x);
    EXPECT_GE(ink.min.y, rect.min.y);
    EXPECT_LE(ink.max.y, rect.max.y);
    EXPECT_TRUE(label->layout(*renderer, draw_area_of(rt->object())).fits);
  }
  // The same label is reused after the longer texts, so a size or break kept from an earlier
  // layout would show up here.
  label->set_text("SHOT");
  Rect ink = ink_of(draw());
  EXPECT_EQ(label->layout(*renderer, draw_area_of(rt->object())).pixel_size, 46) << "laid out again, whole";
  EXPECT_GT(ink.size().y, 30) << "capitals of a 46-pixel font";
}

}  // namespace
