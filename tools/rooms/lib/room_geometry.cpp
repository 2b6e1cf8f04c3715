/*
 * Derives from a level its solid boxes, its tops and the stretches where the hero has room to
 * stand. Positions are the hero's centre x and feet y, with y growing upwards. shape_of builds the
 * shape and the queries after it only read it; an index from surface_under is valid for the stands
 * of that shape alone.
 */
#include "tools/rooms/lib/room_geometry.hpp"

#include <algorithm>

#include "engine/core/intervals.hpp"

namespace vorlash::rooms {

Box ground_box(const engine::Vec4& g) { return {g.x - g.z / 2, g.y - g.w / 2, g.x + g.z / 2, g.y + g.w / 2}; }

float platform_top(const engine::Vec3& p) { return p.y + kPlatformHalfThickness; }

Box hero_box(float x, float feet_y) { return {x - kHeroRadius, feet_y, x + kHeroRadius, feet_y + kHeroHeight}; }

Room_Shape shape_of(const Level& level) {
  Room_Shape shape;
  // Walls as the ground spawner picks them: strictly right of 0 / left of 0, first extreme wins.
  float right_x = 0, left_x = 0;
  for (size_t i = 0; i < level.grounds.size(); ++i) {
    const engine::Vec4& g = level.grounds[i];
    shape.blocks.push_back(ground_box(g));
    if (g.x > right_x) right_x = g.x, shape.right_wall = static_cast<int>(i);
    if (g.x < left_x) left_x = g.x, shape.left_wall = static_cast<int>(i);
    Box b = shape.blocks.back();
    bool ice = std::find(level.ice.begin(), level.ice.end(), static_cast<int>(i)) != level.ice.end();
    shape.tops.push_back({b.y1, b.x0, b.x1, -1, static_cast<int>(i), ice});
  }
  for (size_t i = 0; i < level.plat.size(); ++i) {
    const engine::Vec3& p = level.plat[i];
    shape.tops.push_back({platform_top(p), p.x - p.z / 2, p.x + p.z / 2, static_cast<int>(i), -1});
  }
  shape.lowest = 0;
  for (const Box& b : shape.blocks) shape.lowest = std::min(shape.lowest, b.y0);
  for (const Surface& top : shape.tops) {
    // Starts from the full top and cuts out each block at body height, widened by the hero's
    // radius because x is his centre. The 0.01 margin keeps a block from cutting its own top.
    engine::Intervals spans{{top.x0, top.x1}};
    for (const Box& b : shape.blocks)
      if (b.y1 > top.y + 0.01f && b.y0 < top.y + kHeroHeight)
        engine::subtract_interval(spans, b.x0 - kHeroRadius, b.x1 + kHeroRadius);
    for (auto [s0, s1] : spans)
      if (s1 - s0 >= 0.05f) shape.stands.push_back({top.y, s0, s1, top.platform, top.ground, top.ice});
  }
  return shape;
}

// With up 0.2 and down 0.05, feet at 0.1 match a top at 0, but feet at -0.1 do not. The highest
// match wins, the first among equals; -1 means none.
int surface_under(const Room_Shape& shape, float x, float y, float up, float down, float slack) {
  int best = -1;
  for (size_t i = 0; i < shape.stands.size(); ++i) {
    const Surface& s = shape.stands[i];
    if (y - s.y > up || s.y - y > down || x < s.x0 - slack || x > s.x1 + slack) continue;
    if (best < 0 || s.y > shape.stands[best].y) best = static_cast<int>(i);
  }
  return best;
}

bool hero_fits(const Room_Shape& shape, float x, float feet_y) {
  // Raised slightly so that the ground underfoot does not count as an overlap. One-way platforms
  // are not in blocks and never obstruct.
  Box hero = hero_box(x, feet_y + 0.01f);
  for (const Box& b : shape.blocks)
    if (hero.overlaps(b, 0.01f)) return false;
  return true;
}

}  // namespace vorlash::rooms
