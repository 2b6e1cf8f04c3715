// Procedural sprites by name, and the counting null renderer they are often drawn into.
#include "engine/render/sprite_library.hpp"

#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "engine/render/null_renderer.hpp"
#include "tests/render/offscreen.hpp"

using namespace engine;
using render_test::color_near;

namespace {

// Sprites are callbacks looked up by name, and these tests follow a draw from the library's call
// to what reaches the renderer. Where only the calls matter, a NullRenderer counts them; the look
// of the placeholder for unknown names is read from real off-screen pixels. The last test checks
// the counting renderer itself, since the others rely on its numbers.
TEST(SpriteLibraryTest, RegisteredSpriteGetsTheCallersArguments) {
  SpriteLibrary lib;
  NullRenderer null;
  Rect seen_rect;
  Color seen_tint;
  // Starts outside 0..1, so a callback that never ran cannot pass for one that received a clamped
  // amount.
  float seen_fill = -1;
  // The callback writes to this test's locals by reference, so it may be drawn only while they are
  // alive.
  lib.register_sprite("FROST_NOVA", [&](Renderer& r, const Rect& dest, Color tint, float fill) {
    seen_rect = dest;
    seen_tint = tint;
    seen_fill = fill;
    r.fill_circle(dest.center(), 4, tint);
  });
  EXPECT_TRUE(lib.contains("FROST_NOVA"));
  // Lookup is case-sensitive.
  EXPECT_FALSE(lib.contains("frost_nova"));
  lib.draw("FROST_NOVA", null, {{1, 2}, {3, 4}}, Color::red(), 0.25f);
  EXPECT_EQ(seen_rect.max, Vec2(3, 4));
  EXPECT_EQ(seen_tint, Color::red());
  EXPECT_FLOAT_EQ(seen_fill, 0.25f);
  // The sprite called fill_circle, which is counted as an ellipse; there is no separate circle
  // count to look for here.
  EXPECT_EQ(null.count(DrawCall::FillEllipse), 1u);
  // Fill amounts outside 0..1 (or NaN) reach the sprite clamped.
  lib.draw("FROST_NOVA", null, {{0, 0}, {1, 1}}, Color::red(), 7);
  EXPECT_FLOAT_EQ(seen_fill, 1);
  lib.draw("FROST_NOVA", null, {{0, 0}, {1, 1}}, Color::red(), std::numeric_limits<float>::quiet_NaN());
  EXPECT_FLOAT_EQ(seen_fill, 0);
  // Registering again replaces.
  int second = 0;
  lib.register_sprite("FROST_NOVA", [&](Renderer&, const Rect&, Color, float) { ++second; });
  lib.draw("FROST_NOVA", null, {{0, 0}, {1, 1}});
  // Only the new callback ran for this draw, and the size below stays 1 because the name keeps a
  // single entry.
  EXPECT_EQ(second, 1);
  EXPECT_EQ(lib.size(), 1u);
}

TEST(SpriteLibraryTest, UnknownNamesDrawAPlaceholderAndWarnOncePerName) {
  LogCapture log;
  SpriteLibrary lib;
  NullRenderer null;
  for (int i = 0; i < 3; ++i) lib.draw("MORE_DAMAGE", null, {{0, 0}, {64, 64}});
  lib.draw("coin", null, {{0, 0}, {64, 64}});
  // Three draws of one name give one warning, and the second name still gets its own, so the
  // library remembers names and not merely that it has warned.
  EXPECT_EQ(log.count_of("SPRITE: [MORE_DAMAGE] no sprite of that name"), 1u);
  EXPECT_EQ(log.count_of("SPRITE: [coin] no sprite of that name"), 1u);
  EXPECT_TRUE(log.contains(LogLevel::Warning, "MORE_DAMAGE"));
  // Four draws took place, three of one name and one of the other. Each placeholder is one filled
  // rectangle plus one text, and the warning being silent does not stop the drawing.
  EXPECT_EQ(null.count(DrawCall::FillRect), 4u);
  EXPECT_EQ(null.count(DrawCall::Text), 4u);
}

TEST(SpriteLibraryTest, PlaceholderShowsTheNameOnARoundedSquareFilledFromTheBottom) {
  auto r = SdlRenderer::create_offscreen(100, 100);
  ASSERT_NE(r, nullptr);
  SpriteLibrary lib;
  Image full = render_test::draw_frame(*r, Color::black(), [&](Renderer& rr) {
    lib.draw("MORE_DAMAGE", rr, {{10, 10}, {90, 90}});
  });
  EXPECT_TRUE(color_near(full.pixel(11, 11), Color::black()));  // rounded corner stays empty
  EXPECT_FALSE(color_near(full.pixel(50, 15), Color::black()));
  // Counts near-white pixels in the middle 60 by 40 block, away from the square's edges. The
  // threshold is low because letters cover only part of it.
  int white = 0;
  for (int y = 30; y < 70; ++y)
    for (int x = 20; x < 80; ++x)
      white += full.pixel(x, y).r > 240 && full.pixel(x, y).g > 240 && full.pixel(x, y).b > 240;
  EXPECT_GT(white, 50) << "initials drawn in white";

  // The square spans y 10 to 90, so at 0.5 the filled part starts at y = 50: row 15 is empty and
  // row 85 looks as it does in the full picture.
  Image half = render_test::draw_frame(*r, Color::black(), [&](Renderer& rr) {
    lib.draw("MORE_DAMAGE", rr, {{10, 10}, {90, 90}}, Color::white(), 0.5f);
  });
  EXPECT_TRUE(color_near(half.pixel(50, 15), Color::black()));
  // The expected colour is taken from the full picture, so this test does not fix which colour the
  // placeholder has.
  EXPECT_TRUE(color_near(half.pixel(50, 85),
                         full.pixel(50, 85) == Rgba8{}
                             ? Color::black()
                             : Color::rgb(full.pixel(50, 85).r, full.pixel(50, 85).g, full.pixel(50, 85).b)));
  // At 0 even the centre is black.
  Image none = render_test::draw_frame(*r, Color::black(), [&](Renderer& rr) {
    lib.draw("MORE_DAMAGE", rr, {{10, 10}, {90, 90}}, Color::white(), 0);
  });
  EXPECT_TRUE(color_near(none.pixel(50, 50), Color::black()));
}

TEST(NullRendererTest, CountsEveryCallAndMeasuresRoughly) {
  NullRenderer r({800, 600});
  EXPECT_EQ(r.output_size(), Vec2(800, 600));
  const Vec2 pts[3] = {{0, 0}, {1, 0}, {0, 1}};
  r.begin_frame(Color::black());
  r.fill_rect({{0, 0}, {1, 1}}, Color::red());
  r.outline_rect({{0, 0}, {1, 1}}, Color::red(), 2);
  r.fill_circle({0, 0}, 3, Color::red());
  r.fill_polygon(pts, Color::red());
  r.draw_polyline(pts, Color::red(), 2);
  r.push_clip({{0, 0}, {1, 1}});
  r.draw_text("hi", {0, 0}, 20, Color::white());
  r.draw_rich_text("<b>hi</b> there", {0, 0}, 20, Color::white());
  r.pop_clip();
  r.end_frame();
  EXPECT_EQ(r.frames(), 1u);
  // Nine calls lie between begin_frame and end_frame, but the push and the pop are left out of
  // this total. A push is still counted under its own kind, as the next line shows.
  EXPECT_EQ(r.draw_calls(), 7u);
  EXPECT_EQ(r.count(DrawCall::PushClip), 1u);
  EXPECT_EQ(r.count(DrawCall::RichText), 1u);
  Vec2 m = r.measure_text("abcd\nab", 20);
  // Each character is taken as 0.6 of the text size: the longer line has 4, so 4 * 0.6 * 20 = 48.
  // The three code points below give 18 at size 10, where their five bytes would give 30.
  EXPECT_FLOAT_EQ(m.x, 48);
  EXPECT_FLOAT_EQ(m.y, approximate_line_height(20) * 2);
  // Code points, not bytes.
  EXPECT_FLOAT_EQ(r.measure_text("\xc3\xa9t\xc3\xa9", 10).x, 18);
  // Tags add no width; only the four visible letters count.
  EXPECT_FLOAT_EQ(r.measure_rich_text("<color=red>ab</color>cd", 20).x, 48);
  r.reset_counts();
  EXPECT_EQ(r.draw_calls(), 0u);
}

}  // namespace
