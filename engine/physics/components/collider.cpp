/*
 * Ties scene components to the physics world: each collider mirrors its object's transform, layer
 * and tag into a world slot and keeps only the id. awake creates that slot switched off, on_enable
 * and on_disable switch it, and on_destroy removes it. A process-wide registry, shared by all
 * colliders, leads from user data back to the component and lists the ones a tick must sync. Data
 * normally flows from transform to world; a controller move also carries the resolved displacement
 * back.
 */
#include "engine/physics/components/collider.hpp"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "engine/physics/components/physics.hpp"

namespace engine {
namespace {

struct Registry {
  std::vector<Collider*> all;
  // Those between on_enable and on_disable: what a tick syncs. Pooled shots lying idle in their
  // hundreds stay out of the walk.
  std::vector<Collider*> on;
  uint64_t registrations = 0;
  std::unordered_map<uint64_t, Collider*> by_user_data;
};
Registry& registry() {
  static Registry r;
  return r;
}

}  // namespace

Collider::Collider(ColliderShape shape, Vec2 center, bool trigger) {
  desc_.shape = shape;
  desc_.center = center;
  desc_.is_trigger = trigger;
  desc_.enabled = false;  // switched on by on_enable
}

Collider::~Collider() {
  leave_switched_on();
  leave_registry();
}

// Order in the registry means nothing (every sync is independent), so a collider leaves it by
// trading places with the last one instead of shifting everything behind it.
void Collider::leave_registry() {
  // The index check makes a second call harmless, as when the destructor follows on_destroy. With
  // {A, B, C}, removing A puts C at index 0 and leaves {C, B}.
  auto& all = registry().all;
  if (registry_index_ >= all.size() || all[registry_index_] != this) return;
  all[registry_index_] = all.back();
  all[registry_index_]->registry_index_ = registry_index_;
  all.pop_back();
  // Reset last: when this collider is itself the final entry, the line that renumbers the moved
  // one writes to this same field.
  registry_index_ = SIZE_MAX;
}

void Collider::leave_switched_on() {
  auto& on = registry().on;
  if (on_index_ >= on.size() || on[on_index_] != this) return;
  on[on_index_] = on.back();
  on[on_index_]->on_index_ = on_index_;
  on.pop_back();
  on_index_ = SIZE_MAX;
}

void Collider::awake() {
  desc_.layer = object().layer;
  desc_.user_data = serial();
  desc_.tag = Physics::world().intern_tag(object().tag);
  Vec3 p = transform().position(), s = transform().lossy_scale();
  // The world copies the description here, so layer, user data and tag must be filled in before.
  id_ = Physics::world().create(desc_, p.xy(), s.xy());
  synced_stamp_ = transform().pose_stamp();
  synced_layer_ = desc_.layer;
  registry_index_ = registry().all.size();
  registration_ = ++registry().registrations;
  registry().all.push_back(this);
  registry().by_user_data[serial()] = this;
}

void Collider::on_enable() {
  // sync_all skips colliders that are off, so the pose may be old; copying it first makes the
  // collider appear where the object is now.
  sync_pose();
  Physics::world().set_enabled(id_, true);
  auto& on = registry().on;
  if (on_index_ >= on.size() || on[on_index_] != this) {
    on_index_ = on.size();
    on.push_back(this);
  }
}

void Collider::on_disable() {
  Physics::world().set_enabled(id_, false);
  leave_switched_on();
}

void Collider::on_destroy() {
  Physics::world().remove(id_);
  registry().by_user_data.erase(serial());
  leave_registry();
  id_ = {};
}

Rect Collider::bounds() const { return Physics::world().bounds(id_); }

Vec3 Collider::closest_point(Vec3 p) const { return Vec3(Physics::world().closest_point(id_, p.xy()), p.z); }

void Collider::set_trigger(bool trigger) {
  desc_.is_trigger = trigger;
  Physics::world().set_trigger(id_, trigger);
}

void Collider::set_center(Vec2 center) {
  desc_.center = center;
  Physics::world().set_center(id_, center);
}

void Collider::set_shape(const ColliderShape& shape) {
  desc_.shape = shape;
  // Before awake only the description changes, and create picks it up from there.
  if (!id_.is_null()) Physics::world().set_shape(id_, shape);
}

void Collider::sync_pose() {
  if (id_.is_null()) return;
  PhysicsWorld& w = Physics::world();
  Vec3 p = transform().position(), s = transform().lossy_scale();
  w.set_pose(id_, p.xy(), s.xy());
  if (w.layer(id_) != object().layer) w.set_layer(id_, object().layer);
  synced_stamp_ = transform().pose_stamp();
  // Keeps the object's own number, not the world's. An out-of-range layer becomes 0 there, and
  // comparing with that would force a sync every tick.
  synced_layer_ = object().layer;
}

void Collider::sync_pose_if_moved() {
  if (transform().pose_stamp() != synced_stamp_ || object().layer != synced_layer_) sync_pose();
}

void Collider::refresh_tag() { Physics::world().set_tag(id_, Physics::world().intern_tag(object().tag)); }

Collider* Collider::from_user_data(uint64_t user_data) {
  auto it = registry().by_user_data.find(user_data);
  return it == registry().by_user_data.end() ? nullptr : it->second;
}

Collider* Collider::from_id(ColliderId id) {
  // A stale id would read user data 0, so it is refused before the lookup.
  if (!Physics::world().is_valid(id)) return nullptr;
  return from_user_data(Physics::world().user_data(id));
}

std::span<Collider* const> Collider::all() { return registry().all; }

void Collider::sync_all() {
  for (Collider* c : registry().on)
    if (c->is_active_and_enabled()) c->sync_pose_if_moved();
}

// --- CharacterController -----------------------------------------------------------------------

MoveResult CharacterController::move(Vec3 motion) {
  if (id_.is_null() || !is_active_and_enabled()) return {};
  // The world moves the capsule from its own stored position, so transform changes made since the
  // last sync must reach it first.
  sync_pose();
  MoveResult r = Physics::world().move_controller(id_, motion.xy());
  Vec3 p = transform().position();
  // Adds what was really travelled: with the feet 0.2 above a flat floor, a motion of (0, -0.5)
  // lowers the object by about 0.2.
  transform().set_position({p.x + r.moved.x, p.y + r.moved.y, p.z});
  return r;
}

// Answers from the last move, so ground that vanishes goes unnoticed until the next one.
bool CharacterController::is_grounded() const { return Physics::world().is_grounded(id_); }

}  // namespace engine
