#pragma once
// The FLAMETHROWER cone in front of the muzzle. The hero's aim switches it on, places and points
// it; it burns what stands inside: once on entering, then every tick interval while inside.
#include <array>

#include "engine/core/math.hpp"
#include "engine/view/look.hpp"
#include "game/unit.hpp"

namespace vorlash {

class Weapon;

class Flamethrower : public engine::Look {
 public:
  float time_between_ticks_damage = 0.3f;
  float damage_multiplier = 1;
  float range = 4;        // units from the muzzle
  float half_angle = 22;  // degrees either side of the aim
  Weapon* weapon = nullptr;
  engine::Vec3 direction{1, 0, 0};

  // Places the cone at `muzzle` pointing along `dir`, switching it on.
  void aim(engine::Vec3 muzzle, engine::Vec3 dir);
  void switch_off();
  bool contains(engine::Vec3 point) const;

  void update() override;
  void on_disable() override;
  void draw(engine::WorldPainter& painter) override;

 private:
  struct Burning {
    engine::Ref<Unit> unit;
    float last_tick = 0;
    bool seen = false;
  };
  std::array<Burning, 32> inside_{};  // enemies in the cone and their last flame tick
};

}  // namespace vorlash
