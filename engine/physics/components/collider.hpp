#pragma once
// Collider components: they put their object into the physics world, placed by its transform
// (x, y of the position, scale from the lossy scale), on the object's layer with its tag.
// Enabling or disabling the component or its object switches the collider on or off.
#include <cstdint>
#include <span>

#include "engine/physics/physics_world.hpp"
#include "engine/scene/object.hpp"

namespace engine {

class Collider : public Component {
 public:
  ~Collider() override;
  ColliderId id() const { return id_; }
  // Bounds of the collider in the world (x-y).
  Rect bounds() const;
  Vec3 closest_point(Vec3 p) const;
  bool is_trigger() const { return desc_.is_trigger; }
  void set_trigger(bool trigger);
  Vec2 center() const { return desc_.center; }
  void set_center(Vec2 center);

  // Copies the transform's placement and the object's layer into the physics world.
  void sync_pose();
  // Copies them only when the transform or the layer changed since the last copy.
  void sync_pose_if_moved();
  // Re-reads the object's tag (tags rarely change, so they are not read every tick).
  void refresh_tag();

  // The collider whose physics id is `id`, or null.
  static Collider* from_id(ColliderId id);
  static Collider* from_user_data(uint64_t user_data);
  // Every live collider in no particular order; sort by registration() for the order they came in.
  static std::span<Collider* const> all();
  // Grows with each collider that enters the physics world.
  uint64_t registration() const { return registration_; }
  // Syncs every active collider whose transform or layer changed since its last sync.
  static void sync_all();

  void awake() override;
  void on_enable() override;
  void on_disable() override;
  void on_destroy() override;

 protected:
  explicit Collider(ColliderShape shape, Vec2 center = {}, bool trigger = false);
  void set_shape(const ColliderShape& shape);
  ColliderDesc desc_;
  ColliderId id_{};

 private:
  void leave_registry();
  void leave_switched_on();
  uint64_t synced_stamp_ = 0;  // Transform::pose_stamp() at the last sync
  int synced_layer_ = -1;
  size_t registry_index_ = SIZE_MAX;
  size_t on_index_ = SIZE_MAX;  // place among the switched-on colliders, which sync_all walks
  uint64_t registration_ = 0;   // place in the registry, which removes by swapping with the last
};

class BoxCollider : public Collider {
 public:
  explicit BoxCollider(Vec2 size = {1, 1}, Vec2 center = {}, bool trigger = false)
      : Collider(ColliderShape::box(size * 0.5f), center, trigger) {}
  void set_size(Vec2 size) { set_shape(ColliderShape::box(size * 0.5f)); }
};

class SphereCollider : public Collider {
 public:
  explicit SphereCollider(float radius = 0.5f, Vec2 center = {}, bool trigger = false)
      : Collider(ColliderShape::sphere(radius), center, trigger) {}
  void set_radius(float radius) { set_shape(ColliderShape::sphere(radius)); }
};

// An upright capsule moved by displacements; slides along what it hits and reports ground.
// The object's position is the point `center` below the capsule's middle (the game keeps the
// feet at the position by using center = (0, height / 2)).
class CharacterController : public Collider {
 public:
  explicit CharacterController(float radius = 0.3f, float height = 1.2f)
      : Collider(ColliderShape::capsule(radius, height), {0, height * 0.5f}) {}
  // Moves by `motion` (z ignored) and updates the transform; returns what was touched.
  MoveResult move(Vec3 motion);
  bool is_grounded() const;
  float height() const { return desc_.shape.height; }
  float radius() const { return desc_.shape.radius; }
};

}  // namespace engine
