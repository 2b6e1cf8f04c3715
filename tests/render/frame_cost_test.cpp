// What a frame costs the rasteriser: shapes reach SDL in as few geometry calls as their order
// allows, opaque runs apart from translucent ones; haze mixed into the shapes gives the pixels a
// translucent gradient laid over them would; the painter drops shapes that miss the output before
// building them; the counted pixels are the on-screen area.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/render/null_renderer.hpp"
#include "engine/view/look.hpp"
#include "tests/render/offscreen.hpp"

using namespace engine;
using render_test::draw_frame;

namespace {

struct CallCase {
  std::string name;
  std::function<void(Renderer&)> draw;
  uint64_t geometry_calls;
  double pixels;            // on-screen area, 0 to skip the check
  int64_t edge_tiles = -1;  // -1 to skip the check
};

TEST(FrameCostTest, ShapesGoOutInRunsAndCountTheirOnScreenPixels) {
  auto r = SdlRenderer::create_offscreen(200, 100);
  ASSERT_NE(r, nullptr);
  r->set_counting(true);
  const Color opaque = Color::rgb(200, 40, 40), glass = Color::rgb(40, 40, 200).with_alpha(0.5f);
  std::vector<CallCase> cases = {
      {"one full-screen rect",
       [&](Renderer& g) {
         g.fill_rect({{0, 0}, {200, 100}}, opaque);
       },
       1, 20000, 8},  // the two triangles meet on a diagonal through four tiles
      {"a rect on one tile touches it with both triangles",
       [&](Renderer& g) {
         g.fill_rect({{64, 0}, {128, 64}}, opaque);
       },
       1, 4096, 2},
      {"a thin strip crosses every tile it spans",
       [&](Renderer& g) {
         g.fill_rect({{0, 10}, {200, 12}}, opaque);
       },
       1, 400, 8},
      {"a rect half off screen counts its visible half",
       [&](Renderer& g) {
         g.fill_rect({{100, -50}, {300, 50}}, opaque);
       },
       1, 5000},
      {"many opaque shapes are one call",
       [&](Renderer& g) {
         for (int i = 0; i < 50; ++i) g.fill_rect({{float(i), 0}, {float(i) + 1, 10}}, opaque);
         g.fill_circle({100, 50}, 10, opaque);
         g.fill_vertical_gradient({{0, 90}, {200, 100}}, opaque, Color::black());
       },
       1, 0},
      {"opaque, translucent, opaque are three runs",
       [&](Renderer& g) {
         g.fill_rect({{0, 0}, {10, 10}}, opaque);
         g.fill_rect({{0, 0}, {10, 10}}, glass);
         g.fill_rect({{0, 0}, {10, 10}}, opaque);
       },
       3, 300},
      {"a clip ends a run",
       [&](Renderer& g) {
         g.fill_rect({{0, 0}, {10, 10}}, opaque);
         g.push_clip({{0, 0}, {50, 50}});
         g.fill_rect({{0, 0}, {10, 10}}, opaque);
         g.pop_clip();
       },
       2, 200},
      {"nothing drawn, nothing sent", [&](Renderer&) {}, 0, 0},
  };
  for (const CallCase& c : cases) {
    r->reset_stats();
    draw_frame(*r, Color::black(), c.draw);
    EXPECT_EQ(r->stats().geometry_calls, c.geometry_calls) << c.name;
    if (c.pixels > 0) {
      EXPECT_NEAR(r->stats().pixels, c.pixels, c.pixels * 0.01) << c.name;
    }
    if (c.edge_tiles >= 0) {
      EXPECT_EQ(r->stats().edge_tiles, static_cast<uint64_t>(c.edge_tiles)) << c.name;
    }
  }
}

TEST(FrameCostTest, OpaqueRunsDrawTheSamePixelsAsBlendedOnes) {
  // Translucent shapes between opaque ones must still blend over what came before them.
  auto r = SdlRenderer::create_offscreen(120, 80);
  ASSERT_NE(r, nullptr);
  Image img = draw_frame(*r, Color::rgb(10, 10, 10), [](Renderer& g) {
    g.fill_rect({{0, 0}, {60, 80}}, Color::rgb(200, 0, 0));
    g.fill_rect({{30, 0}, {90, 80}}, Color::rgb(0, 0, 200).with_alpha(0.5f));
    g.fill_rect({{80, 0}, {120, 80}}, Color::rgb(0, 200, 0));
  });
  EXPECT_TRUE(render_test::color_near(img.pixel(10, 40), Color::rgb(200, 0, 0)));
  EXPECT_TRUE(render_test::color_near(img.pixel(45, 40), Color::rgb(100, 0, 100)));
  EXPECT_TRUE(render_test::color_near(img.pixel(70, 40), Color::rgb(5, 5, 105)));
  EXPECT_TRUE(render_test::color_near(img.pixel(100, 40), Color::rgb(0, 200, 0)));
}

// Shapes of every kind, inside, across and outside a band, drawn once with a translucent gradient
// laid over them afterwards and once with the same haze mixed in.
void hazy_scene(Renderer& g) {
  g.fill_vertical_gradient({{0, 0}, {160, 120}}, Color::rgb(90, 140, 230), Color::rgb(230, 230, 200));
  g.fill_circle({40, 40}, 30, Color::rgb(40, 120, 60));
  g.fill_rect({{70, 20}, {100, 110}}, Color::rgb(120, 80, 50), 4);
  g.fill_polygon(std::vector<Vec2>{{110, 110}, {150, 110}, {130, 10}}, Color::rgb(30, 80, 40));
  g.fill_ellipse({120, 70}, {30, 8}, Color::white().with_alpha(0.4f));
  g.draw_line({0, 100}, {160, 60}, Color::rgb(60, 60, 60), 3);
}

TEST(FrameCostTest, HazeMixedIntoShapesMatchesAGradientLaidOverThem) {
  auto r = SdlRenderer::create_offscreen(160, 120);
  ASSERT_NE(r, nullptr);
  const Color haze = Color::rgb(230, 230, 200);
  Image laid = draw_frame(*r, Color::black(), [&](Renderer& g) {
    hazy_scene(g);
    g.fill_vertical_gradient({{0, 50}, {160, 100}}, haze.with_alpha(0), haze.with_alpha(0.6f));
  });
  r->set_counting(true);
  r->reset_stats();
  Image mixed = draw_frame(*r, Color::black(), [&](Renderer& g) {
    g.set_haze({.top = 50, .bottom = 100, .color = haze, .amount_top = 0, .amount_bottom = 0.6f});
    hazy_scene(g);
    g.clear_haze();
  });
  EXPECT_LT(r->stats().blended_pixels, 160 * 120 * 0.2) << "only the translucent ellipse blends";
  int off = 0, far_off = 0;
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 160; ++x) {
      Rgba8 a = laid.pixel(x, y), b = mixed.pixel(x, y);
      int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
      off += d > 3;
      far_off += d > 40;
    }
  // Shape edges cut at the band's rows may fall a pixel differently; colours agree elsewhere.
  EXPECT_LT(off, 160 * 120 / 100) << off << " pixels differ by more than 3 levels";
  EXPECT_LT(far_off, 40);
}

