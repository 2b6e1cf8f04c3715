/*
 * Sums damage per source in one static table and drops amounts that are not finite and positive,
 * since a single NaN would spoil a total for good.
 */
#include "game/run_damage.hpp"

#include <cmath>

namespace vorlash {
namespace {

// Must follow the order of DamageSource, whose values index it.
constexpr std::array<std::string_view, RunDamage::kSources> kKeys = {
    "bullets", "death_nova", "circles", "blasts", "missiles", "grenades", "flame", "essences", "conditions"};

}  // namespace

void RunDamage::add(DamageSource source, float amount) {
  auto i = static_cast<size_t>(source);
  if (i < kSources && std::isfinite(amount) && amount > 0) by_source[i] += amount;
}

std::string_view RunDamage::key(DamageSource source) {
  auto i = static_cast<size_t>(source);
  return i < kSources ? kKeys[i] : std::string_view{};
}

}  // namespace vorlash
