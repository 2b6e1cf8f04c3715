#include "combat/sight.hpp"

#include <array>
#include <cmath>

#include "engine/physics/components/physics.hpp"
#include "game/active_level.hpp"
#include "game/gi.hpp"

namespace vorlash {

namespace {

engine::Vec3 eye_at(engine::Vec3 base_pos) { return base_pos + engine::Vec3{0, 0.5f, 0}; }

// The flat offset from the eye to `u`.
engine::Vec3 offset_to(const Unit& u, engine::Vec3 eye) {
  engine::Vec3 v = u.position() - eye;
  v.z = 0;
  return v;
}

bool sees(engine::Vec3 eye, engine::Vec3 v, float d2) {
  constexpr uint32_t kSightMask = engine::layer_bit(engine::kLayerGround) | engine::layer_bit(engine::kLayerEnemy);
  // The ray runs twice the distance, so for an enemy 3 units away it reaches 6 and does not end
  // right at the unit's position.
  auto hit = engine::Physics::raycast(eye, v.normalized(), 2 * std::sqrt(d2), kSightMask);
  return hit && hit->collider && hit->collider->object().layer != engine::kLayerGround;
}

// In the list's order, looking past what is no nearer than the best so far.
Unit* nearest_visible_in_order(engine::Vec3 eye) {
  Unit* best = nullptr;
  float best_d2 = 0;
  for (const engine::Ref<Unit>& ref : GI::level.enemys) {
    Unit* u = ref.get();
    if (!u || !u->is_alive()) continue;
    engine::Vec3 v = offset_to(*u, eye);
    float d2 = v.sqr_length();
    if (best && d2 >= best_d2) continue;
    if (sees(eye, v, d2)) {
      best = u;
      best_d2 = d2;
    }
  }
  return best;
}

}  // namespace

// Nearest first, so the first one in sight is the answer and the farther ones need no ray; among
// equally near ones the list's order decides, as it does walking the list. A distance that is no
// number is never in sight (its ray has no length).
Unit* nearest_visible_enemy(engine::Vec3 base_pos) {
  const engine::Vec3 eye = eye_at(base_pos);
  struct Near {
    float d2;
    Unit* unit;
    engine::Vec3 v;
  };
  constexpr size_t kMost = 64;
  std::array<Near, kMost> near;
  size_t n = 0;
  for (const engine::Ref<Unit>& ref : GI::level.enemys) {
    Unit* u = ref.get();
    if (!u || !u->is_alive()) continue;
    engine::Vec3 v = offset_to(*u, eye);
    float d2 = v.sqr_length();
    if (std::isnan(d2)) continue;
    if (n == kMost) return nearest_visible_in_order(eye);
    // Placed by insertion behind every one as near: ties keep the list's order.
    size_t at = n++;
    for (; at > 0 && near[at - 1].d2 > d2; --at) near[at] = near[at - 1];
    near[at] = {d2, u, v};
  }
  for (size_t i = 0; i < n; ++i)
    if (sees(eye, near[i].v, near[i].d2)) return near[i].unit;
  return nullptr;
}

bool sees_enemy(engine::Vec3 base_pos, const Unit& enemy) {
  const engine::Vec3 eye = eye_at(base_pos);
  engine::Vec3 v = offset_to(enemy, eye);
  return sees(eye, v, v.sqr_length());
}

bool any_enemy_visible(engine::Vec3 base_pos) {
  const engine::Vec3 eye = eye_at(base_pos);
  for (const engine::Ref<Unit>& ref : GI::level.enemys) {
    Unit* u = ref.get();
    if (!u || !u->is_alive()) continue;
    engine::Vec3 v = offset_to(*u, eye);
    if (sees(eye, v, v.sqr_length())) return true;
  }
  return false;
}

}  // namespace vorlash
