// LOOK_AT: it faces its target, with a dead zone of one unit so it does not flicker when the target
// stands right above it.
#include <cmath>

#include "enemies/enemy.hpp"

namespace vorlash {

void Enemy::handle_look_at_behavior() {
  engine::Object* aim = choose_target();
  if (!aim) return;
  float dx = transform().position().x - aim->transform().position().x;
  if (dx > 1)
    is_right = -1;
  else if (dx < -1)
    is_right = 1;
  else
    return;
  if (!gfx) return;
  // The picture faces left with a positive z scale.
  engine::Vec3 s = gfx->local_scale();
  s.z = is_right < 0 ? std::fabs(s.z) : -std::fabs(s.z);
  gfx->set_local_scale(s);
}

}  // namespace vorlash
