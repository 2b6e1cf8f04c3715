#include "bot/fight_progress.hpp"

#include "enemies/enemy.hpp"
#include "game/active_level.hpp"
#include "game/gi.hpp"

namespace vorlash {

void FightProgress::begin_room() { *this = {}; }

void FightProgress::look(bool aiming) {
  float health = 0;
  size_t alive = 0;
  for (const auto& ref : GI::level.enemys) {
    Unit* u = ref.get();
    if (!u || !u->is_alive()) continue;
    ++alive;
    // An armoured enemy loses a plate to each hit before any health.
    if (const auto* e = dynamic_cast<const Enemy*>(u)) health += e->health + static_cast<float>(e->quantity_armor);
  }
  // A new enemy (summoned, risen, split) adds health without undoing the damage done.
  bool hurt = alive < alive_ || (alive == alive_ && health < health_ - 0.5f);
  since_damage_ = hurt ? 0 : since_damage_ + 1;
  since_shot_ = aiming ? 0 : since_shot_ + 1;
  health_ = health;
  alive_ = alive;
}

}  // namespace vorlash
