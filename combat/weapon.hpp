#pragma once
// The hero's weapon: turns a laid-out volley into pooled bullets, adds the periodic extras of
// the volley-counting perks, and owns the damage and critical-hit formulas every player
// projectile uses at the moment it hits. The holder refreshes `shooter` before it fires.
// Lifetimes: the weapon lives with the hero (one run); the pools hold objects of the current room
// and are emptied at every room entry.
#include <array>
#include <cstdint>
#include <vector>

#include "combat/shooter.hpp"
#include "combat/shoots.hpp"
#include "engine/core/math.hpp"
#include "engine/scene/object.hpp"
#include "game/run_damage.hpp"
#include "game/unit.hpp"

namespace vorlash {

class Bullet;
class Bullet_Blast;
class Bullet_Missile;
class Grenade;

class Weapon : public engine::Component {
 public:
  // Pool sizes grown once, so steady firing neither creates objects nor grows a list.
  static constexpr size_t kPoolReserve = 256;

  Shooter shooter;
  std::vector<engine::Ref<Bullet>> free_bullets;
  std::vector<engine::Ref<Bullet_Missile>> free_missiles;
  std::vector<engine::Ref<Bullet_Blast>> free_blast;
  std::vector<engine::Ref<Grenade>> free_grenades;

  // FOCUS: the enemy the last primary bullet hit and how often in a row.
  engine::Ref<Unit> current_enemy;
  int32_t Stack_Focus = 0;

  // What the run report reads; counts per weapon, so per run.
  struct Tally {
    int32_t volleys = 0;
    int32_t shots_fired = 0;  // bullets started, partners and extras included
    int32_t hits = 0;
    int32_t crits = 0;
    double damage_dealt = 0;
    int32_t kills = 0;
  } tally;
  std::array<float, kShootSlots> last_volley{};
  int32_t last_volley_count = 0;

  void awake() override;

  // Fires the volley in `shoots` from `muzzle`; `shots_count` is the volley's number in the run.
  // A launched grenade comes down at `aim_at` (the target's position).
  void shoot(const ShootArray& shoots, int32_t shots_count, engine::Vec3 muzzle, engine::Vec3 aim_at);
  // GRENADE_TOSS on a jump: a small arc just ahead of the hero.
  void toss_grenade(engine::Vec3 hero_position);
  // DEATH_NOVA: eight bullets fan out from a dead enemy at `at`, between the eight directions of
  // the compass. They count as derived bullets: no essence, focus or ricochet of their own.
  void death_nova(engine::Vec3 at, float multiplier);

  Bullet* get_free_bullet();
  void destroy_bullet(Bullet* b);
  Bullet_Missile* spawn_guided_missile();
  Grenade* get_free_grenade();
  Bullet_Blast* get_free_blast();
  void release(Bullet_Missile* m);
  void release(Grenade* g);
  void release(Bullet_Blast* b);
  // Forgets the pooled objects (they go with the room that made them).
  void clear_pools();
  // Fills the bullet pool up to `count` idle bullets.
  void prewarm(size_t count);

  static constexpr float get_bullet_speed() { return 30; }
  // Base damage times the perk multiplier, with a fresh crit roll each call.
  float get_bullet_damage();
  float crit_chance() const;
  float crit_damage() const;
  bool last_roll_was_crit() const { return last_crit_; }

  // Deals get_bullet_damage() × `multiplier` to `u` as a direct hit and counts it under `source`.
  void hit(Unit& u, float multiplier, DamageSource source);

 private:
  Bullet* start_bullet(int32_t type, engine::Vec3 p, engine::Vec3 direction, float mult, float delay,
                       int32_t importance);
  bool last_crit_ = false;
};

}  // namespace vorlash
