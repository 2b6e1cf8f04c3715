#pragma once
// The weapon's slower projectiles: the homing missile, the arcing grenade and the piercing blast.
// Each is pooled by the weapon and gives itself back when its flight ends.
#include "engine/core/math.hpp"
#include "engine/physics/components/collider.hpp"
#include "engine/view/look.hpp"
#include "game/unit.hpp"

namespace vorlash {

class Weapon;

// The point a homing shot steers to: the middle of the unit's collider, else its position.
engine::Vec3 aim_point(const Unit& u);

class Bullet_Missile : public engine::Look {
 public:
  engine::Ref<Unit> target;  // weak: re-chosen when it dies
  float damage_multiplier = 0.5f;
  float speed = 12;
  engine::Vec3 oldPosition{1, 0, 0};  // the last direction toward the target
  Weapon* m_weapon = nullptr;
  engine::SphereCollider* collider = nullptr;
  bool in_pool = false;

  void init(Weapon* w, Unit* target_unit, engine::Vec3 start_pos, float multiplier);
  void update() override;
  void on_trigger_enter(engine::Collider& other) override;
  void draw(engine::WorldPainter& painter) override;

 private:
  void explode_here();
};

class Grenade : public engine::Look {
 public:
  float time_explode = 3;
  float speed = 1.2f;  // curve parameter per second
  float radius = 2.5f;
  float damage_multiplier = 0.5f;
  float explode_counter = 0;
  Weapon* m_weapon = nullptr;
  bool in_explosion = false;
  float t = 0;
  engine::Vec3 start_pos{}, median_point{}, target{};
  engine::SphereCollider* collider = nullptr;
  bool in_pool = false;

  void init(Weapon* w, engine::Vec3 start, engine::Vec3 end, bool is_launcher);
  void update() override;
  void on_trigger_enter(engine::Collider& other) override;
  void draw(engine::WorldPainter& painter) override;
  // Hurts every enemy within `radius` once and goes back to the pool.
  void explode();
};

class Bullet_Blast : public engine::Look {
 public:
  static constexpr float kLife = 10;
  float damage_multiplier = 1.5f;
  float speed = 9;
  float radius = 1.2f;
  float life = 0;
  engine::Vec3 facing{1, 0, 0};
  Weapon* m_weapon = nullptr;
  engine::SphereCollider* collider = nullptr;
  bool in_pool = false;

  void init(Weapon* w, engine::Vec3 direction, engine::Vec3 start);
  void update() override;
  void on_trigger_enter(engine::Collider& other) override;
  void draw(engine::WorldPainter& painter) override;
  // The same damage to every enemy within `radius`; nothing in the game calls it.
  void handle_hit();
};

}  // namespace vorlash
