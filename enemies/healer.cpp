// HEALER: every `time_between_heal` seconds it heals the ally it looks after, the nearest wounded
// one, else the first in the room's list (whom FOLLOW_ALLIE then follows); never another follower.
#include "enemies/enemy.hpp"
#include "game/active_level.hpp"
#include "game/gi.hpp"

namespace vorlash {
namespace {

constexpr float kFullHealthScore = 99999;

}  // namespace

Enemy* Enemy::get_nearby_allie() const {
  engine::Vec3 from = transform().position() + engine::Vec3{0, 0.5f, 0};
  Enemy* best = nullptr;
  float best_score = 0;
  for (const engine::Ref<Unit>& unit : GI::level.enemys) {
    auto* other = dynamic_cast<Enemy*>(unit.get());
    // Followers are not followed: two healers after each other would climb out of the room.
    if (!other || other == this || !other->is_alive() || other->type_movement == Movement_Type::FOLLOW_ALLIE) continue;
    engine::Vec3 d = other->transform().position() - from;
    float score = other->health == other->max_health ? kFullHealthScore : d.x * d.x + d.y * d.y;
    if (!best || score < best_score) {
      best = other;
      best_score = score;
    }
  }
  return best;
}

void Enemy::handle_healer_behavior() {
  Enemy* ally = get_nearby_allie();
  allie_target = ally ? &ally->object() : nullptr;
  if (!ally || !(time > last_heal_time + time_between_heal)) return;
  last_heal_time = time;
  show_effect("priest_heal", ally->transform().position(), &ally->transform());
  ally->heal(heal_amount);
}

}  // namespace vorlash
