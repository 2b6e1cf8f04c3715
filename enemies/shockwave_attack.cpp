// SHOCKWAVE: every `time_between_shockwave` seconds, while the hero (or its decoy) is anywhere
// along its facing, ground or no ground between, it sends a wave along the floor it stands on.
#include "enemies/behavior_probes.hpp"
#include "enemies/enemy.hpp"
#include "enemies/shockwave.hpp"
#include "engine/physics/components/physics.hpp"

namespace vorlash {
namespace {

constexpr float kSightRange = 999;
constexpr float kWaveSpeed = 5;
// Started this far above the floor: a wave that starts inside the floor stops on its first frame.
constexpr float kAboveGround = 0.05f;

engine::Vec3 wave_start(const Enemy& e) {
  engine::Vec3 at = e.transform().position();
  uint32_t mask = kGroundMask | (e.ground_only ? 0u : kPlatformMask);
  engine::Vec3 from = e.body_centre() + engine::Vec3{0, 0.25f, 0};
  float reach = from.y - at.y + 1.5f;
  if (auto ground = ground_below(from, reach, mask)) return {at.x, ground->y + kAboveGround, at.z};
  return at;
}

}  // namespace

bool Enemy::can_shockwave() const {
  // Only the hero and the decoy are looked for, so ground does not hide them.
  return look_ahead(*this, kSightRange, kPlayerMask) != Sighted::Nothing;
}

void Enemy::handle_shockwave_behavior() {
  if (counter_shockwave > 0) {
    counter_shockwave -= dt;
    return;
  }
  if (!can_shockwave()) return;
  counter_shockwave = time_between_shockwave;
  engine::Vec3 facing = engine::Vec3{1, 0, 0} * static_cast<float>(is_right);
  spawn_shockwave(*this, wave_start(*this), facing, kWaveSpeed);
}

}  // namespace vorlash
