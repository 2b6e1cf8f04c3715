#pragma once
// Where the in-run screens read a perk's title and hint. Until the perk catalogue is wired in the
// title is made from the perk's enum name and the hint repeats it; the catalogue replaces the
// two functions at start-up.
#include <cstdint>
#include <functional>
#include <string>

namespace vorlash::hud {

struct PerkTexts {
  static inline std::function<std::string(int32_t upgrade)> title;
  static inline std::function<std::string(int32_t upgrade)> hint;
};

std::string perk_title(int32_t upgrade);
std::string perk_hint(int32_t upgrade);

}  // namespace vorlash::hud
