#pragma once
// The damage the hero's means dealt to enemies in the run, by means: what a tester reads to see
// which perks act. Counted where each means strikes; cleared at every run start.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vorlash {

enum class DamageSource : uint8_t {
  Bullets,     // the weapon's own volleys and their ricochets
  DeathNova,   // the bullets of a DEATH_NOVA burst
  Circles,     // the four perk circles, their bolt included
  Blasts,      // BLAST_SHOT
  Missiles,    // GUIDED_MISSILES
  Grenades,    // GRENADE_LAUNCHER and GRENADE_TOSS
  Flame,       // FLAMETHROWER
  Essences,    // BOLT_ESSENCE's chain lightning
  Conditions,  // burn and poison ticks, and the blast of a burning death
  Count
};

struct RunDamage {
  static constexpr size_t kSources = static_cast<size_t>(DamageSource::Count);

  static inline std::array<double, kSources> by_source{};

  static void add(DamageSource source, float amount);
  static double of(DamageSource source) { return by_source[static_cast<size_t>(source)]; }
  static void reset() { by_source.fill(0); }
  // The report's key for `source` ("bullets", "death_nova", ...).
  static std::string_view key(DamageSource source);
};

}  // namespace vorlash
