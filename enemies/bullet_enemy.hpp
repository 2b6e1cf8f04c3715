#pragma once
// An enemy projectile, pooled per template in the room registry. It carries its owner's shot
// profile by value, so it flies and hits the same after its owner died; the owner itself is a weak
// handle, asked only while it lives (for the hit damage that depends on its health).
#include <array>
#include <cstdint>
#include <string>

#include "enemies/enemy_types.hpp"
#include "engine/core/math.hpp"
#include "engine/physics/components/collider.hpp"
#include "engine/scene/object.hpp"
#include "engine/view/look.hpp"
#include "game/conditions.hpp"

namespace vorlash {

class Enemy;
class Hero;

// What one hit of an enemy does to the hero, and how its shots fly: copied from the enemy when it
// fires. Conditions beyond the fourth are not carried (no kind applies more).
struct Shot_Profile {
  static constexpr size_t kMaxConditions = 4;
  float damage = 0;  // the hit damage at the moment of firing, before the critical roll
  float crit_chance = 0;
  float crit_damage = 2;
  float bullet_speed = 0;
  float bullet_life = 10;
  float area_damage = 0;
  int32_t ricochet_radial_count = 0;
  int32_t applied_count = 0;
  std::array<Conditions, kMaxConditions> applied_conditions{};
  std::array<float, kMaxConditions> applied_conditions_duration{};
  bool apply_debuff = false;
  bool shovel = false;
  bool falling = false;
  bool bouncy = false;
  bool ricochet = false;
  bool damage_in_area = false;
  bool bullet_follow_player = false;
  bool can_pass_ground = false;
  float owner_x = 0;  // where the shove comes from, when the owner is gone

  // The side effects of a hit: conditions and the shove.
  void attacks_handle(Hero& player) const;
  // The hit damage with the critical roll.
  float roll_damage() const;
};

// Final, so the walks over every enemy shot (the bot's threat watch) read only the shots.
class BulletEnemy final : public engine::Component {
 public:
  static constexpr float kHitRadius = 0.2f;

  engine::Ref<Enemy> m_enemy;
  Shot_Profile profile;
  std::string pool_key;  // the template address it goes back under
  engine::Vec3 target{}, start_pos{}, median_point{};
  float life = 0, t = 0;
  float speed_multiplier = 1;
  engine::Transform* m_transform = nullptr;
  float angular_speed = 0, angular_offset = 0, radius = 0;
  engine::Vec3 base_pos{};
  bool main_bullet = false;
  engine::Vec3 forward{1, 0, 0};
  bool in_pool = false;
  bool inside_ground = false;  // trigger enter: ground reacts once per entry

  void init(Enemy& e, engine::Vec3 p, engine::Vec3 direction, engine::Vec3 target, bool main);
  void update() override;
  // Deactivates only (the room ran out of enemies).
  void destroy();
  void damage_area();

 private:
  void hit_checks();
  void on_ground(engine::Collider& ground);
  void bounce(engine::Collider& ground);
};

// The round glowing look of an enemy projectile.
class BulletEnemyLook : public engine::Look {
 public:
  explicit BulletEnemyLook(engine::Color core) : core_(core) {}
  void draw(engine::WorldPainter& p) override;
  engine::Color core() const { return core_; }

 private:
  engine::Color core_;
};

// Registers the projectile templates ("enemy_bullet" and its coloured variants).
void register_enemy_bullet_templates();

}  // namespace vorlash
