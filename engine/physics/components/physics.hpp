#pragma once
// Scene-level physics queries on the world in use, returning collider components.
#include <optional>
#include <span>

#include "engine/physics/components/collider.hpp"

namespace engine {

struct RaycastHit {
  Collider* collider = nullptr;
  Vec3 point;
  Vec3 normal;
  float distance = 0;
};

class Physics {
 public:
  // The physics world of the running game (set by the engine, or by a test fixture).
  static PhysicsWorld& world();
  static void set_world(PhysicsWorld* world);

  static std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, float max_distance,
                                           uint32_t layer_mask = kAllLayers, bool hit_triggers = false);
  // Writes overlapping colliders into `out` and returns how many it wrote (no allocation).
  static size_t overlap_sphere(Vec3 center, float radius, std::span<Collider*> out, uint32_t layer_mask = kAllLayers,
                               bool hit_triggers = false);
  static void ignore_collision(const Collider* a, const Collider* b, bool ignore = true);
  static void ignore_layer_collision(int layer_a, int layer_b, bool ignore = true);

  // Sends trigger enter/stay/exit to the components of both objects (the frame loop calls this
  // after the tick's movement).
  static void dispatch_triggers();
};

}  // namespace engine
