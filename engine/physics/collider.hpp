#pragma once
// Value types of the 2D physics: ids, collider definitions and query results. Side view: x right,
// y up, z ignored; lengths are world units.
#include <cstdint>
#include <limits>

#include "engine/core/math.hpp"

namespace engine {

// Handle to a collider of a PhysicsWorld. A removed collider's id goes stale: its slot's
// generation moves on, so every call with it is refused safely instead of reaching a reused slot.
struct ColliderId {
  uint32_t index = std::numeric_limits<uint32_t>::max();
  uint32_t generation = 0;  // live slots start at 1, so a default id is never valid
  constexpr bool is_null() const { return generation == 0; }
  constexpr bool operator==(const ColliderId&) const = default;
};

// Interned tag name; 0 is "untagged".
using TagId = uint16_t;
constexpr TagId kUntagged = 0;

// Layer numbers the game uses, and their masks.
constexpr int kLayerCount = 32;
constexpr uint32_t layer_bit(int layer) { return layer >= 0 && layer < kLayerCount ? 1u << layer : 0u; }
constexpr uint32_t kAllLayers = 0xffffffffu;
constexpr int kLayerPlatform = 6;
constexpr int kLayerPlayer = 7;
constexpr int kLayerGround = 8;
constexpr int kLayerEnemy = 9;
constexpr int kLayerDecoy = 11;

enum class ShapeKind : uint8_t { Box, Sphere, Capsule };

// Shape in local units, before the pose's scale. Defaults match a unit cube, a unit-diameter ball
// and a 2-unit tall capsule of radius 0.5. The capsule stands upright; `height` counts its caps,
// and a height below 2 * radius gives a ball.
struct ColliderShape {
  ShapeKind kind = ShapeKind::Box;
  Vec2 half_extents{0.5f, 0.5f};  // Box
  float radius = 0.5f;            // Sphere, Capsule
  float height = 2.f;             // Capsule

  static constexpr ColliderShape box(Vec2 half) { return {ShapeKind::Box, half, 0.5f, 2.f}; }
  static constexpr ColliderShape sphere(float r) { return {ShapeKind::Sphere, {0.5f, 0.5f}, r, 2.f}; }
  static constexpr ColliderShape capsule(float r, float h) { return {ShapeKind::Capsule, {0.5f, 0.5f}, r, h}; }
};

// Everything a collider is created from. The world centre is position + center * scale.
struct ColliderDesc {
  ColliderShape shape{};
  Vec2 center{};            // local offset of the shape from the pose position
  int layer = 0;            // 0..31; out-of-range values are logged and taken as 0
  TagId tag = kUntagged;    // from PhysicsWorld::intern_tag
  bool is_trigger = false;  // reports overlaps, never blocks a controller
  bool enabled = true;      // a disabled collider is invisible to queries, moves and triggers
  uint64_t user_data = 0;   // owner's cookie (the component wrapper keeps its component id here)
};

// First hit of a ray. `normal` is the surface normal at `point`, `distance` runs from the origin.
struct RayHit {
  ColliderId collider;
  Vec2 point;
  Vec2 normal;
  float distance = 0;
};

// What a controller move touched. A contact whose normal leans less than 45 degrees from up is
// `below` (ground), less than 45 degrees from down is `above` (ceiling), anything else `sides`.
struct MoveResult {
  bool below = false;
  bool sides = false;
  bool above = false;
  Vec2 moved;  // displacement actually made
};

enum class TriggerPhase : uint8_t { Enter, Stay, Exit };

// One overlap change between a trigger and another collider. The user data is copied when the pair
// is seen, so an Exit for a removed collider still names its owner.
struct TriggerEvent {
  TriggerPhase phase = TriggerPhase::Enter;
  ColliderId trigger;
  ColliderId other;
  uint64_t trigger_user_data = 0;
  uint64_t other_user_data = 0;
};

}  // namespace engine
