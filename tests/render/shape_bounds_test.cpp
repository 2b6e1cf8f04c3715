// Shapes are cut to where they can show (the output and the clip) before they reach the
// rasteriser, which would otherwise set up every triangle beyond the edge; the cut changes no
// pixel. Circles take as few sides as keep their outline within a set distance of the curve.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/shape_builder.hpp"
#include "tests/render/offscreen.hpp"
#include "tests/render/triangle_area.hpp"

using namespace engine;

namespace {

using render_test::area;

bool wholly_outside(const Vec2* t, const Rect& b) {
  return std::max({t[0].x, t[1].x, t[2].x}) <= b.min.x || std::min({t[0].x, t[1].x, t[2].x}) >= b.max.x ||
         std::max({t[0].y, t[1].y, t[2].y}) <= b.min.y || std::min({t[0].y, t[1].y, t[2].y}) >= b.max.y;
}

TEST(ShapeBoundsTest, FilledShapesAreCutToTheBoundsAndStrokesLoseWhatMissesThem) {
  const Rect bounds{{0, 0}, {200, 100}};
  struct Case {
    std::string name;
    std::function<const std::vector<Vec2>&(ShapeBuilder&)> build;
    bool filled;      // filled shapes lie wholly inside; strokes keep only triangles that reach in
    double area;      // of the part inside the bounds, -1 to skip
    bool any = true;  // whether anything is left
  };
  const Vec2 far_poly[3] = {{300, 10}, {400, 10}, {350, 80}};
  const Vec2 cross_poly[4] = {{-50, 20}, {50, 20}, {50, 60}, {-50, 60}};
  const Vec2 long_line[3] = {{-500, 50}, {100, 50}, {900, 50}};
  const std::vector<Case> cases = {
      {"a rect over the right edge keeps its inside part",
       [](ShapeBuilder& s) -> const std::vector<Vec2>& {
         return s.rect({{150, 20}, {260, 80}}, 0, 0);
       },
       true, 50.0 * 60},
      {"a rect over a corner",
       [](ShapeBuilder& s) -> const std::vector<Vec2>& {
         return s.rect({{-30, -40}, {30, 40}}, 0, 0);
       },
       true, 30.0 * 40},
      {"a rect inside stays whole",
       [](ShapeBuilder& s) -> const std::vector<Vec2>& {
         return s.rect({{10, 10}, {60, 40}}, 5, 0);
       },
       true, -1},
      {"a circle round the whole bounds is the bounds",
       [](ShapeBuilder& s) -> const std::vector<Vec2>& {
         return s.ellipse({100, 50}, {400, 400}, 0);
       },
       true, 200.0 * 100},
      {"a hill rising from below keeps its cap",
       [](ShapeBuilder& s) -> const std::vector<Vec2>& {
         return s.ellipse({100, 150}, {80, 80}, 0);
       },
       true, -1},
      {"a polygon half outside", [&](ShapeBuilder& s) -> const std::vector<Vec2>& { return s.polygon(cross_poly); },
       true, 50.0 * 40},
      {"a polygon beyond the edge is dropped",
       [&](ShapeBuilder& s) -> const std::vector<Vec2>& { return s.polygon(far_poly); }, true, 0, false},
      {"a tilted rect far off is dropped",
       [](ShapeBuilder& s) -> const std::vector<Vec2>& {
         return s.rect({{500, 500}, {600, 560}}, 0, 30);
       },
       true, 0, false},
      {"an outline round the bounds loses nothing that shows",
       [](ShapeBuilder& s) -> const std::vector<Vec2>& {
         return s.rect_outline({{-10, 20}, {120, 300}}, 4, 0, 0);
       },
       false, -1},
      {"a ring far off is dropped",
       [](ShapeBuilder& s) -> const std::vector<Vec2>& {
         return s.ellipse_outline({-300, 50}, {40, 40}, 3, 0);
       },
       false, 0, false},
      {"a polyline through the bounds keeps the segment inside",
       [&](ShapeBuilder& s) -> const std::vector<Vec2>& { return s.polyline(long_line, 4, false); }, false, -1},
  };
  for (const Case& c : cases) {
    ShapeBuilder builder;
    builder.set_bounds(bounds);
    const std::vector<Vec2>& tris = c.build(builder);
    EXPECT_EQ(!tris.empty(), c.any) << c.name;
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
      EXPECT_FALSE(wholly_outside(&tris[i], bounds)) << c.name;
      for (int k = 0; k < 3 && c.filled; ++k) {
        EXPECT_TRUE(tris[i + k].x >= bounds.min.x - 1e-3f && tris[i + k].x <= bounds.max.x + 1e-3f &&
                    tris[i + k].y >= bounds.min.y - 1e-3f && tris[i + k].y <= bounds.max.y + 1e-3f)
            << c.name << ": (" << tris[i + k].x << ", " << tris[i + k].y << ")";
      }
    }
    if (c.area >= 0) {
      EXPECT_NEAR(area(tris), c.area, 0.5 + c.area * 1e-4) << c.name;
    }
  }
}

