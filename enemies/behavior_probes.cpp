#include "enemies/behavior_probes.hpp"

#include <algorithm>

#include "enemies/enemy.hpp"
#include "engine/physics/components/physics.hpp"
#include "game/gi.hpp"
#include "game/hero.hpp"

namespace vorlash {
namespace {

// A walker looks at the hero's mid-height at most: a big body's middle would look over its head.
constexpr float kSightHeight = 0.6f;

engine::Vec3 sight_origin(const Enemy& e) {
  engine::Vec3 at = e.transform().position();
  if (e.m_collider && e.m_collider->center().y > 0) at.y += std::min(e.m_collider->center().y, kSightHeight);
  return at;
}

}  // namespace

engine::Object* standing_decoy() {
  Hero* hero = GI::player.get();
  return hero ? hero->decoy() : nullptr;
}

Sighted look_ahead(const Enemy& e, float length, uint32_t mask) {
  engine::Object* decoy = standing_decoy();
  if (decoy) mask |= kDecoyMask;
  engine::Vec3 facing = e.transform().right() * static_cast<float>(e.is_right);
  // The decoy's body is a trigger, so triggers count only while it stands.
  auto hit = engine::Physics::raycast(sight_origin(e), facing, length, mask, decoy != nullptr);
  if (!hit || !hit->collider) return Sighted::Nothing;
  const engine::Object& seen = hit->collider->object();
  Hero* hero = GI::player.get();
  if (seen.tag == "Player" && hero && &seen == &hero->object()) return Sighted::Player;
  if (seen.tag == "Dummy" && decoy) return Sighted::Decoy;
  return Sighted::Nothing;
}

engine::Vec3 Enemy::body_centre() const {
  engine::Vec3 at = transform().position();
  if (m_collider) at.y += m_collider->center().y;
  return at;
}

std::optional<engine::Vec3> ground_below(engine::Vec3 from, float length, uint32_t mask) {
  auto hit = engine::Physics::raycast(from, {0, -1, 0}, length, mask);
  if (!hit) return std::nullopt;
  return engine::Vec3{hit->point.x, hit->point.y, from.z};
}

}  // namespace vorlash
