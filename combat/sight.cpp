#include "combat/sight.hpp"

#include <cmath>

#include "engine/physics/components/physics.hpp"
#include "game/active_level.hpp"
#include "game/gi.hpp"

namespace vorlash {

Unit* nearest_visible_enemy(engine::Vec3 base_pos) {
  constexpr uint32_t kSightMask = engine::layer_bit(engine::kLayerGround) | engine::layer_bit(engine::kLayerEnemy);
  const engine::Vec3 eye = base_pos + engine::Vec3{0, 0.5f, 0};
  Unit* best = nullptr;
  float best_d2 = 0;
  for (const engine::Ref<Unit>& ref : GI::level.enemys) {
    Unit* u = ref.get();
    if (!u || !u->is_alive()) continue;
    engine::Vec3 v = u->position() - eye;
    v.z = 0;
    float d2 = v.sqr_length();
    if (best && d2 >= best_d2) continue;
    auto hit = engine::Physics::raycast(eye, v.normalized(), 2 * std::sqrt(d2), kSightMask);
    if (hit && hit->collider && hit->collider->object().layer != engine::kLayerGround) {
      best = u;
      best_d2 = d2;
    }
  }
  return best;
}

}  // namespace vorlash
