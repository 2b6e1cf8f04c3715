// Text through SDL2_ttf with the embedded fonts (DejaVu Sans for reading, League Spartan for
// headings), drawn off screen.
#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "tests/render/offscreen.hpp"
#include "tests/support/allocation_counter.hpp"

using namespace engine;
using render_test::color_near;
using render_test::draw_frame;

namespace {

// Text is drawn on a black 400 by 200 surface, so whatever is not black afterwards is ink.
// Placement tests reduce a frame to the ink's bounding box with find_ink and compare it with what
// measure_text promised. The cache tests look at no pixels: they watch the rasterisation counter
// of the fixture's renderer, which starts afresh for each test. The rest check colours of
// marked-up runs and odd input.
const Color kBg = Color::black();

// Bounding box of the pixels that differ from the background; empty when none does.
struct Ink {
  // The minimums start huge and the maximums at -1, so the first ink pixel sets all four. Until
  // then the box is meaningless, so check empty() before using it.
  int min_x = 1 << 30, min_y = 1 << 30, max_x = -1, max_y = -1;
  int count = 0;
  bool empty() const { return count == 0; }
  // max_x is the last inked pixel, not one past it, hence the + 1: ink in columns 10 to 19 has its
  // centre at 15.
  float center_x() const { return (min_x + max_x + 1) * 0.5f; }
  float center_y() const { return (min_y + max_y + 1) * 0.5f; }
};

// Looks only at columns from min_x up to but not including max_x, both limited to the image, so
// the defaults scan its full width.
Ink find_ink(const Image& img, int min_x = 0, int max_x = 1 << 30) {
  Ink ink;
  for (int y = 0; y < img.height; ++y)
    for (int x = std::max(0, min_x); x < std::min(img.width, max_x); ++x) {
      Rgba8 p = img.pixel(x, y);
      // Works only on a near-black background. The threshold skips the faintest edge pixels: (10,
      // 10, 10) adds up to 30 and is ignored, (31, 0, 0) counts.
      if (p.r + p.g + p.b > 30) {
        ++ink.count;
        ink.min_x = std::min(ink.min_x, x);
        ink.max_x = std::max(ink.max_x, x);
        ink.min_y = std::min(ink.min_y, y);
        ink.max_y = std::max(ink.max_y, y);
      }
    }
  return ink;
}

class TextTest : public testing::Test {
 protected:
  void SetUp() override {
    renderer = SdlRenderer::create_offscreen(400, 200);
    ASSERT_NE(renderer, nullptr);
  }
  std::unique_ptr<SdlRenderer> renderer;
};

TEST_F(TextTest, DrawsInkInsideTheMeasuredBoxInTheRequestedColour) {
  const Vec2 pos{20, 30};
  Vec2 size = renderer->measure_text("Lvl. 12", 32);
  Image img = draw_frame(*renderer, kBg, [&](Renderer& r) { r.draw_text("Lvl. 12", pos, 32, Color::red()); });
  Ink ink = find_ink(img);
  ASSERT_FALSE(ink.empty());
  // One pixel of slack is allowed at the sides, but none above or below the box.
  EXPECT_GE(ink.min_x, pos.x - 1);
  EXPECT_LE(ink.max_x, pos.x + size.x + 1);
  EXPECT_GE(ink.min_y, pos.y);
  EXPECT_LE(ink.max_y, pos.y + size.y);
  // The ink fills most of the box, so the measure is not wildly generous either.
  EXPECT_GT(ink.max_x - ink.min_x, size.x * 0.8f);
  EXPECT_GT(ink.max_y - ink.min_y, 32 * 0.5f);
  // Smoothed edges over black are darker reds, so green and blue must stay 0 everywhere, while at
  // least one fully covered pixel must show the colour at full strength.
  bool saw_pure_red = false;
  for (int y = ink.min_y; y <= ink.max_y; ++y)
    for (int x = ink.min_x; x <= ink.max_x; ++x) {
      Rgba8 p = img.pixel(x, y);
      ASSERT_EQ(p.g, 0);
      ASSERT_EQ(p.b, 0);
      saw_pure_red |= p.r > 250;
    }
  EXPECT_TRUE(saw_pure_red);
}

TEST_F(TextTest, MeasuresAreConsistent) {
  Vec2 one = renderer->measure_text("Gold 150", 24);
  EXPECT_GT(one.x, 24 * 2);
  EXPECT_GE(one.y, 24);
  // Longer text is wider; a second line doubles the height and the widest line sets the width.
  EXPECT_GT(renderer->measure_text("Gold 150000", 24).x, one.x);
  Vec2 two = renderer->measure_text("Gold 150\nx", 24);
  // Exactly double, so no extra spacing is added between lines, and a block's height can be worked
  // out from its line count.
  EXPECT_FLOAT_EQ(two.y, one.y * 2);
  EXPECT_FLOAT_EQ(two.x, one.x);
  // Bold is wider; twice the size is about twice as wide.
  EXPECT_GT(renderer->measure_text("Gold 150", 24, true).x, one.x);
  // Glyph widths need not scale exactly with the size, so a tenth of the width is allowed.
  EXPECT_NEAR(renderer->measure_text("Gold 150", 48).x, one.x * 2, one.x * 0.1f);
  // Empty text has no width but the height of one line.
  Vec2 empty = renderer->measure_text("", 24);
  // The height of one line is kept even with no characters, so a layout built on the measure does
  // not collapse when a text becomes empty.
  EXPECT_EQ(empty.x, 0);
  EXPECT_FLOAT_EQ(empty.y, one.y);
  // Mark-up measures like its plain text.
  EXPECT_FLOAT_EQ(renderer->measure_rich_text("<color=red>Gold</color> 150", 24).x, one.x);
}

// Headings are set in a face of their own, narrower than the interface's bold, whose ink is where
// it was measured; a heading with letters that face lacks (a remote text in another script) is set
// in the bold face rather than in boxes, and mark-up inside a heading keeps the heading's face.
TEST_F(TextTest, HeadingsHaveTheirOwnFaceAndFallBackToBoldForLettersItLacks) {
  const float bold = renderer->measure_text("LEVEL UP", 48, TextFace::Bold).x;
  const float display = renderer->measure_text("LEVEL UP", 48, TextFace::Display).x;
  EXPECT_LT(display, bold * 0.95f) << "the display face is its own, not the bold one";
  const Vec2 pos{20, 30};
  Image img = draw_frame(*renderer, kBg, [&](Renderer& r) {
    r.draw_text("LEVEL UP", pos, 48, Color::white(), {}, {}, TextFace::Display);
  });
  Ink ink = find_ink(img);
  ASSERT_FALSE(ink.empty());
  EXPECT_NEAR(static_cast<float>(ink.max_x + 1 - ink.min_x), display, 48 * 0.15f);
  EXPECT_EQ(renderer->measure_text("Привет", 48, TextFace::Display).x,
            renderer->measure_text("Привет", 48, TextFace::Bold).x);
  EXPECT_EQ(renderer->measure_rich_text("<b>LEVEL</b> UP", 48, TextFace::Display).x, display);
}

TEST_F(TextTest, AlignmentPlacesTheBlockAroundTheAnchor) {
  const Vec2 anchor{200, 100};
  struct Case {
    TextAlign h, v;
    // With Left and Top the anchor is the block's top left corner, so its centre lies half a box
    // right and down: +0.5 each. Right and Bottom mirror that, and Center gives 0.
    float expected_dx, expected_dy;  // ink centre relative to anchor, in box sizes
  };
  // Must use the same text and size as the draws below, because the expected offsets are multiples
  // of this box.
  Vec2 size = renderer->measure_text("MMMM", 40);
  for (Case c : {Case{TextAlign::Center, TextAlign::Center, 0, 0}, Case{TextAlign::Left, TextAlign::Top, 0.5f, 0.5f},
                 Case{TextAlign::Right, TextAlign::Bottom, -0.5f, -0.5f}}) {
    Image img =
        draw_frame(*renderer, kBg, [&](Renderer& r) { r.draw_text("MMMM", anchor, 40, Color::white(), c.h, c.v); });
    Ink ink = find_ink(img);
    ASSERT_FALSE(ink.empty());
    EXPECT_NEAR(ink.center_x(), anchor.x + c.expected_dx * size.x, 4);
    // Glyph ink sits a little above the line box's middle (descender space below).
    EXPECT_NEAR(ink.center_y(), anchor.y + c.expected_dy * size.y, size.y * 0.2f);
  }
}

TEST_F(TextTest, SteadyFramesDoNotRasteriseAgainNorAllocate) {
  // Drawn as the window draws, without reading the picture back.
  auto frame = [&] {
    Renderer& r = *renderer;
    r.begin_frame(kBg);
    r.draw_text("Lvl. 3", {10, 10}, 30, Color::white());
    r.draw_text("Lvl. 3", {10, 60}, 30, Color::rgb(255, 0, 0));     // same line, other colour
    r.draw_text("Lvl. 3", {12, 62}, 30, Color::rgb(255, 80, 0));    // and a third
    r.draw_text("Lvl. 3", {14, 64}, 30, Color::rgb(0, 0, 0, 200));  // its shadow, see-through
    r.draw_rich_text("<color=#AAF572>+2</color> lives", {10, 110}, 30, Color::white());
    r.end_frame();
  };
  frame();
  uint64_t after_first = renderer->text_cache().rasterisations();
  // "Lvl. 3" once plain, once coloured (both colours), once see-through; "+2"; " lives".
  EXPECT_EQ(after_first, 5u);
  frame();
  // A label drawn plain, coloured and see-through in turn every frame keeps a texture for each
  // way, so the software rasteriser never rebuilds one's blitter (which allocates).
  long before = test_support::allocation_count();
  for (int i = 0; i < 5; ++i) frame();
  EXPECT_EQ(test_support::allocation_count() - before, 0);
  EXPECT_EQ(renderer->text_cache().rasterisations(), after_first);
}

TEST_F(TextTest, CacheEvictsLeastRecentlyUsedLines) {
  renderer->begin_frame(kBg);
  // Every number is a different text, so the last ten each push out an older line and the cache
  // stays at its capacity.
  for (size_t i = 0; i < TextCache::kCapacity + 10; ++i)
    renderer->draw_text(std::to_string(i), {10, 10}, 20, Color::white());
  renderer->end_frame();
  EXPECT_EQ(renderer->text_cache().size(), TextCache::kCapacity);
  uint64_t before = renderer->text_cache().rasterisations();
  // The last text drawn in the loop. This draw and the next come after end_frame, as only the
  // counter is read.
  renderer->draw_text(std::to_string(TextCache::kCapacity + 9), {10, 10}, 20,
                      Color::white());  // recent: cached
  EXPECT_EQ(renderer->text_cache().rasterisations(), before);
  // The first text drawn and not used since, so it was among the ten pushed out and costs one new
  // rasterisation.
  renderer->draw_text("0", {10, 10}, 20, Color::white());  // evicted long ago
  EXPECT_EQ(renderer->text_cache().rasterisations(), before + 1);
}

TEST_F(TextTest, RichTextDrawsRunsLeftToRightInTheirColours) {
  Image img = draw_frame(*renderer, kBg, [](Renderer& r) {
    // Both runs name their own colour, so the red passed as the base colour should colour nothing.
    r.draw_rich_text("<color=white>5</color><color=#00FF00>+2</color>", {20, 20}, 40, Color::red());
  });
  Ink all = find_ink(img);
  ASSERT_FALSE(all.empty());
  int white_max_x = -1, green_min_x = 1 << 30;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      Rgba8 p = img.pixel(x, y);
      // The strict thresholds take only nearly solid pixels, leaving out smoothed edges whose
      // colour is neither clearly white nor clearly green.
      if (p.r > 200 && p.g > 200 && p.b > 200) white_max_x = std::max(white_max_x, x);
      if (p.g > 200 && p.r < 30 && p.b < 30) green_min_x = std::min(green_min_x, x);
      ASSERT_FALSE(p.r > 100 && p.g < 30) << "the label's own red shows nowhere";
    }
  // Without white pixels white_max_x would still be -1 and the comparison below would hold for
  // nothing.
  ASSERT_GE(white_max_x, 0);
  EXPECT_LT(white_max_x, green_min_x);
}

