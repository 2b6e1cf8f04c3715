#pragma once
// A volley laid out as a list of shots before any bullet exists: one slot per projectile
// direction, shaped by the shot-pattern perks. The slots live in a fixed array that is rewritten
// on every volley.
#include <array>
#include <cstdint>
#include <span>

#include "combat/shooter.hpp"
#include "engine/core/math.hpp"

namespace vorlash {

struct Shoots {
  engine::Vec3 target{};  // unit direction of flight, z = 0
  engine::Vec3 offset{};  // added to the muzzle position
  bool in_use = false;
  float delay = 0;  // seconds the bullet waits, placed, before it moves
  float damage_mult = 1;

  void add_shoot(engine::Vec3 t, engine::Vec3 o, float d, float mult) {
    target = t;
    offset = o;
    delay = d;
    damage_mult = mult;
    in_use = true;
  }
  void reset() { in_use = false; }
};

inline constexpr size_t kShootSlots = 128;
using ShootArray = std::array<Shoots, kShootSlots>;

// Clears every slot and lays out one volley aimed along `target`; returns how many slots it used.
// Main shot, then REAR_SHOT, GATLING's three trailing copies of each, DIAGONAL_SHOT's two turned
// copies of each; extra stacks add nothing. At most 24 slots.
int32_t lay_out_volley(ShootArray& shoots, engine::Vec3 target, const Shooter& shooter);

// Seconds between volleys for this shooter.
float fire_interval(const Shooter& shooter);

}  // namespace vorlash