TEST(FrameCostTest, ShapesAcrossTheHazesFadedEdgeAreCutOnlyWhereItWouldShow) {
  // The haze fades in from nothing at row 50; a short shape across that row is left whole, a tall
  // one is cut, and either way the pixels stay within a few levels of the haze laid over them.
  auto r = SdlRenderer::create_offscreen(160, 120);
  ASSERT_NE(r, nullptr);
  const Color haze = Color::rgb(230, 230, 200), red = Color::rgb(200, 40, 40);
  struct Case {
    const char* name;
    Rect shape;
    bool whole;
  };
  for (const Case& c : {Case{"short", {{20, 45}, {140, 55}}, true}, Case{"tall", {{20, 10}, {140, 110}}, false}}) {
    Image laid = draw_frame(*r, Color::black(), [&](Renderer& g) {
      g.fill_rect(c.shape, red);
      g.fill_vertical_gradient({{0, 50}, {160, 250}}, haze.with_alpha(0), haze.with_alpha(0.6f));
    });
    r->set_counting(true);
    r->reset_stats();
    Image mixed = draw_frame(*r, Color::black(), [&](Renderer& g) {
      g.set_haze({.top = 50, .bottom = 250, .color = haze, .amount_top = 0, .amount_bottom = 0.6f});
      g.fill_rect(c.shape, red);
      g.clear_haze();
    });
    r->set_counting(false);
    EXPECT_EQ(r->stats().triangles == 2, c.whole) << c.name << ": " << r->stats().triangles << " triangles";
    int worst = 0;
    for (int y = static_cast<int>(c.shape.min.y) + 1; y + 1 < c.shape.max.y; ++y)
      for (int x = 21; x < 139; ++x) {
        Rgba8 a = laid.pixel(x, y), b = mixed.pixel(x, y);
        worst = std::max({worst, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
      }
    EXPECT_LE(worst, 4) << c.name;
  }
}

TEST(FrameCostTest, AGradientIsCutIntoStripsOnlyWhereTheHazeBends) {
  // A sky over the whole screen under a haze band at its bottom: strips where the haze is, one
  // quad above it (fewer, larger triangles for a tiled rasteriser).
  auto r = SdlRenderer::create_offscreen(160, 240);
  ASSERT_NE(r, nullptr);
  r->set_counting(true);
  auto sky = [](Renderer& g) {
    g.set_haze({.top = 180, .bottom = 240, .color = Color::white(), .amount_top = 0, .amount_bottom = 0.5f});
    g.fill_vertical_gradient({{0, 0}, {160, 240}}, Color::rgb(40, 80, 200), Color::rgb(200, 220, 240));
    g.clear_haze();
  };
  Image hazed = draw_frame(*r, Color::black(), sky);
  EXPECT_LE(r->stats().triangles, 2u + 2u * 4u) << "one quad above the band, a few strips in it";
  Image plain = draw_frame(*r, Color::black(), [](Renderer& g) {
    g.fill_vertical_gradient({{0, 0}, {160, 240}}, Color::rgb(40, 80, 200), Color::rgb(200, 220, 240));
  });
  for (int y = 0; y < 240; y += 3) {
    Color expected = mix(Color::rgb(40, 80, 200), Color::rgb(200, 220, 240), (y + 0.5f) / 240.f);
    if (y >= 180) expected = mix(expected, Color::white(), 0.5f * (y + 0.5f - 180) / 60.f);
    EXPECT_TRUE(render_test::color_near(hazed.pixel(80, y), expected, 3)) << "row " << y;
    if (y < 180) {
      EXPECT_TRUE(hazed.pixel(80, y) == plain.pixel(80, y)) << "row " << y << " is not hazed";
    }
  }
}

struct CullCase {
  std::string name;
  std::function<void(WorldPainter&)> draw;
  bool drawn;
};

TEST(FrameCostTest, ThePainterDropsShapesThatMissTheOutput) {
  // A 20 x 10 unit view at 10 pixels a unit, with its lower left at the world's origin.
  NullRenderer null({200, 100});
  std::vector<CullCase> cases = {
      {"rect inside",
       [](WorldPainter& p) {
         p.rect({10, 5}, {2, 2}, Color::red());
       },
       true},
      {"rect left of the view",
       [](WorldPainter& p) {
         p.rect({-3, 5}, {2, 2}, Color::red());
       },
       false},
      {"rect just reaching in",
       [](WorldPainter& p) {
         p.rect({-0.9f, 5}, {2, 2}, Color::red());
       },
       true},
      {"rect above the view",
       [](WorldPainter& p) {
         p.rect({10, 14}, {2, 2}, Color::red());
       },
       false},
      {"rect bigger than the view",
       [](WorldPainter& p) {
         p.rect({10, 5}, {100, 100}, Color::red());
       },
       true},
      {"circle below",
       [](WorldPainter& p) {
         p.circle({10, -3}, 1, Color::red());
       },
       false},
      {"circle touching the edge",
       [](WorldPainter& p) {
         p.circle({10, -0.9f}, 1, Color::red());
       },
       true},
      {"ellipse right of the view",
       [](WorldPainter& p) {
         p.ellipse({25, 5}, {4, 1}, Color::red());
       },
       false},
      {"ellipse wide enough to reach in",
       [](WorldPainter& p) {
         p.ellipse({25, 5}, {6, 1}, Color::red());
       },
       true},
      {"line crossing the view",
       [](WorldPainter& p) {
         p.line({-5, 5}, {30, 5}, 0.1f, Color::red());
       },
       true},
      {"line beside the view",
       [](WorldPainter& p) {
         p.line({-5, -5}, {30, -5}, 0.1f, Color::red());
       },
       false},
      {"polygon far away",
       [](WorldPainter& p) {
         p.polygon({Vec2{100, 100}, Vec2{101, 100}, Vec2{100, 101}}, Color::red());
       },
       false},
      {"polygon with one corner inside",
       [](WorldPainter& p) {
         p.polygon({Vec2{-10, -10}, Vec2{1, 1}, Vec2{-10, 1}}, Color::red());
       },
       true},
      {"capsule inside",
       [](WorldPainter& p) {
         p.capsule({5, 2}, {5, 4}, 0.5f, Color::red());
       },
       true},
      {"rotated rect whose corner reaches in",
       [](WorldPainter& p) {
         p.set_frame({-1.3f, 5}, 45, {1, 1});
         p.rect({0, 0}, {2, 2}, Color::red());
       },
       true},
  };
  for (const CullCase& c : cases) {
    null.reset_counts();
    WorldPainter painter(null, {0, 0}, 10, 100);
    c.draw(painter);
    EXPECT_EQ(null.draw_calls() > 0, c.drawn) << c.name;
    EXPECT_EQ(painter.shapes_culled() == 0, c.drawn) << c.name;
  }
}

}  // namespace
