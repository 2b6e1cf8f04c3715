#pragma once
// Small builders shared by the physics tests: static boxes, and a hero-sized capsule whose
// position is its feet, moved frame by frame the way the hero's movement code moves it.
#include "engine/physics/physics_world.hpp"

namespace physics_test {

using engine::ColliderDesc;
using engine::ColliderId;
using engine::ColliderShape;
using engine::PhysicsWorld;
using engine::Vec2;

constexpr float kDt = 1.f / 60.f;
constexpr float kHeroRadius = 0.35f;
constexpr float kHeroHeight = 1.4f;
constexpr float kGroundedGravity = -0.5f;  // vertical speed held while standing
constexpr float kFallAcceleration = 16.f;  // half of the hero's gravity, as the hero applies it
constexpr uint32_t kGroundMask = engine::layer_bit(engine::kLayerGround);
constexpr uint32_t kPlatformMask = engine::layer_bit(engine::kLayerPlatform);
constexpr uint32_t kCollisionMask = kGroundMask | kPlatformMask;

// A box given by its world min and max corners.
inline ColliderId add_box(PhysicsWorld& w, Vec2 min, Vec2 max, int layer = engine::kLayerGround) {
  Vec2 half = (max - min) * 0.5f;
  return w.create({.shape = ColliderShape::box(half), .layer = layer}, (min + max) * 0.5f);
}

// A platform the way rooms build them: a unit box scaled to its width.
inline ColliderId add_platform(PhysicsWorld& w, Vec2 center, float width, int layer = engine::kLayerPlatform) {
  return w.create({.shape = ColliderShape::box({0.5f, 0.1f}), .layer = layer}, center, {width, 1});
}

inline ColliderId add_hero(PhysicsWorld& w, Vec2 feet) {
  return w.create({.shape = ColliderShape::capsule(kHeroRadius, kHeroHeight),
                   .center = {0, kHeroHeight * 0.5f},
                   .layer = engine::kLayerPlayer},
                  feet);
}

// The hero's ground probe: a ball of 0.15 centred 0.05 above the feet.
inline size_t probe_ground(const PhysicsWorld& w, ColliderId hero, std::span<ColliderId> out) {
  return w.overlap_sphere(w.position(hero) + Vec2{0, 0.05f}, 0.15f, kCollisionMask, out);
}

// Walks with a horizontal speed under the hero's gravity rules; vy carries over between frames.
struct Walker {
  PhysicsWorld& world;
  ColliderId id;
  float vy = kGroundedGravity;

  engine::MoveResult frame(float vx) {
    engine::MoveResult r = world.move_controller(id, {vx * kDt, vy * kDt});
    vy = r.below ? kGroundedGravity : vy - kFallAcceleration * kDt;
    if (r.above && vy > 0) vy = 0;
    return r;
  }
};

}  // namespace physics_test
