#pragma once
// The perk circles that sweep orbs around the hero (fire, ice, holy, bolt) and the rotating
// shields that stop enemy shots. Each belongs to the hero and is switched on by its perk.
#include <array>
#include <cstdint>

#include "engine/core/math.hpp"
#include "engine/view/look.hpp"
#include "game/conditions.hpp"
#include "game/unit.hpp"

namespace vorlash {

class Weapon;

class PerkCircle : public engine::Look {
 public:
  static constexpr int kOrbs = 2;
  int32_t condition = BURN;  // the element this circle carries
  float degrees_per_second = 90;
  float orbit = 1.6f;        // orb distance from the hero's middle
  float orb_radius = 0.35f;  // reach of one orb
  Weapon* weapon = nullptr;

  // Where orb `i` is now, in the world.
  engine::Vec3 orb_position(int i) const;
  // What an enemy entering an orb takes: damage share of a bullet, then the condition for 1.5 s.
  void touch(Unit& u);

  void update() override;
  void on_disable() override;
  void draw(engine::WorldPainter& painter) override;

 private:
  std::array<engine::Ref<Unit>, 16> inside_{};  // enemies inside an orb since the last tick
};

class RotatingShields : public engine::Look {
 public:
  float angular_speed = 45;  // degrees per second
  float orbit = 1.3f;

  void awake() override;
  void update() override;
  void draw(engine::WorldPainter& painter) override;

 private:
  std::array<engine::Transform*, 2> shields_{};
};

}  // namespace vorlash
