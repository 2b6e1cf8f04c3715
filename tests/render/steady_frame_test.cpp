// A steady frame — same shapes, texts and mark-up as the frame before — allocates nothing on the
// heap: the shape, vertex, mark-up and text buffers are all reused, and shapes never pass through
// SDL's software triangles, which allocate.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/render/sdl_renderer.hpp"
#include "engine/render/sprite_library.hpp"
#include "tests/support/allocation_counter.hpp"

using namespace engine;

namespace {

void hud_like_frame(Renderer& r, SpriteLibrary& sprites, int gold) {
  const Vec2 outline[5] = {{10, 10}, {60, 12}, {80, 40}, {40, 70}, {5, 40}};
  r.begin_frame(Color::rgb(20, 30, 60));
  r.fill_vertical_gradient({{0, 0}, {320, 240}}, Color::rgb(90, 140, 220), Color::rgb(230, 240, 255));
  r.fill_rect({{20, 20}, {300, 44}}, Color::black().with_alpha(0.5f), 8);
  r.outline_rect({{20, 20}, {300, 44}}, Color::white(), 2, 8, 3);
  r.fill_circle({160, 120}, 30, Color::red());
  r.outline_ellipse({160, 120}, {50, 20}, Color::blue(), 3, 30);
  r.fill_polygon(outline, Color::white());
  r.draw_polyline(outline, Color::black(), 3, true);
  r.fill_capsule({40, 200}, {120, 180}, 10, Color::rgb(0, 200, 0));
  r.push_clip({{0, 0}, {160, 240}});
  r.draw_text("Lvl. 7", {30, 24}, 18, Color::white());
  r.draw_text(gold % 2 ? "1 250" : "1 251", {290, 24}, 18, Color::rgb(255, 220, 0), TextAlign::Right);
  r.pop_clip();
  r.draw_rich_text("<color=white>5</color><color=#AAF572>+2</color>\nFULL", {160, 200}, 16, Color::white(),
                   TextAlign::Center, TextAlign::Center, true);
  sprites.draw("MORE_DAMAGE", r, {{250, 150}, {300, 200}}, Color::white(), 0.5f);
  r.end_frame();
}

TEST(SteadyFrameTest, RepeatedFramesAllocateNothing) {
  auto r = SdlRenderer::create_offscreen(320, 240);
  ASSERT_NE(r, nullptr);
  SpriteLibrary sprites;
  // Two warm-up frames so both gold texts are cached.
  hud_like_frame(*r, sprites, 0);
  hud_like_frame(*r, sprites, 1);
  long before = test_support::allocation_count();
  for (int i = 0; i < 10; ++i) hud_like_frame(*r, sprites, i);
  EXPECT_EQ(test_support::allocation_count() - before, 0);
  // The counter itself works.
  before = test_support::allocation_count();
  std::string* volatile probe = new std::string(100, 'x');
  delete probe;
  EXPECT_GT(test_support::allocation_count() - before, 0);
}

}  // namespace