TEST_F(TextTest, OddTextsDrawWithoutTrouble) {
  LogCapture log;
  // The explicit length keeps all three characters; built from the literal alone, the string would
  // end at the "a".
  std::string with_nul("a\0b", 3);
  Image img = draw_frame(*renderer, kBg, [&](Renderer& r) {
    r.draw_text("", {10, 10}, 20, Color::white());
    r.draw_text("\n\n", {10, 10}, 20, Color::white());
    // The first two bytes never occur in UTF-8, and the last starts a two-byte character that the
    // end of the text cuts off.
    r.draw_text("\xff\xfe broken utf-8 \xc3", {10, 40}, 20, Color::white());
    r.draw_text(with_nul, {10, 70}, 20, Color::white());
    r.draw_text("YOU'RE DOING GREAT! \xe2\x9c\x85", {10, 100}, 20, Color::white());
    r.draw_text("huge", {10, 10}, 100000, Color::white());
    // Combines a malformed colour value, a closing tag with no opening one and a tag that never
    // ends.
    r.draw_rich_text("<color=#12>x</b></color><color=red", {10, 130}, 20, Color::white());
  });
  EXPECT_FALSE(find_ink(img).empty());
  EXPECT_EQ(log.count_of("RENDER: cannot"), 0u);
}

}  // namespace

