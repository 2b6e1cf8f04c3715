// AREA_CASTER: every `ac_cooldown_time` seconds it marks the hero's spot, and `ac_time_to_activate`
// seconds later the spot is struck: a fixed 100 damage to the hero if it is still within `ac_range`.
// A ring of that range stands on the spot meanwhile.
#include <array>

#include "enemies/behavior_probes.hpp"
#include "enemies/enemy.hpp"
#include "enemies/telegraph.hpp"
#include "engine/physics/components/physics.hpp"
#include "game/gi.hpp"
#include "game/hero.hpp"

namespace vorlash {
namespace {

constexpr float kStrikeDamage = 100;

void strike(Enemy& e) {
  std::array<engine::Collider*, 2> hits{};
  if (engine::Physics::overlap_sphere(e.ac_target_position, e.ac_range, hits, kPlayerMask) == 0) return;
  if (Hero* hero = GI::player.get()) hero->take_damage(kStrikeDamage, false);
}

}  // namespace

void Enemy::handle_area_caster_behavior() {
  if (is_ac_enabled && ac_last_time_enabled >= ac_time_to_activate) {
    strike(*this);
    is_ac_enabled = false;
    if (TelegraphMark* mark = telegraph()) mark->hide();
  }
  if (!is_ac_enabled && ac_last_time_enabled >= ac_cooldown_time) {
    if (Hero* hero = GI::player.get()) {
      ac_target_position = hero->position();
      is_ac_enabled = true;
      ac_last_time_enabled -= ac_cooldown_time;
      // The marked spot is shown until the strike, so the hero can leave it in time.
      if (TelegraphMark* mark = telegraph()) mark->show(ac_target_position, ac_range, ac_time_to_activate);
    }
  }
  ac_last_time_enabled += dt;
}

}  // namespace vorlash
