#pragma once
// Which way to get out of the way: a few simple moves (stand, run either way, a full jump or a
// hop, straight or to either side) played on the hero model from the hero's real state and tested
// tick by tick against the shots and bodies it sees; the first move in that order that nothing
// touches within the look ahead wins, else the one that is touched last.
#include <array>
#include <cstdint>
#include <span>

#include "bot/nav_model.hpp"
#include "bot/threat_watch.hpp"

namespace vorlash {

struct DodgeMove {
  int8_t dir = 0;     // held for the whole move
  int jump_hold = 0;  // ticks W is held from the press; 0 no jump
  bool operator==(const DodgeMove&) const = default;
};

// The keys of tick `tick` of `move`; `release_first` when W was held at its start, so the press
// needs one tick of release before it.
TickInput dodge_input(const DodgeMove& move, int tick, bool release_first);

struct DodgeSituation {
  const NavRoom* room = nullptr;
  HeroMotion motion;
  HeroState hero;
  bool was_jump = false;  // W held before this tick
  std::span<const Mover> movers;
  HeroShape shape;
};

// The first tick (0-based) at which playing `move` from its tick `from` gets the hero touched,
// or -1 when nothing touches it within `ticks` ticks; `by` receives what touches.
int first_touch(const DodgeSituation& s, const DodgeMove& move, int from, bool release_first, int ticks,
                const Mover** by = nullptr);

// The moves tried, `away` being the side away from the threat. With `ahead` (the side the hero is
// on its way to, 0 none) the moves that keep going that way come first: a shot is jumped while
// walking on, or a shooter that fires faster than the hero walks pushes it back for ever.
std::array<DodgeMove, 9> dodge_moves(int8_t away, int8_t ahead = 0);

struct DodgeChoice {
  DodgeMove move;
  int touch = -1;  // its first touch, -1 none
};
DodgeChoice choose_dodge(const DodgeSituation& s, int8_t away, int ticks, int8_t ahead = 0);

}  // namespace vorlash
