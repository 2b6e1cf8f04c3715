#pragma once
// The bar over an enemy: hidden until the enemy is first hit, then a fill for its health with a
// lighter band that trails down to it, drawn above the room's creatures.
#include "engine/core/math.hpp"
#include "engine/view/look.hpp"

namespace vorlash {

class HealthBarEnemy : public engine::Look {
 public:
  float health = 0;
  float health_max = 0;
  engine::Object* health_barUI = nullptr;  // the bar's own object
  float fill = 1;                          // the filled fraction (the "health_bar" image's scale)
  float trail = 1;                         // the band that follows the fill down

  static constexpr float kTrailSpeed = 0.6f;  // fraction of the bar per second

  void update_bar(float amount);
  void update() override;
  void draw(engine::WorldPainter& painter) override;
};

class HealthBarEnemyController : public engine::Component {
 public:
  engine::Object* health_barUI = nullptr;
  HealthBarEnemy* health_bar = nullptr;
  engine::Vec2 size_bar{1.2f, 0.16f};
  engine::Vec3 offset_position{0, 1.4f, -0.2f};

  HealthBarEnemyController() = default;
  HealthBarEnemyController(engine::Vec2 size, engine::Vec3 offset) : size_bar(size), offset_position(offset) {}

  void awake() override;
  // A fresh full bar, hidden.
  void reset(float max_health);
  void show();
  void hide();
  void update_bar(float amount);
  bool shown() const;
};

}  // namespace vorlash
