// The three consumable powers. Their durations run as conditions on whoever they touch.
#include <algorithm>
#include <vector>

#include "engine/core/binding.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "fx/visual_effects.hpp"
#include "game/active_level.hpp"
#include "game/config/player_config.hpp"
#include "game/power.hpp"
#include "game/power_bar.hpp"
#include "player/player.hpp"

namespace vorlash {
namespace {

float duration_of(Power p) {
  const std::vector<float>& d = GI::config.power_duration;
  auto i = static_cast<size_t>(p);
  // A power without an entry in the configured list lasts 0 seconds instead of reading past its
  // end.
  return i < d.size() ? d[i] : 0.f;
}

}  // namespace

void Player::use_power(int32_t powerIndex) {
  if (powerIndex < 0 || powerIndex >= POWER_COUNT) return;
  // A reference into the global counters, so the decrement below lasts beyond this call. The use
  // is spent before the power runs.
  int32_t& left = GI::power_uses_left[static_cast<size_t>(powerIndex)];
  if (left <= 0) return;
  left -= 1;
  switch (powerIndex) {
    case FROST_NOVA: use_frostnova(); break;
    case ARMAGEDDON: use_armageddon(); break;
    case INVINCIBILITY: use_invincibility(); break;
    default: break;
  }
  engine::Log::infof("Player: used power {}, {} left", powerIndex, left);
  engine::Bound<PowerBar>::get().refresh();
}

void Player::use_frostnova() {
  GI::frost_nova_used += 1;
  VisualEffects::SpawnAtPosition("frost_nova", transform().position() + engine::Vec3{0, 0.8f, 0});
  float d = duration_of(FROST_NOVA);
  for (const engine::Ref<Unit>& ref : GI::level.enemys)
    if (Unit* u = ref.get(); u && u->is_alive()) u->add_condition(COLD, d);
}

void Player::use_armageddon() {
  GI::armageddon_used += 1;
  // A copy: each death takes its enemy off the room's list.
  std::vector<engine::Ref<Unit>> doomed = GI::level.enemys;
  // Life is checked again at each turn, so an enemy that went earlier in the loop is skipped.
  for (const engine::Ref<Unit>& ref : doomed)
    if (Unit* u = ref.get(); u && u->is_alive()) u->death(true);
}

// Writes the condition's fields directly, because add_condition returns early while INVINCIBLE is
// active and could not lengthen a short one already running.
void Player::use_invincibility() {
  GI::invincibility_used += 1;
  // Never shortens a longer invincibility already running (a revive's, a dash's).
  const float d = duration_of(INVINCIBILITY);
  const float t = static_cast<float>(engine::Time::time());
  const size_t i = INVINCIBLE;
  // Started at 10 s for 2 s, at 11 s there is 1 s remaining, so a power lasting 5 s replaces it.
  float remaining = condition_active(INVINCIBLE) ? last_time_conditions[i] + conditions_duration[i] - t : 0.f;
  // A count of -1 is one that expire_conditions skips; giving it a duration here would make it
  // end.
  if (conditions[i] == -1 || remaining >= d) return;
  conditions[i] = std::max(conditions[i], 1);
  last_time_conditions[i] = t;
  conditions_duration[i] = d;
}

}  // namespace vorlash
