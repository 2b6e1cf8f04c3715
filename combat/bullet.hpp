#pragma once
// The hero's pooled bullet: waits out its delay where it was placed, flies straight at the
// weapon's speed, and on contact bounces off ground, pierces or stops at enemies and applies the
// primary-shot perks (focus, essences, ricochet). Derived bullets carry a higher importance, and
// only importance 0 applies the perks that would otherwise multiply without end.
#include <array>
#include <cstdint>

#include "engine/core/math.hpp"
#include "engine/physics/components/collider.hpp"
#include "engine/scene/object.hpp"
#include "engine/view/look.hpp"
#include "game/unit.hpp"

namespace vorlash {

class Weapon;

enum Type_Bullet : int32_t { NORMAL = 0, RIFLE = 1, TYPE_BULLET_COUNT = 2 };

// Player projectiles sit on their own layer so they never pair with each other or the hero.
inline constexpr int kLayerPlayerBullet = 12;

class Bullet : public engine::Look {
 public:
  static constexpr float MAX_LIFE = 10;
  static constexpr int32_t kMaxBounces = 3;

  Weapon* weapon = nullptr;
  float damage_multipler = 1;
  float delay_start = 0;  // game time at which it starts to move
  engine::Ref<Unit> ignore_enemy;
  int32_t bullet_importance = 0;
  DamageSource source = DamageSource::Bullets;  // set again by every init
  float life = 0;
  Type_Bullet type = NORMAL;
  std::array<float, TYPE_BULLET_COUNT> size_colliders{0.15f, 0.22f};
  engine::SphereCollider* collider = nullptr;
  engine::Vec3 facing{1, 0, 0};
  bool in_pool = false;  // guards against a second release

  void init(Weapon* w, Type_Bullet type_bullet, engine::Vec3 p, engine::Vec3 direction, float damage, float delay,
            Unit* enemy, int32_t importance);
  void destroy();
  // Direction from this bullet to the room's enemy nearest `position`, skipping `to_ignore`;
  // zero when there is none. No sight test: a ricochet finds targets behind walls.
  engine::Vec3 get_next_target(engine::Vec3 position, const Unit* to_ignore) const;

  void awake() override;
  void update() override;
  void on_trigger_enter(engine::Collider& other) override;
  void draw(engine::WorldPainter& painter) override;

  // Whether a hit on `box` from this flight reads as a wall (true) or a floor or ceiling.
  static bool hits_wall(const engine::Rect& box, engine::Vec3 position, engine::Vec3 facing);

 private:
  void face(engine::Vec3 direction);
  void hit_ground(engine::Collider& ground);
  void hit_enemy(Unit& e);
};

}  // namespace vorlash