TEST(ShapeBoundsTest, CirclesStayWithinTheirErrorOfTheCurve) {
  for (float radius : {2.f, 6.f, 20.f, 90.f, 300.f, 2000.f}) {
    ShapeBuilder builder;
    const Vec2 centre{0, 0};
    const std::vector<Vec2>& tris = builder.ellipse(centre, {radius, radius}, 0);
    // The outline: the corners in order round the centre. Every corner, and the middle of every
    // side between neighbours, lies within the error of the circle.
    std::vector<Vec2> corners(tris.begin(), tris.end());
    auto angle = [](Vec2 p) { return std::atan2(p.y, p.x); };
    std::sort(corners.begin(), corners.end(), [&](Vec2 a, Vec2 b) { return angle(a) < angle(b); });
    corners.erase(std::unique(corners.begin(), corners.end(), [](Vec2 a, Vec2 b) { return a == b; }), corners.end());
    double worst = 0;
    for (size_t i = 0; i < corners.size(); ++i) {
      Vec2 a = corners[i], b = corners[(i + 1) % corners.size()];
      worst = std::max(worst, std::abs(double(a.length()) - radius));
      worst = std::max(worst, std::abs(double(((a + b) * 0.5f).length()) - radius));
    }
    EXPECT_LE(worst, ShapeBuilder::kCircleError + 0.01) << "radius " << radius;
    // And not many more sides than that needs: a quarter of the error would take twice as many.
    size_t sides = corners.size();
    EXPECT_LE(sides, static_cast<size_t>(std::max(8.0, 1.2 * kPi / std::atan(std::sqrt(0.35 / radius))) + 4))
        << "radius " << radius;
  }
}

TEST(ShapeBoundsTest, CuttingToTheOutputAndClipChangesNoPixel) {
  // The same shapes drawn on a small output, and shifted into the middle of a large one where
  // the small one's edges cut nothing; the small picture must match that part of the large one.
  // Inside the clip the large one draws without it, so nothing is cut there either.
  const int w = 160, h = 90, shift = 64;
  auto small = SdlRenderer::create_offscreen(w, h);
  auto large = SdlRenderer::create_offscreen(w + 2 * shift, h + 2 * shift);
  ASSERT_NE(small, nullptr);
  ASSERT_NE(large, nullptr);
  const Rect clip{{30.3f, 20.6f}, {130.2f, 70.4f}};
  const int clip_x0 = 30, clip_y0 = 21, clip_x1 = 130, clip_y1 = 70;  // the pixels whose centres it holds
  auto shapes = [&](Vec2 o, bool clipped) {
    return [o, clipped, &clip](Renderer& r) {
      r.fill_circle(o + Vec2{-20, 40}, 55, Color::rgb(200, 60, 40));
      r.fill_rect({o + Vec2{120, -30}, o + Vec2{200, 60}}, Color::rgb(40, 160, 60), 12, 20);
      const Vec2 tri[3] = {o + Vec2{60, 70}, o + Vec2{140, 70}, o + Vec2{100, 130}};
      r.fill_polygon(tri, Color::rgb(60, 60, 200));
      r.fill_vertical_gradient({o + Vec2{-40, -10}, o + Vec2{80, 20}}, Color::rgb(250, 250, 0),
                               Color::rgb(0, 250, 250));
      if (clipped) r.push_clip({o + clip.min, o + clip.max});
      r.fill_ellipse(o + Vec2{80, 45}, {70, 40}, Color::rgb(240, 240, 240).with_alpha(0.5f), 15);
      r.outline_circle(o + Vec2{30, 20}, 30, Color::rgb(0, 0, 0), 3);
      if (clipped) r.pop_clip();
    };
  };
  const Color clear = Color::rgb(10, 10, 10);
  const Vec2 o{float(shift), float(shift)};
  Image a = render_test::draw_frame(*small, clear, shapes({0, 0}, true));
  Image outside = render_test::draw_frame(*large, clear, shapes(o, true));
  Image inside = render_test::draw_frame(*large, clear, shapes(o, false));
  int differ = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      bool in_clip = x >= clip_x0 && x < clip_x1 && y >= clip_y0 && y < clip_y1;
      Rgba8 p = a.pixel(x, y), q = (in_clip ? inside : outside).pixel(x + shift, y + shift);
      differ += std::abs(p.r - q.r) > 2 || std::abs(p.g - q.g) > 2 || std::abs(p.b - q.b) > 2;
    }
  // A pixel centre exactly on an edge may fall either way after the shift's rounding.
  EXPECT_LE(differ, 4);
}

}  // namespace
