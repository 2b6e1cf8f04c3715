#pragma once
// A room seen as boxes and walkable tops. The hero is a 0.6 x 1.2 box (capsule radius 0.3,
// height 1.2) whose feet are the position. A one-way platform is a 0.3-thick slab centred on its
// position, so it is walked on at y + 0.15; grounds are solid boxes walked on at their top.
#include <vector>

#include "game/records/level.hpp"

namespace vorlash::rooms {

inline constexpr float kHeroRadius = 0.3f;
inline constexpr float kHeroHeight = 1.2f;
inline constexpr float kPlatformHalfThickness = 0.15f;
// Head room under anything for the gap to read as a way through: the hero and a little air.
inline constexpr float kPassableGap = kHeroHeight + 0.1f;

struct Box {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool overlaps(const Box& o, float margin = 0) const {
    return x0 < o.x1 - margin && o.x0 < x1 - margin && y0 < o.y1 - margin && o.y0 < y1 - margin;
  }
  bool contains(float x, float y, float margin = 0) const {
    return x > x0 + margin && x < x1 - margin && y > y0 + margin && y < y1 - margin;
  }
};

Box ground_box(const engine::Vec4& g);
float platform_top(const engine::Vec3& p);
Box hero_box(float x, float feet_y);

// A stretch of one top where the hero fits standing: its centre x may be anywhere in [x0, x1].
struct Surface {
  float y = 0;
  float x0 = 0, x1 = 0;
  int platform = -1;  // index into plat, or -1 for a ground top
  int ground = -1;    // index into grounds, or -1 for a platform
  bool ice = false;   // a ground top of ice: the hero gathers speed slowly on it
};

struct Room_Shape {
  std::vector<Box> blocks;              // every ground, walls included
  std::vector<Surface> tops;            // raw tops (whole spans) of grounds then platforms
  std::vector<Surface> stands;          // standable stretches of those tops
  int left_wall = -1, right_wall = -1;  // indices into grounds, chosen as the game chooses them
  float lowest = 0;                     // lowest block bottom: falling below it leaves the room
};

Room_Shape shape_of(const Level& level);

// The standable stretch under feet (x, y): a stretch whose top is within [y - up, y + down] and
// whose span holds x (widened by `slack`). -1 when none.
int surface_under(const Room_Shape& shape, float x, float y, float up, float down, float slack = 0);

bool hero_fits(const Room_Shape& shape, float x, float feet_y);

}  // namespace vorlash::rooms
