#pragma once
// A wave that runs along the ground from an enemy toward the hero. It carries its owner's hit by
// value, so it runs on after the owner died; it is made per use and switched off at its end.
#include "enemies/bullet_enemy.hpp"
#include "engine/core/math.hpp"
#include "engine/view/look.hpp"

namespace vorlash {

class Shockwave : public engine::Component {
 public:
  static constexpr float kReach = 10;  // units from where it started

  float speed = 0;
  float time_to_live = 10;
  engine::Vec3 dir{};
  float range = 0;
  engine::Vec3 spawnPoint{};
  engine::Transform* m_transform = nullptr;
  engine::Ref<Enemy> owner;
  Shot_Profile profile;

  void initialize(engine::Vec3 dir, float speed, float range, engine::Vec3 spawnPoint, Enemy& owner);
  void update() override;
};

class ShockwaveLook : public engine::Look {
 public:
  void draw(engine::WorldPainter& p) override;
};

// Makes a wave at `at` running along `dir` (the "shockwave" template), or null.
Shockwave* spawn_shockwave(Enemy& owner, engine::Vec3 at, engine::Vec3 dir, float speed);
void register_shockwave_template();

}  // namespace vorlash
