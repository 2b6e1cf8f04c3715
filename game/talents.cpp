#include "game/talents.hpp"

#include <algorithm>

#include "engine/core/random.hpp"
#include "game/config/player_config.hpp"
#include "game/gi.hpp"
#include "game/upgrade.hpp"

namespace vorlash {

int64_t talent_total() {
  int64_t total = 0;
  for (int i = 0; i <= RESERVED_FOR_PERM_UPDATE_4; ++i) total += GI::upgrades[static_cast<size_t>(i)];
  return total;
}

int64_t next_talent_price() { return talent_price(GI::config, talent_total()); }

int draw_talent(std::span<const int32_t> levels) {
  if (levels.empty()) return 0;
  const int32_t lowest = *std::min_element(levels.begin(), levels.end());
  const int64_t ceiling = 2 * int64_t{lowest} + 2;
  // The lowest tile always qualifies, so the draw ends; with a ceiling it takes few tries.
  for (;;) {
    const int c = engine::Random::range(0, static_cast<int>(levels.size()));
    if (levels[static_cast<size_t>(c)] <= ceiling) return c;
  }
}

}  // namespace vorlash
