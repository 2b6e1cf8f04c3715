// The cheap round shapes looks draw with: each stays within its error of the true curve, leaves
// no gap, and spends the few triangles it is there to save.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "audio/cheap_shapes.hpp"
#include "engine/render/renderer.hpp"
#include "engine/view/look.hpp"

using engine::Color;
using engine::Rect;
using engine::Vec2;

namespace {

// Keeps the polygons drawn; anything else is counted as a shape the painter built its own way.
class PolygonRenderer final : public engine::Renderer {
 public:
  std::vector<std::vector<Vec2>> polygons;
  int other_shapes = 0;
  void begin_frame(Color) override {}
  void end_frame() override {}
  Vec2 output_size() const override { return {1000, 1000}; }
  void fill_rect(const Rect&, Color, float = 0, float = 0) override { ++other_shapes; }
  void outline_rect(const Rect&, Color, float, float = 0, float = 0) override { ++other_shapes; }
  void fill_ellipse(Vec2, Vec2, Color, float = 0) override { ++other_shapes; }
  void outline_ellipse(Vec2, Vec2, Color, float, float = 0) override { ++other_shapes; }
  void fill_polygon(std::span<const Vec2> points, Color) override {
    polygons.emplace_back(points.begin(), points.end());
  }
  void draw_line(Vec2, Vec2, Color, float) override { ++other_shapes; }
  void draw_polyline(std::span<const Vec2>, Color, float, bool = false) override { ++other_shapes; }
  void fill_capsule(Vec2, Vec2, float, Color) override { ++other_shapes; }
  void fill_vertical_gradient(const Rect&, Color, Color) override {}
  void push_clip(const Rect&) override {}
  void pop_clip() override {}
  void draw_text(std::string_view, Vec2, float, Color, engine::TextAlign = engine::TextAlign::Left,
                 engine::TextAlign = engine::TextAlign::Top, bool = false) override {}
  Vec2 measure_text(std::string_view, float, bool = false) override { return {}; }

  // Triangles the polygons cost, as the painter fans them.
  size_t triangles() const {
    size_t n = 0;
    for (const auto& p : polygons) n += p.size() - 2;
    return n;
  }
  double area() const {
    double a = 0;
    for (const auto& p : polygons) a += polygon_area(p);
    return a;
  }
  static double polygon_area(const std::vector<Vec2>& p) {
    double twice = 0;
    for (size_t i = 0; i < p.size(); ++i) {
      Vec2 a = p[i], b = p[(i + 1) % p.size()];
      twice += double(a.x) * b.y - double(b.x) * a.y;
    }
    return std::abs(twice) * 0.5;
  }
};

// One pixel a unit, so sizes read in pixels; the centre of the output at the world origin.
constexpr Vec2 kCentre{500, 500};
engine::WorldPainter painter(PolygonRenderer& r) {
  engine::WorldPainter p(r, {-500, -500}, 1, 1000);
  p.set_frame({0, 0}, 0, {1, 1});
  return p;
}

// The outline of everything drawn: all points in order round the centre, duplicates dropped.
std::vector<Vec2> outline(const PolygonRenderer& r) {
  std::vector<Vec2> pts;
  for (const auto& p : r.polygons)
    for (Vec2 q : p) pts.push_back(q - kCentre);
  auto angle = [](Vec2 v) { return std::atan2(v.y, v.x); };
  std::sort(pts.begin(), pts.end(), [&](Vec2 a, Vec2 b) { return angle(a) < angle(b); });
  pts.erase(std::unique(pts.begin(), pts.end(), [](Vec2 a, Vec2 b) { return (a - b).length() < 1e-3f; }), pts.end());
  return pts;
}

TEST(CheapShapes, DiscsKeepWithinTheirErrorWithoutGapsOnAFewTriangles) {
  struct Case {
    float radius, error;
    size_t most_triangles;  // the painter's own circle takes about three times as many below 20 pixels
  };
  const Case cases[] = {
      {1.5f, vorlash::cheap::kSharp, 4}, {3, vorlash::cheap::kSharp, 4},   {6, vorlash::cheap::kSharp, 4},
      {8.5f, vorlash::cheap::kSharp, 6}, {14, vorlash::cheap::kSoft, 6},   {20, vorlash::cheap::kSharp, 10},
      {40, vorlash::cheap::kSharp, 20},  {55, vorlash::cheap::kSharp, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "radius " << c.radius << " error " << c.error);
    PolygonRenderer r;
    engine::WorldPainter p = painter(r);
    vorlash::cheap::disc(p, {0, 0}, c.radius, Color::white(), c.error);
    EXPECT_EQ(r.other_shapes, 0);
    EXPECT_LE(r.triangles(), c.most_triangles);
    std::vector<Vec2> rim = outline(r);
    ASSERT_GE(rim.size(), 4u);
    double hull = PolygonRenderer::polygon_area(rim);
    // The pieces tile the outline: neither a gap nor a second layer.
    EXPECT_NEAR(r.area(), hull, hull * 1e-4);
    for (size_t i = 0; i < rim.size(); ++i) {
      Vec2 a = rim[i], b = rim[(i + 1) % rim.size()];
      EXPECT_LE(a.length(), c.radius + c.error + 1e-3f);
      EXPECT_GE(((a + b) * 0.5f).length(), c.radius - c.error - 1e-3f);
      // Long sides would show as flats on the pixel grid however close they keep.
      EXPECT_LE((b - a).length(), 12.f + 1e-3f);
    }
  }
}

TEST(CheapShapes, CapsulesAndRingsKeepWithinTheirErrorAndLargeShapesAreLeftToThePainter) {
  const float r = 7, error = vorlash::cheap::kSharp;
  {
    PolygonRenderer rec;
    engine::WorldPainter p = painter(rec);
    const Vec2 a{-10, 2}, b{12, -3};
    vorlash::cheap::capsule(p, a, b, r, Color::white(), error);
    ASSERT_EQ(rec.polygons.size(), 1u);
    EXPECT_LE(rec.triangles(), 10u);
    // Distance from the capsule's spine, in screen space (y down).
    Vec2 sa{a.x, -a.y}, sb{b.x, -b.y};
    auto from_spine = [&](Vec2 q) {
      Vec2 d = sb - sa;
      float t = std::clamp(((q - sa).x * d.x + (q - sa).y * d.y) / d.sqr_length(), 0.f, 1.f);
      return (q - (sa + d * t)).length();
    };
    const std::vector<Vec2>& pts = rec.polygons[0];
    int on_flanks = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
      Vec2 q = pts[i] - kCentre, next = pts[(i + 1) % pts.size()] - kCentre;
      EXPECT_LE(from_spine(q), r + error + 1e-3f);
      EXPECT_GE(from_spine((q + next) * 0.5f), r - error - 1e-3f);
      on_flanks += std::fabs(from_spine(q) - r) < 1e-3f;
    }
    // The straight sides lie on the radius: a limb is as wide as it says, however few its sides.
    EXPECT_GE(on_flanks, 4);
  }
  {
    PolygonRenderer rec;
    engine::WorldPainter p = painter(rec);
    const float radius = 15, thickness = 2;
    vorlash::cheap::ring(p, {0, 0}, radius, thickness, Color::white(), error);
    EXPECT_EQ(rec.other_shapes, 0);
    EXPECT_LE(rec.triangles(), 20u);
    double annulus = engine::kPi * (radius * radius - (radius - thickness) * (radius - thickness));
    EXPECT_NEAR(rec.area(), annulus, annulus * 0.05);
    for (const auto& quad : rec.polygons)
      for (Vec2 q : quad) {
        float d = (q - kCentre).length();
        EXPECT_LE(d, radius + error + 1e-3f);
        EXPECT_GE(d, radius - thickness - error - 1e-3f);
      }
  }
  // Past what the painter's polygons hold, its own curves draw the shape.
  using Draw = void (*)(engine::WorldPainter&);
  const Draw large[] = {
      [](engine::WorldPainter& p) {
        vorlash::cheap::disc(p, {0, 0}, 300, Color::white());
      },
      [](engine::WorldPainter& p) {
        vorlash::cheap::ring(p, {0, 0}, 300, 4, Color::white());
      },
      [](engine::WorldPainter& p) {
        vorlash::cheap::capsule(p, {0, 0}, {50, 0}, 60, Color::white());
      },
  };
  for (Draw draw : large) {
    PolygonRenderer rec;
    engine::WorldPainter p = painter(rec);
    draw(p);
    EXPECT_EQ(rec.other_shapes, 1);
    EXPECT_TRUE(rec.polygons.empty());
  }
}

