// The capsule mover of PhysicsWorld. A move is cut into short steps; after each step the capsule is
// pushed out of whatever it sinks into, deepest contact first. Pushing out along the contact normal
// keeps the part of the motion that runs along the surface, which is the slide.
//
// Deepest-first matters on floors made of several boxes: at a seam the capsule sinks into the top
// face of one box and, by less, into the corner of the next. Resolving the face first lifts the
// capsule clear of the corner, so the corner never gets to push it back. A swept (time of impact)
// mover would avoid sinking at all, but would need its own corner handling and more code.
#include <cmath>

#include "engine/core/log.hpp"
#include "engine/physics/physics_world.hpp"

namespace engine {
namespace {

constexpr int kMaxSteps = 256;        // beyond that a move is a teleport and may tunnel
constexpr int kMaxPushesPerStep = 4;  // floor + wall + ceiling + one spare
constexpr float kStepOfRadius = 0.25f;
constexpr float kGroundNormalY = 0.7071f;  // cos 45 degrees

Rect grown(Rect r, float margin) {
  return {{r.min.x - margin, r.min.y - margin}, {r.max.x + margin, r.max.y + margin}};
}

Rect merged(Rect a, Rect b) {
  return {{std::min(a.min.x, b.min.x), std::min(a.min.y, b.min.y)},
          {std::max(a.max.x, b.max.x), std::max(a.max.y, b.max.y)}};
}

Rect shifted(Rect r, Vec2 d) { return {r.min + d, r.max + d}; }

void classify(Vec2 normal, MoveResult& result) {
  if (normal.y > kGroundNormalY) {
    result.below = true;
  } else if (normal.y < -kGroundNormalY) {
    result.above = true;
  } else {
    result.sides = true;
  }
}

}  // namespace

bool PhysicsWorld::solid_for(uint32_t mover, uint32_t other) const {
  const Proxy& p = proxies_[other];
  if (other == mover || !(p.flags & kActive) || (p.flags & kTrigger)) return false;
  return layers_collide(bodies_[mover].desc.layer, bodies_[other].desc.layer) && !pair_ignored(mover, other);
}

void PhysicsWorld::gather_solids(uint32_t mover, const Rect& area) {
  candidates_.clear();
  const float mid = 0.5f * (area.min.x + area.max.x), half = 0.5f * (area.max.x - area.min.x);
  if (const auto* near = solids_near(mid, half)) {
    for (const SolidColumns::Item& item : *near)
      if (item.bounds.overlaps(area) && solid_for(mover, item.slot)) candidates_.push_back(item.slot);
    return;
  }
  for (uint32_t slot : solid_slots_)
    if (proxies_[slot].bounds.overlaps(area) && solid_for(mover, slot)) candidates_.push_back(slot);
}

bool PhysicsWorld::resolve_contacts(RoundedBox& shape, MoveResult& result) const {
  bool touched = false;
  for (int push = 0; push < kMaxPushesPerStep; ++push) {
    Penetration deepest{};
    for (uint32_t slot : candidates_) {
      auto pen = penetration(shape, proxies_[slot].shape);
      if (pen && pen->depth > deepest.depth) deepest = *pen;
    }
    if (deepest.depth <= 0) break;
    shape.center += deepest.normal * deepest.depth;
    classify(deepest.normal, result);
    touched = true;
  }
  return touched;
}

MoveResult PhysicsWorld::move_controller(ColliderId id, Vec2 displacement) {
  Body* b = body(id);
  if (!b) return {};
  uint32_t slot = id.index;
  Proxy& proxy = proxies_[slot];
  if (!(proxy.flags & kActive) || (proxy.flags & kTrigger)) return {};
  if (proxy.shape.half.x > 0 || proxy.shape.radius <= 0) {
    Log::error("Physics: only capsules and balls can be moved as controllers");
    return {};
  }
  if (!std::isfinite(displacement.x) || !std::isfinite(displacement.y)) {
    Log::warning("Physics: non-finite controller move ignored");
    return {};
  }
  float max_step = std::max(proxy.shape.radius * kStepOfRadius, 1e-3f);
  int steps = std::clamp(int(std::ceil(displacement.length() / max_step)), 1, kMaxSteps);
  Rect area = merged(proxy.bounds, shifted(proxy.bounds, displacement));
  gather_solids(slot, grown(area, proxy.shape.radius));

  MoveResult result;
  RoundedBox shape = proxy.shape;
  Vec2 start = shape.center;
  Vec2 step = displacement / float(steps);
  for (int i = 0; i < steps; ++i) {
    shape.center += step;
    resolve_contacts(shape, result);
  }
  result.moved = shape.center - start;
  b->position += result.moved;
  b->last_move = result;
  refresh_proxy(slot);
  return result;
}

bool PhysicsWorld::is_grounded(ColliderId id) const {
  const Body* b = body(id);
  return b && b->last_move.below;
}

MoveResult PhysicsWorld::last_move(ColliderId id) const {
  const Body* b = body(id);
  return b ? b->last_move : MoveResult{};
}

}  // namespace engine
