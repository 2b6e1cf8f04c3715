#pragma once
// The permanent talents' rules apart from their screen: how many are owned, what the next costs
// and which one a purchase raises. The levels live in the first slots of GI::upgrades.
#include <cstdint>
#include <span>

namespace vorlash {

// Talent levels bought so far: the twelve talent slots, the reserved ones included.
int64_t talent_total();
// The gold the next talent costs now (talent_price of the tuning record in GI::config).
int64_t next_talent_price();
// The talent a purchase raises, drawn from the game's random source among `levels` (one per tile):
// any tile at most two levels above twice the lowest one, so the least developed catch up.
int draw_talent(std::span<const int32_t> levels);

}  // namespace vorlash
