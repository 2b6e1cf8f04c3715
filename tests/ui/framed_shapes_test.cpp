// Framed boxes and ovals go out as a ring beside their fill: every pixel shows the outline laid over
// the fill, or the fill, or what was there before, never a pixel blended twice or a gap; the ring is
// as wide as the outline stroked over the fill draws it, and costs fewer triangle edges.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/ui/ui_shapes.hpp"
#include "tests/render/offscreen.hpp"

using namespace engine;
using engine::ui::over;

namespace {

struct Case {
  std::string name;
  bool oval;
  Rect box;
  float radius, thickness;
  Color fill, outline;
  double most_filled;  // pixels filled per pixel changed (a thin ring's area is a little more than the
                       // pixels whose centres it covers)
};

// The fill, then the outline stroked over it.
void stroked_over(Renderer& r, const Case& c) {
  Vec2 center = c.box.center(), radii = c.box.size() * 0.5f;
  if (c.oval) {
    r.fill_ellipse(center, radii, c.fill);
    r.outline_ellipse(center, radii, c.outline, c.thickness);
  } else {
    r.fill_rect(c.box, c.fill, c.radius);
    r.outline_rect(c.box, c.outline, c.thickness, c.radius);
  }
}

void framed(Renderer& r, const Case& c) {
  if (c.oval)
    ui::fill_framed_oval(r, c.box.center(), c.box.size() * 0.5f, c.fill, c.outline, c.thickness);
  else
    ui::fill_framed_box(r, c.box, c.radius, c.fill, c.outline, c.thickness);
}

bool near(Rgba8 p, Color c) {
  Rgba8 e = render_test::to_rgba8(c);
  return std::abs(p.r - e.r) <= 3 && std::abs(p.g - e.g) <= 3 && std::abs(p.b - e.b) <= 3;
}

TEST(FramedShapesTest, EachPixelShowsTheOutlineOverTheFillOrTheFillOnce) {
  const Color white200 = Color::rgb(255, 255, 255, 200);
  // Shapes of the interface at 1280x720, laid across the 64-pixel tile lines.
  const Case cases[] = {
      {"a translucent button", false, {{40, 30}, {107, 97}}, 17.3f, 3.3f, Color::rgb(40, 50, 80, 200), white200, 1.01},
      {"an opaque button with a translucent outline",
       false,
       {{40, 30}, {240, 103}},
       17.3f,
       3.3f,
       Color::rgb(90, 90, 110),
       white200,
       1.01},
      {"an opaque card in a thick border",
       false,
       {{20, 10}, {300, 150}},
       24,
       8,
       Color::rgb(24, 26, 40),
       Color::rgb(70, 140, 255),
       1.01},
      {"a border alone", false, {{20, 10}, {300, 150}}, 29, 5.3f, Color::clear(), Color::white(), 1.07},
      {"a long translucent bar", false, {{27, 24}, {300, 57}}, 10, 2, Color::rgb(40, 20, 24, 220), white200, 1.01},
      {"a sharp translucent frame", false, {{30, 20}, {200, 120}}, 0, 4, Color::rgb(30, 30, 50, 220), white200, 1.01},
      {"a translucent disc",
       true,
       {{94, 14}, {226, 146}},
       0,
       2.7f,
       Color::rgb(70, 150, 240, 170),
       Color::rgb(255, 255, 255, 160),
       1.01},
      // Both opaque: the inside is laid over a disc of the ring's colour.
      {"an opaque coin", true, {{50, 45}, {87, 82}}, 0, 4, Color::rgb(250, 200, 60), Color::rgb(160, 110, 20), 1.7},
  };
  const int w = 320, h = 160;
  const Color back = Color::rgb(30, 110, 60);
  auto renderer = SdlRenderer::create_offscreen(w, h);
  ASSERT_NE(renderer, nullptr);
  renderer->set_counting(true);
  uint64_t tiles_before = 0, tiles_now = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    renderer->reset_stats();
    engine::Image before = render_test::draw_frame(*renderer, back, [&](Renderer& r) { stroked_over(r, c); });
    SdlRenderer::Stats plain = renderer->stats();
    renderer->reset_stats();
    engine::Image img = render_test::draw_frame(*renderer, back, [&](Renderer& r) { framed(r, c); });
    SdlRenderer::Stats now = renderer->stats();

    Color inside = over(c.fill, back), ring = over(c.outline, inside);
    Vec2 mid = c.box.center();
    EXPECT_TRUE(near(img.pixel(int(mid.x), int(mid.y)), inside));
    EXPECT_TRUE(near(img.pixel(int(mid.x), int(c.box.min.y + c.thickness * 0.5f)), ring))
        << "the outline's colour at the top edge";
    EXPECT_TRUE(near(img.pixel(int(c.box.min.x + c.thickness * 0.5f), int(mid.y)), ring)) << "and at the left edge";
    if (c.oval || c.radius > 4) {
      EXPECT_TRUE(near(img.pixel(int(c.box.min.x) + 1, int(c.box.min.y) + 1), back)) << "the corner is cut";
    }

    long ring_now = 0, ring_before = 0, changed = 0, stray = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        Rgba8 p = img.pixel(x, y);
        bool is_ring = near(p, ring), is_inside = near(p, inside), is_back = near(p, back);
        ring_now += is_ring;
        ring_before += near(before.pixel(x, y), ring);
        changed += !is_back;
        stray += !is_ring && !is_inside && !is_back;
      }
    EXPECT_EQ(stray, 0) << "pixels blended twice, or gaps between the ring and the inside";
    EXPECT_NEAR(double(ring_now), double(ring_before), 0.06 * double(ring_before)) << "the ring is as wide as before";
    EXPECT_LT(now.pixels / double(changed), c.most_filled);
    EXPECT_LE(now.edge_tiles, plain.edge_tiles);
    EXPECT_LE(now.triangles, plain.triangles);
    tiles_before += plain.edge_tiles;
    tiles_now += now.edge_tiles;
  }
  EXPECT_LT(double(tiles_now), 0.8 * double(tiles_before)) << "rounded and round ones cost less";
}

}  // namespace
