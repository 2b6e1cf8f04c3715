// Large convex shapes are cut so that a tiled rasteriser tests each tile only a few times: a tile a
// triangle covers whole is filled at once, one it only reaches is tested pixel block by block, and
// fans or strips of thin triangles across a shape make it test the same tiles over and over.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/render/shape_builder.hpp"
#include "tests/render/triangle_area.hpp"

using namespace engine;

namespace {

constexpr float kTile = 64;

struct Box {
  Vec2 min{1e30f, 1e30f}, max{-1e30f, -1e30f};
  void add(Vec2 p) {
    min = {std::min(min.x, p.x), std::min(min.y, p.y)};
    max = {std::max(max.x, p.x), std::max(max.y, p.y)};
  }
};

double cross(Vec2 o, Vec2 a, Vec2 b) { return double(a.x - o.x) * (b.y - o.y) - double(a.y - o.y) * (b.x - o.x); }

// Whether the triangle reaches into the tile, and whether it covers all of it (separating axes:
// the tile's two and the triangle's three).
struct Reach {
  bool touches, covers;
};
Reach reach(const Vec2* t, float x0, float y0) {
  const Vec2 corners[4] = {{x0, y0}, {x0 + kTile, y0}, {x0 + kTile, y0 + kTile}, {x0, y0 + kTile}};
  float minx = std::min({t[0].x, t[1].x, t[2].x}), maxx = std::max({t[0].x, t[1].x, t[2].x});
  float miny = std::min({t[0].y, t[1].y, t[2].y}), maxy = std::max({t[0].y, t[1].y, t[2].y});
  if (maxx <= x0 || minx >= x0 + kTile || maxy <= y0 || miny >= y0 + kTile) return {false, false};
  double sign = cross(t[0], t[1], t[2]) > 0 ? 1 : -1;
  bool covers = true;
  for (int e = 0; e < 3; ++e) {
    Vec2 a = t[e], b = t[(e + 1) % 3];
    int outside = 0;
    for (Vec2 c : corners) outside += sign * cross(a, b, c) < 0;
    if (outside == 4) return {false, false};
    covers = covers && outside == 0;
  }
  return {true, covers};
}

// Tiles the rasteriser must test edge by edge (reached but not covered), summed over the
// triangles, per tile the shape reaches at all.
double partial_tile_visits(const std::vector<Vec2>& tris) {
  Box all;
  for (Vec2 p : tris) all.add(p);
  double partial = 0, reached = 0;
  for (float y = std::floor(all.min.y / kTile) * kTile; y < all.max.y; y += kTile)
    for (float x = std::floor(all.min.x / kTile) * kTile; x < all.max.x; x += kTile) {
      bool any = false;
      for (size_t i = 0; i + 2 < tris.size(); i += 3) {
        Reach r = reach(&tris[i], x, y);
        any = any || r.touches;
        partial += r.touches && !r.covers;
      }
      reached += any;
    }
  return partial / reached;
}

using render_test::area;

TEST(TriangulationTest, LargeShapesVisitEachTileOnlyAFewTimes) {
  struct Case {
    std::string name;
    const std::vector<Vec2>& (*build)(ShapeBuilder&);
    double area;  // of the true shape, to check nothing is lost or doubled
  };
  const std::vector<Case> cases = {
      {"a circle of radius 300",
       [](ShapeBuilder& s) -> const std::vector<Vec2>& {
         return s.ellipse({400, 400}, {300, 300}, 0);
       },
       3.14159 * 300 * 300},
      {"a wide low hill",
       [](ShapeBuilder& s) -> const std::vector<Vec2>& {
         return s.ellipse({600, 300}, {380, 170}, 0);
       },
       3.14159 * 380 * 170},
      {"a tilted ellipse",
       [](ShapeBuilder& s) -> const std::vector<Vec2>& {
         return s.ellipse({500, 500}, {400, 120}, 30);
       },
       3.14159 * 400 * 120},
  };
  for (const Case& c : cases) {
    ShapeBuilder builder;
    const std::vector<Vec2>& tris = c.build(builder);
    EXPECT_NEAR(area(tris), c.area, c.area * 0.01) << c.name;
    // Strips across these test their tiles 8.5 to 10 times each.
    EXPECT_LT(partial_tile_visits(tris), 7.0) << c.name;
  }
}

// How far p lies off the ellipse of radii r about the origin, to first order.
float off_ellipse(Vec2 p, Vec2 r) {
  float f = (p.x / r.x) * (p.x / r.x) + (p.y / r.y) * (p.y / r.y) - 1;
  float gx = 2 * p.x / (r.x * r.x), gy = 2 * p.y / (r.y * r.y);
  return f / std::sqrt(gx * gx + gy * gy);
}

TEST(TriangulationTest, CurvesKeepWithinTheirErrorWithFewSides) {
  struct Case {
    std::string name;
    Vec2 radii;
    float error;
    size_t most_triangles;
  };
  const Case cases[] = {
      // A circle of the flat ones' long radius would take 30 and 48 sides.
      {"a circle", {100, 100}, 0.5f, 32},
      {"a cloud", {88, 28}, 0.5f, 24},
      {"a very flat ellipse", {150, 12}, 0.5f, 36},
      {"a small disc", {4, 4}, 0.5f, 6},
  };
  for (const Case& c : cases) {
    ShapeBuilder builder;
    const std::vector<Vec2>& tris = builder.ellipse({0, 0}, c.radii, 0, c.error);
    EXPECT_LE(tris.size() / 3, c.most_triangles) << c.name;
    // As much inside as outside the curve, give or take a pixel or so for the small ones.
    EXPECT_NEAR(area(tris), 3.14159 * c.radii.x * c.radii.y, 3.14159 * c.radii.x * c.radii.y * 0.01 + 3) << c.name;
    // The outline's points lie just outside the curve and the middles of its sides just inside:
    // nothing strays farther than the error (with a little room for the first-order distance).
    // The outline's sides are the edges only one triangle has; the others are chords inside.
    auto same = [](Vec2 p, Vec2 q) { return std::abs(p.x - q.x) < 1e-4f && std::abs(p.y - q.y) < 1e-4f; };
    auto shared = [&](Vec2 a, Vec2 b) {
      int n = 0;
      for (size_t j = 0; j + 2 < tris.size(); j += 3)
        for (int f = 0; f < 3; ++f) {
          Vec2 p = tris[j + f], q = tris[j + (f + 1) % 3];
          n += (same(p, a) && same(q, b)) || (same(p, b) && same(q, a));
        }
      return n > 1;
    };
    float worst = 0;
    for (size_t i = 0; i + 2 < tris.size(); i += 3)
      for (int e = 0; e < 3; ++e) {
        Vec2 a = tris[i + e], b = tris[i + (e + 1) % 3];
        if (shared(a, b)) continue;
        for (float t : {0.f, 0.5f}) worst = std::max(worst, std::abs(off_ellipse(a + (b - a) * t, c.radii)));
      }
    EXPECT_LE(worst, c.error * 1.15f) << c.name;
  }
  // A capsule's straight sides lie on its radius: only the points of its round ends stand out.
  ShapeBuilder builder;
  const std::vector<Vec2>& capsule = builder.capsule({0, 0}, {100, 0}, 10, 0.5f);
  EXPECT_NEAR(area(capsule), 3.14159 * 10 * 10 + 100 * 20, 15);
}

}  // namespace
