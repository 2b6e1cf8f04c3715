/*
 * Wraps the physics world in use so that callers deal in components instead of ids. Queries go to
 * that world and their hits are mapped back through the collider registry; hits without a
 * component are dropped. Trigger changes are fetched once per dispatch and sent to the components
 * on both sides.
 */
#include "engine/physics/components/physics.hpp"

#include <cstddef>
#include <new>

#include "engine/scene/world.hpp"

namespace engine {
namespace {
PhysicsWorld*& current() {
  static PhysicsWorld* w = nullptr;
  return w;
}
PhysicsWorld& fallback() {
  static PhysicsWorld w;
  return w;
}

void send(Collider* to, Collider* other, TriggerPhase phase) {
  if (!to || !other) return;
  Object& o = to->object();
  if (o.is_destroyed()) return;
  // Size and element are fetched anew on each pass, so no iterator is held across a handler call.
  for (size_t i = 0; i < o.components().size(); ++i) {
    Component& c = *o.components()[i];
    if (!c.is_active_and_enabled()) continue;
    switch (phase) {
      case TriggerPhase::Enter: c.on_trigger_enter(*other); break;
      case TriggerPhase::Stay: c.on_trigger_stay(*other); break;
      case TriggerPhase::Exit: c.on_trigger_exit(*other); break;
    }
  }
}
}  // namespace

// With no world set, a built-in one answers, so callers need no null check. Ids belong to the
// world that made them, so a world should be set before colliders awake.
PhysicsWorld& Physics::world() { return current() ? *current() : fallback(); }
void Physics::set_world(PhysicsWorld* world) { current() = world; }

std::optional<RaycastHit> Physics::raycast(Vec3 origin, Vec3 direction, float max_distance, uint32_t layer_mask,
                                           bool hit_triggers) {
  auto hit = world().raycast(origin.xy(), direction.xy(), max_distance, layer_mask, hit_triggers);
  if (!hit) return std::nullopt;
  Collider* c = Collider::from_id(hit->collider);
  // Only the nearest hit is looked at: if it has no component the result is empty, even with
  // another collider behind it.
  if (!c) return std::nullopt;
  return RaycastHit{c, Vec3(hit->point, origin.z), Vec3(hit->normal, 0), hit->distance};
}

size_t Physics::overlap_sphere(Vec3 center, float radius, std::span<Collider*> out, uint32_t layer_mask,
                               bool hit_triggers) {
  constexpr size_t kMax = 64;
  // Bare room the query writes into: giving 64 ids their null value first cost more than most
  // queries themselves.
  alignas(ColliderId) std::byte room[kMax * sizeof(ColliderId)];
  ColliderId* ids = std::launder(reinterpret_cast<ColliderId*>(room));
  // At most 64 ids are fetched, however large `out` is.
  size_t n = world().overlap_sphere(center.xy(), radius, layer_mask,
                                    std::span<ColliderId>(ids, std::min(out.size(), kMax)), hit_triggers);
  size_t written = 0;
  for (size_t i = 0; i < n; ++i)
    if (Collider* c = Collider::from_id(ids[i])) out[written++] = c;
  return written;
}

void Physics::ignore_collision(const Collider* a, const Collider* b, bool ignore) {
  if (a && b) world().ignore_collision(a->id(), b->id(), ignore);
}

void Physics::ignore_layer_collision(int layer_a, int layer_b, bool ignore) {
  world().set_layer_collision(layer_a, layer_b, !ignore);
}

void Physics::dispatch_triggers() {
  for (const TriggerEvent& e : world().step_triggers()) {
    // Looked up per event, after earlier handlers have run. If either side has left the registry,
    // both sends return without calling anything.
    Collider* trigger = Collider::from_user_data(e.trigger_user_data);
    Collider* other = Collider::from_user_data(e.other_user_data);
    send(trigger, other, e.phase);
    send(other, trigger, e.phase);
  }
}

}  // namespace engine
