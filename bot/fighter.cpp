/*
 * Chooses who plays the hero: NoviceBot for the Novice skill, FightBot for any other value.
 */
#include "bot/fighter.hpp"

#include "bot/fight_bot.hpp"
#include "bot/novice_bot.hpp"

namespace vorlash {

std::unique_ptr<Fighter> make_fighter(BotSkill skill) {
  if (skill == BotSkill::Novice) return std::make_unique<NoviceBot>();
  return std::make_unique<FightBot>();
}

}  // namespace vorlash
