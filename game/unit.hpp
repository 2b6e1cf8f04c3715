#pragma once
// Anything that fights: the hero and every enemy. Projectiles, hazards and enemies hurt a unit and
// give it conditions through this interface, without knowing which kind of unit it is.
#include <cstdint>
#include <string>

#include "engine/core/math.hpp"
#include "engine/scene/object.hpp"
#include "game/conditions.hpp"
#include "game/run_damage.hpp"

namespace vorlash {

class Unit : public engine::Component {
 public:
  // One slot per condition: 0 inactive, a positive count of applications, -1 without end.
  ConditionArray conditions{};

  // `passive_damage` marks damage over time (conditions, hazards): it cannot be dodged or blocked.
  virtual void take_damage(float amount, bool passive_damage) = 0;
  virtual void add_condition(int32_t condition, float duration) = 0;
  virtual bool is_alive() const = 0;
  // Death without the usual cause (a power that wipes the room); a unit that cannot die so ignores it.
  virtual void death(bool /*forced_death*/) {}
  // A chain-lightning burst from this unit to those around it, counted under `source`.
  virtual void bolt_explosion(float /*radius*/, float /*damage*/, const std::string& /*name_vfx*/,
                              DamageSource /*source*/) {}

  engine::Vec3 position() const { return transform().position(); }
  bool condition_active(int32_t c) const {
    return c >= 0 && c < CONDITIONS_COUNT && is_condition_active(conditions[static_cast<size_t>(c)]);
  }
};

}  // namespace vorlash
