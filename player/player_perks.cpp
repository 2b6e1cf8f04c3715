// Taking a perk: its stack, then what the catalogue says taking it does at once.
#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

#include "combat/perk_catalogue.hpp"
#include "combat/perk_circle.hpp"
#include "engine/core/binding.hpp"
#include "engine/core/log.hpp"
#include "game/run_hud.hpp"
#include "player/player.hpp"

namespace vorlash {

namespace {
// Heals and the like saturate long before this, so a huge stack count costs a bounded loop.
constexpr int32_t kMaxEffectRepeats = 64;
}  // namespace

// An index without a catalogue row, or a stack count of zero or less, changes nothing. run_start
// relies on this when it passes in granted_at_run_start entry by entry.
void Player::upgrade(int32_t index, int32_t stacks) {
  const PerkRow* row = Upgrade_System::row(index);
  if (!row || stacks <= 0) return;
  int32_t& level = run_upgrades[static_cast<size_t>(index)];
  // Added in 64 bits and then capped, so a level near the int32 limit stays at the limit instead
  // of overflowing.
  level = static_cast<int32_t>(std::min<int64_t>(int64_t{level} + stacks, std::numeric_limits<int32_t>::max()));
  auto show = [](engine::Object* o) {
    if (o) o->set_active(true);
  };
  const Player_Config& c = GI::config;
  // The effect runs once per stack added, up to the cap: 100 stacks raise the level by 100 but
  // heal 64 times.
  for (int32_t i = 0; i < std::min(stacks, kMaxEffectRepeats); ++i) {
    switch (row->on_take) {
      case OnTake::Nothing: return;
      case OnTake::HealMaxFraction:
        heal(max_health() * c.angel_heal);
        refresh_health_steps();
        break;
      case OnTake::HealLifePlus:
        // The level is raised before this loop because heal() caps at max_health(), which reads
        // run_upgrades. The new stack's extra room is therefore already there to heal into.
        heal(c.upgrade_life_per_life_plus);
        refresh_health_steps();
        break;
      case OnTake::ShowDash: show(button_dash); break;
      case OnTake::ShowLevitate: show(button_levitate); break;
      case OnTake::ShowStomp: show(button_stomp); break;
      case OnTake::SwitchOn: show(perk_object(index)); break;
      case OnTake::CutToMaximum:
        // The new stack already counts in max_health(), so 100 health under a new maximum of 80
        // becomes 80.
        health = std::min(health, max_health());
        refresh_health_steps();
        break;
      case OnTake::Dwarf: dwarfize(); break;
    }
  }
}

engine::Object* Player::perk_object(int32_t index) const {
  constexpr std::array<int32_t, 4> kCircles{FIRE_CIRCLE, ICE_CIRCLE, HOLY_CIRCLE, BOLT_CIRCLE};
  // Circles pair up by position, so kCircles must keep the same order as perk_circles.
  for (size_t i = 0; i < kCircles.size(); ++i)
    if (kCircles[i] == index && perk_circles[i]) return &perk_circles[i]->object();
  return nullptr;
}

void Player::dwarfize() {
  engine::Vec3 s = transform().local_scale();
  // Only an unscaled hero shrinks, so further stacks leave 0.6 alone instead of making it 0.36.
  if (s.x == 1 && s.y == 1 && s.z == 1) transform().set_local_scale({0.6f, 0.6f, 0.6f});
}

void Player::refresh_health_steps() {
  float m = max_health();
  RunHud& hud = engine::Bound<RunHud>::get();
  hud.show_health(m > 0 ? std::clamp(health / m, 0.f, 1.f) : 0.f);
  // One step stands for 100 maximum health: 250 gives 2.5 steps.
  hud.show_health_steps(m / 100);
}

}  // namespace vorlash
