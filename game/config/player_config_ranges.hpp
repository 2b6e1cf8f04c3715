#pragma once
// The sane range of every number of the tuning record. A record from outside with a number beyond
// its range, or an experience table that does not rise, cannot be played (a shot rate of 1e30, a
// level-up for no experience) and is refused as a whole. The built-in value of each field lies well
// inside its range, so the ranges leave room to tune and refuse only what no tuning means.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "game/config/player_config.hpp"

namespace vorlash {

struct TuningRange {
  double low = 0;
  double high = 0;
  // For a list: how many entries it may have (each entry within low and high).
  size_t fewest = 0;
  size_t most = 0;
};

// The range of a field by its key, and of a prize row's fields as "prizes.power" and so on.
std::optional<TuningRange> tuning_range(std::string_view key);
// Why `config` cannot be played: the first number out of its range or table that does not rise,
// naming its key; empty when it can.
std::string tuning_problem(const Player_Config& config);

}  // namespace vorlash
