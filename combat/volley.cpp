/*
 * Turns the shooter's perks into shot slots and into the seconds between volleys. Each perk pass
 * copies the slots laid before it, so the order of the passes sets the count: 1 shot, 2 with the
 * rear shot, 8 with the gatling trail, 24 with the diagonals. Used slots are packed from index 0.
 */
#include "combat/shoots.hpp"
#include "engine/core/math.hpp"
#include "game/config/player_config.hpp"
#include "game/gi.hpp"

namespace vorlash {

int32_t lay_out_volley(ShootArray& shoots, engine::Vec3 target, const Shooter& shooter) {
  for (Shoots& s : shoots) s.reset();
  int32_t n = 0;
  shoots[n++].add_shoot(target, {}, 0, 1);
  if (shooter.has(REAR_SHOT)) shoots[n++].add_shoot(-target, -target, 0, 1);
  if (shooter.has(GATLING)) {
    static constexpr std::array<std::array<float, 2>, 3> kTrail{{{0.06f, 0.3f}, {0.12f, 0.2f}, {0.18f, 0.1f}}};
    // The count is frozen here so that the loop does not copy its own copies.
    const int32_t present = n;
    for (int32_t k = 0; k < present; ++k)
      for (const auto& [delay, mult] : kTrail) shoots[n++].add_shoot(shoots[k].target, shoots[k].offset, delay, mult);
  }
  if (shooter.has(DIAGONAL_SHOT)) {
    const int32_t present = n;
    for (int32_t k = 0; k < present; ++k)
      for (float angle : {25.f, -25.f})
        shoots[n++].add_shoot(engine::rotate_z(shoots[k].target, angle), shoots[k].offset, shoots[k].delay, 0.5f);
  }
  return n;
}

// Perk bonuses add up before the gatling factor and base speed multiply them: a sum of 1.5 at base
// speed 2 gives rate 3, or a third of a second.
float fire_interval(const Shooter& shooter) {
  const Player_Config& c = GI::config;
  float x = 1 + c.upgrade_attack_speed_inc * static_cast<float>(shooter.stacks(MORE_ATTACK_SPEED)) +
            c.upgrade_fire_rate_plus_inc * static_cast<float>(shooter.stacks(FIRE_RATE_PLUS)) +
            0.05f * shooter.stand_still_time * static_cast<float>(shooter.stacks(UNBREAKABLE_SHOOTER));
  if (shooter.has(GATLING)) x *= c.gatling_fire_rate_multiplier;
  float rate = x * c.base_attack_speed;
  // A tuning record with no attack speed must not fire every tick.
  return rate > 1e-4f ? 1 / rate : 1e4f;
}

}  // namespace vorlash
