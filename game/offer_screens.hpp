#pragma once
// The screens on which the hero is offered perks, as the room, the hero and the friendly
// characters ask for them: the zone's starting perk, the run level-ups, the angel's two perks and
// the travelling merchant's hidden one. The in-run interface implements it; play stands still
// while one is open.
#include <string_view>

namespace vorlash {

class OfferScreens {
 public:
  static constexpr std::string_view kBindingName = "OfferScreens";
  virtual ~OfferScreens() = default;

  // The first room of a zone: a level-up roulette with both rerolls.
  virtual void open_starting_perk() = 0;
  // `count` run levels just gained: one roulette each, with both rerolls.
  virtual void open_level_ups(int count) = 0;
  // The angel: two perks at once, no reroll.
  virtual void open_angel() = 0;
  // The merchant: one hidden perk, shown after a rewarded advertisement.
  virtual void open_merchant() = 0;
  // The level-up screen is open (the room exit and the pause wait for it).
  virtual bool level_up_open() const = 0;
};

}  // namespace vorlash
