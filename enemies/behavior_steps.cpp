// The behaviour flags an enemy's tick runs, one step each, in the order its definition lists them.
#include <array>

#include "enemies/enemy.hpp"

namespace vorlash {
namespace {

// A multiple attacker runs its listed attacks in turn, the ranged shot and the summon.
void multiple_attack(Enemy& e) {
  for (Behaviors b : e.attacks) {
    if (b == RANGED_LOOK_PLAYER)
      e.handle_ranged_behavior(true);
    else if (b == SUMMONER)
      e.handle_sumonner_behavior();
    if (e.is_dead) return;
  }
}

constexpr std::array<BehaviorStep, BEHAVIORS_COUNT> make_steps() {
  std::array<BehaviorStep, BEHAVIORS_COUNT> steps{};
  steps[RANGED] = [](Enemy& e) { e.handle_ranged_behavior(false); };
  steps[RANGED_LOOK_PLAYER] = [](Enemy& e) { e.handle_ranged_behavior(true); };
  steps[SUMMONER] = [](Enemy& e) { e.handle_sumonner_behavior(); };
  steps[CHARGER] = [](Enemy& e) { e.handle_charger_behavior(); };
  steps[HEALER] = [](Enemy& e) { e.handle_healer_behavior(); };
  steps[LOOK_AT] = [](Enemy& e) { e.handle_look_at_behavior(); };
  steps[BURROWER] = [](Enemy& e) { e.handle_burrower_behavior(); };
  steps[SHOCKWAVE] = [](Enemy& e) { e.handle_shockwave_behavior(); };
  steps[JUMP_STOMP] = [](Enemy& e) { e.handle_jump_stomp_behavior(); };
  steps[UP_DOWN_PLATFORM] = [](Enemy& e) { e.handle_up_down_platform_behavior(); };
  steps[AREA_CASTER] = [](Enemy& e) { e.handle_area_caster_behavior(); };
  steps[MULTIPLE_ATTACK] = multiple_attack;
  return steps;
}

constexpr std::array<BehaviorStep, BEHAVIORS_COUNT> kSteps = make_steps();

}  // namespace

BehaviorStep behavior_step(Behaviors flag) {
  auto i = static_cast<size_t>(flag);
  return i < kSteps.size() ? kSteps[i] : nullptr;
}

}  // namespace vorlash