TEST(CheapShapes, CirclesStayRoundOnAnUnevenlyScaledFrameAndEllipsesFollowItsAxes) {
  // A figure squashed on landing: twice as wide, half as tall, turned a little.
  auto squashed = [](PolygonRenderer& r) {
    engine::WorldPainter p(r, {-500, -500}, 1, 1000);
    p.set_frame({0, 0}, 20, {2, 0.5f});
    return p;
  };
  auto extent = [](const PolygonRenderer& r, float& nearest, float& farthest) {
    nearest = 1e9f, farthest = 0;
    for (const auto& poly : r.polygons)
      for (Vec2 q : poly) {
        nearest = std::min(nearest, (q - kCentre).length());
        farthest = std::max(farthest, (q - kCentre).length());
      }
  };
  const float error = vorlash::cheap::kSharp;
  float nearest = 0, farthest = 0;
  {
    // The frame's scale as a whole is one, so the circle keeps its radius in every direction.
    PolygonRenderer r;
    engine::WorldPainter p = squashed(r);
    vorlash::cheap::disc(p, {0, 0}, 8, Color::white(), error);
    extent(r, nearest, farthest);
    EXPECT_LE(farthest, 8 + error + 1e-3f);
    EXPECT_GE(nearest, 8 - error - 1e-3f);
  }
  {
    PolygonRenderer r;
    engine::WorldPainter p = squashed(r);
    vorlash::cheap::capsule(p, {0, 0}, {0, 0.001f}, 8, Color::white(), error);
    extent(r, nearest, farthest);
    EXPECT_LE(farthest, 8 + error + 1e-3f);
    EXPECT_GE(nearest, 8 - error - 1e-3f);
  }
  {
    PolygonRenderer r;
    engine::WorldPainter p = squashed(r);
    vorlash::cheap::disc(p, {0, 0}, Vec2{8, 8}, Color::white(), error);
    extent(r, nearest, farthest);
    EXPECT_NEAR(farthest, 16, error + 1e-3f);
    double ellipse = engine::kPi * 16 * 4;
    EXPECT_NEAR(r.area(), ellipse, ellipse * 0.03);
  }
}

}  // namespace
