// Queries against a plain walk over every collider, through a long random life of a world:
// colliders made, moved, rescaled, switched off and on, made triggers or solids, moved between
// layers and removed, with slots reused. Positions sit on a coarse lattice so equal distances
// (which go to the lower slot) come up often.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/physics/rounded_box.hpp"
#include "tests/physics/scene_helpers.hpp"

namespace physics_test {
namespace {

using engine::RoundedBox;

struct Life {
  PhysicsWorld world;
  std::vector<ColliderId> live;
  std::mt19937 rng{7};

  float coord(float span) { return std::uniform_int_distribution<int>(-int(span), int(span))(rng) * 0.5f; }
  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
  bool chance(int percent) { return pick(100) < percent; }
  Vec2 place(float span) { return {coord(span), coord(span)}; }

  ColliderShape any_shape() {
    switch (pick(4)) {
      case 0: return ColliderShape::sphere(0.25f + pick(4) * 0.25f);
      case 1: return ColliderShape::capsule(0.35f, 1.4f);
      case 2: return ColliderShape::box({40, 0.5f});  // a floor wider than the play area
      default: return ColliderShape::box({0.5f + pick(6) * 0.5f, 0.5f + pick(3) * 0.5f});
    }
  }

  void make() {
    live.push_back(world.create({.shape = any_shape(), .layer = pick(4), .is_trigger = chance(40)}, place(60)));
  }

  // One random change to the world.
  void change() {
    if (live.size() < 8 || chance(15)) return make();
    ColliderId& id = live[size_t(pick(int(live.size())))];
    switch (pick(8)) {
      case 0:
        world.remove(id);
        id = live.back();
        live.pop_back();
        break;
      case 1: world.set_position(id, place(60)); break;
      case 2: world.set_position(id, world.position(id) + Vec2{coord(2), coord(2)}); break;  // a small step
      case 3: world.set_enabled(id, !world.enabled(id)); break;
      case 4: world.set_trigger(id, !world.is_trigger(id)); break;
      case 5: world.set_layer(id, pick(4)); break;
      case 6: world.set_shape(id, any_shape()); break;
      default: world.set_pose(id, world.position(id), {float(1 + pick(3)), float(1 + pick(2))}); break;
    }
  }

  // What the plain walk sees of one live collider.
  bool seen(ColliderId id, uint32_t mask, bool triggers) const {
    return world.enabled(id) && (triggers || !world.is_trigger(id)) && (engine::layer_bit(world.layer(id)) & mask);
  }
  RoundedBox form(ColliderId id) const {
    Vec2 p = world.position(id), s = world.scale(id), c = world.center(id);
    return engine::make_rounded_box(world.shape(id), {p.x + c.x * s.x, p.y + c.y * s.y}, s);
  }
  std::vector<ColliderId> by_slot() const {
    std::vector<ColliderId> ids = live;
    std::sort(ids.begin(), ids.end(), [](ColliderId a, ColliderId b) { return a.index < b.index; });
    return ids;
  }
};

std::string ids_text(const std::vector<ColliderId>& ids) {
  std::string s;
  for (ColliderId id : ids) s += std::to_string(id.index) + " ";
  return s;
}

TEST(QueriesMatchPlainWalk, ThroughARandomLifeOfAWorld) {
  Life life;
  for (int step = 0; step < 3000; ++step) {
    life.change();
    std::vector<ColliderId> ordered = life.by_slot();
    for (int q = 0; q < 6; ++q) {
      uint32_t mask = life.chance(50) ? engine::kAllLayers : uint32_t(1 + life.pick(15));
      bool triggers = life.chance(50);
      SCOPED_TRACE("step " + std::to_string(step) + " mask " + std::to_string(mask) +
                   (triggers ? " with triggers" : ""));

      // Balls, small and large, with a buffer that is sometimes too short; the narrow ones (a shot's
      // hit test, a probe under the feet) about the reach the world reads from one column.
      Vec2 center = life.chance(50) ? life.place(64) : Vec2{life.coord(64) + 0.01f * life.pick(100), life.coord(64)};
      constexpr float kNarrow[] = {0.1f, 0.2f, 0.5f, 0.99f, 1.f, 1.01f};
      float radius = life.chance(40)   ? kNarrow[life.pick(6)]
                     : life.chance(80) ? 0.25f + life.pick(8) * 0.5f
                                       : 20.f + life.pick(40);
      RoundedBox ball{center, {}, radius};
      std::vector<ColliderId> want;
      for (ColliderId id : ordered)
        if (life.seen(id, mask, triggers) && engine::overlaps(ball, life.form(id))) want.push_back(id);
      std::array<ColliderId, 64> out{};
      size_t room = life.chance(20) ? size_t(1 + life.pick(4)) : out.size();
      size_t n = life.world.overlap_sphere(center, radius, mask, std::span(out).first(room), triggers);
      want.resize(std::min(want.size(), room));
      ASSERT_EQ(ids_text({out.begin(), out.begin() + n}), ids_text(want)) << "ball at " << center.x << "," << center.y;

      // Rays, axis-aligned (ties) and slanted, short and long.
      Vec2 origin = life.place(64);
      Vec2 dir = life.chance(60) ? std::array<Vec2, 4>{Vec2{1, 0}, Vec2{-1, 0}, Vec2{0, 1}, Vec2{0, -1}}[life.pick(4)]
                                 : Vec2{life.coord(4) + 0.25f, life.coord(4)};
      float reach = life.chance(70) ? 1.f + life.pick(12) : 200.f;
      Vec2 unit = dir.normalized();
      std::optional<ColliderId> first;
      float best = reach;
      for (ColliderId id : ordered) {
        if (!life.seen(id, mask, triggers)) continue;
        auto hit = engine::raycast(life.form(id), origin, unit, best);
        if (hit && (!first || hit->t < best)) first = id, best = hit->t;
      }
      std::optional<engine::RayHit> got = life.world.raycast(origin, dir, reach, mask, triggers);
      ASSERT_EQ(got.has_value(), first.has_value()) << "ray from " << origin.x << "," << origin.y;
      if (got) {
        EXPECT_EQ(got->collider, *first);
        EXPECT_EQ(got->distance, best);
      }
    }
  }
}

}  // namespace
}  // namespace physics_test