// A row of buttons with their captions: the captions wait while the next buttons keep clear of
// them, so the row is one geometry call, yet what is drawn later over a caption still covers it,
// and a caption drawn before a clip is not cut by it.
TEST_F(TextTest, CaptionsWaitBesideLaterShapesButNeverUnderThem) {
  const Color button = Color::rgb(40, 60, 200), cover = Color::rgb(220, 30, 30);
  auto caption_ink = [](const Image& img, int left) {
    int white = 0;
    for (int y = 20; y < 60; ++y)
      for (int x = left; x < left + 80; ++x) {
        const Rgba8 p = img.pixel(x, y);
        white += p.r > 200 && p.g > 200 && p.b > 200;
      }
    return white;
  };
  renderer->set_counting(true);
  renderer->reset_stats();
  Image img = draw_frame(*renderer, kBg, [&](Renderer& r) {
    for (int i = 0; i < 4; ++i) {
      const float left = 10 + 95.f * static_cast<float>(i);
      r.fill_rect({{left, 20}, {left + 80, 60}}, button, 6);
      r.draw_text("Ab", {left + 40, 40}, 24, i == 3 ? Color::rgb(255, 255, 0) : Color::rgb(255, 255, 254));
    }
    r.fill_rect({{10, 20}, {90, 60}}, cover);  // over the first caption
    r.push_clip({{300, 100}, {400, 200}});     // away from every caption
    r.fill_rect({{300, 100}, {400, 200}}, button);
    r.pop_clip();
  });
  // The four buttons, then the cover once the captions are out, then the clipped square.
  EXPECT_EQ(renderer->stats().geometry_calls, 3u);
  EXPECT_EQ(caption_ink(img, 10), 0);
  EXPECT_TRUE(color_near(img.pixel(50, 40), cover));
  // Captions 1 and 2 share a texture with 3, which waits beside them in another colour.
  for (int i = 1; i < 3; ++i) EXPECT_GT(caption_ink(img, 10 + 95 * i), 20) << "caption " << i << " is not white";
  int yellow = 0;
  for (int y = 20; y < 60; ++y)
    for (int x = 295; x < 375; ++x)
      yellow += img.pixel(x, y).r > 200 && img.pixel(x, y).g > 200 && img.pixel(x, y).b < 80;
  EXPECT_GT(yellow, 20);
  EXPECT_TRUE(color_near(img.pixel(350, 150), button));
}
