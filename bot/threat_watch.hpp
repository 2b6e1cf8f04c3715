#pragma once
// What may hurt the hero, seen as a player sees it: enemy shots in flight, each moving as it moved
// since the last look, and enemy bodies that touch. The dodge planner tests the hero's possible
// moves against them.
#include <span>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/scene/object.hpp"

namespace vorlash {

// A thing that hurts on contact, in straight motion for the short look ahead, or along the curve
// of a lobbed shot, which is known from its start, peak and end.
struct Mover {
  engine::Vec2 at{};
  engine::Vec2 v{};
  float radius = 0;   // a shot: about the hero's box; a body: feet to feet
  bool body = false;  // an enemy, whose touch is measured between the feet
  bool curve = false;
  engine::Vec2 p0{}, p1{}, p2{};  // the curve's start, control and end points
  float u = 0, rate = 0;          // where on the curve it is (0 to 1) and how fast that grows per second
  engine::Vec2 at_time(float t) const;
};

// The hero's body for a hit test: the box above its feet.
struct HeroShape {
  float half_width = 0.35f;
  float height = 1.25f;
  float margin = 0.1f;  // shots aimed a little beside still count
};

// Whether `m`, at time `t`, touches the hero standing with its feet at `feet`.
bool touches(const Mover& m, float t, engine::Vec2 feet, const HeroShape& shape);

class ThreatWatch {
 public:
  // Room for the shots and enemies of a busy room, so that a run's busiest room does not grow the
  // lists (and the heap) part-way through a long soak.
  static constexpr size_t kThingsReserved = 1024;
  ThreatWatch();
  // Forgets what moved in the last room.
  void begin_room();
  // Reads the shots and enemies of the running room; `dt` is the time since the last look.
  void look(float dt);
  std::span<const Mover> movers() const { return movers_; }

 private:
  // Known by object id, not address: a shot freed since the last look may leave its address to a
  // new one, which must not inherit its motion.
  struct Seen {
    engine::ObjectId what{};
    engine::Vec2 at{};
  };
  // Motion since the last look of the thing `what`, now at `at` (none when first seen).
  engine::Vec2 motion_of(engine::ObjectId what, engine::Vec2 at, float dt);

  std::vector<Seen> last_, now_;
  std::vector<Mover> movers_;
  size_t next_ = 0;  // where in last_ the search for the next thing starts: looks keep their order
};

}  // namespace vorlash
