/*
 * Answers the motion step's questions about the room with physics queries, and carries out its
 * moves through a character controller. The controller and layer masks come from bind; without a
 * controller a move goes nowhere. Before each move the open platforms are compared with those
 * already ignored, and only the differences change the controller's collisions.
 */
#include "player/physics_motion_world.hpp"

#include <algorithm>

#include "engine/physics/components/collider.hpp"
#include "engine/physics/components/physics.hpp"

namespace vorlash {

namespace {
using engine::Vec2;
using engine::Vec3;

constexpr size_t kMaxContacts = 4;

bool is_ice(const engine::Collider& c) {
  const std::string& tag = c.object().tag;
  return tag == "IceGround" || tag == "IcePlatform";
}

Vec3 at(Vec2 p) { return {p.x, p.y, 0}; }

bool holds(const std::array<BodyId, OpenPlatforms::kParked + 1>& list, BodyId body) {
  return std::find(list.begin(), list.end(), body) != list.end();
}
}  // namespace

void PhysicsMotionWorld::bind(engine::CharacterController* controller, uint32_t layer_collision,
                              uint32_t layer_platform) {
  controller_ = controller;
  layer_collision_ = layer_collision;
  layer_platform_ = layer_platform;
}

size_t PhysicsMotionWorld::overlap(Vec2 center, float radius, std::span<Contact> out) const {
  std::array<engine::Collider*, kMaxContacts> hits{};
  // Capped by both arrays, so neither is overrun: a caller's two slots ask for at most two hits.
  std::span<engine::Collider*> buffer(hits.data(), std::min(out.size(), hits.size()));
  size_t n = engine::Physics::overlap_sphere(at(center), radius, buffer, layer_collision_, false);
  for (size_t i = 0; i < n; ++i) out[i] = {hits[i]->id(), is_ice(*hits[i])};
  return n;
}

BodyId PhysicsMotionWorld::platform_ray(Vec2 origin, bool up, float length) const {
  auto hit = engine::Physics::raycast(at(origin), up ? Vec3{0, 1, 0} : Vec3{0, -1, 0}, length, layer_platform_);
  return hit && hit->collider ? hit->collider->id() : BodyId{};
}

bool PhysicsMotionWorld::solid_above(Vec2 origin, float length) const {
  // Platforms are masked out, so a one-way platform overhead doesn't end a jump's rise.
  return engine::Physics::raycast(at(origin), {0, 1, 0}, length, layer_collision_ & ~layer_platform_).has_value();
}

std::optional<PlatformSpan> PhysicsMotionWorld::platform(BodyId body) const {
  const engine::Collider* c = engine::Collider::from_id(body);
  if (!c) return std::nullopt;
  // Assumes a collider centred on its transform: at y 3 and 0.4 tall, its top is 3.2.
  return PlatformSpan{c->transform().position().y, c->bounds().size().y * 0.5f};
}

BodyMove PhysicsMotionWorld::move(Vec2 feet, Vec2 delta, const OpenPlatforms& open) {
  if (!controller_) return {feet, {}, false, false, false};
  pass(open);
  // The controller moves from its own position, not from `feet`; its position afterwards becomes
  // the state's feet.
  engine::MoveResult r = controller_->move(at(delta));
  Vec3 now = controller_->transform().position();
  return {{now.x, now.y}, r.moved, r.sides, r.above, r.below};
}

void PhysicsMotionWorld::pass(const OpenPlatforms& open) {
  std::array<BodyId, OpenPlatforms::kParked + 1> want{};
  want[0] = open.tracked;
  std::copy(open.parked.begin(), open.parked.end(), want.begin() + 1);
  // Releasing comes first to free slots. A platform that went from tracked to parked is still
  // wanted, so it stays ignored throughout.
  for (BodyId& body : passed_) {
    if (body.is_null() || holds(want, body)) continue;
    if (controller_)
      if (const engine::Collider* c = engine::Collider::from_id(body))
        engine::Physics::ignore_collision(c, controller_, false);
    body = {};
  }
  // What remains in passed_ is also in `want`, an array of equal size, so a new body finds a null
  // slot.
  for (BodyId body : want) {
    if (body.is_null() || holds(passed_, body)) continue;
    const engine::Collider* c = engine::Collider::from_id(body);
    if (!c || !controller_) continue;
    engine::Physics::ignore_collision(c, controller_, true);
    *std::find(passed_.begin(), passed_.end(), BodyId{}) = body;
  }
}

}  // namespace vorlash
