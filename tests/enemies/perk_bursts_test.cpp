// The perks that burst around the hero's enemies, played: DEATH_NOVA's eight bullets from an
// enemy shot dead, which the report counts apart, and ROCKET_JUMP's blast under a jump.
#include <cmath>

#include "combat/weapon.hpp"
#include "engine/core/math.hpp"
#include "engine/input/input.hpp"
#include "game/run_damage.hpp"
#include "tests/enemies/enemy_fixture.hpp"

namespace {

using namespace vorlash;
using engine::Vec3;

class DeathNovaTest : public EnemyTest {
 protected:
  // The hero shoots a weak bat with tough bats in the nova's paths beyond it; the damage the
  // nova dealt.
  double play(int nova_stacks) {
    ground_floor();
    spawn({-4, 0.02f, 0});
    if (!settle()) return -1;
    hero->weapon = hero->object().get_component<Weapon>();
    hero->run_upgrades[DEATH_NOVA] = nova_stacks;
    GI::config.base_crit_chance = 0;
    hero_untouchable();
    auto still = [](Enemy& d) {
      d.speed = 0;
      d.behaviors.clear();
    };
    const Vec3 at{0, 2, 0};
    engine::Ref<Enemy> victim = enemy("e_bat", at, still, 1);  // weak: it dies
    for (float degrees : {247.5f, 292.5f, 337.5f})
      around.push_back(enemy("e_bat", at + engine::rotate_z({0, 1, 0}, degrees) * 1.6f, still, 1e6f));
    RunDamage::reset();
    for (int i = 0; i < 600 && victim; ++i) tick();
    if (victim) return -1;
    tick(30);  // the burst's flight
    return RunDamage::of(DamageSource::DeathNova);
  }
  std::vector<Enemy*> around;
};

TEST_F(DeathNovaTest, AKillBurstsIntoBulletsThatHurtTheEnemiesAround) {
  double nova = play(2);
  ASSERT_GT(nova, 0) << "the burst struck";
  float lost = 0;
  for (Enemy* e : around) lost += e->max_health - e->health;
  EXPECT_GE(lost, nova) << "on the enemies around the dead one";
  // Each bullet deals the nova's share of the hero's bullet damage.
  const Player_Config& c = GI::config;
  float per_bullet = c.base_damage * (c.upgrade_death_nova_default + c.upgrade_death_nova_inc * 2);
  EXPECT_NEAR(std::fmod(nova, per_bullet), 0, 1e-2) << nova << " in hits of " << per_bullet;
}

TEST_F(DeathNovaTest, WithoutThePerkTheDeadStayQuiet) { EXPECT_EQ(play(0), 0); }

TEST_F(EnemyTest, ARocketJumpBlastsTheEnemiesByTheHeroOnly) {
  ground_floor();
  spawn({0, 0.02f, 0});
  ASSERT_TRUE(settle());
  hero_untouchable();
  auto still = [](Enemy& d) {
    d.speed = 0;
    d.behaviors.clear();
    d.distance_to_collision = 0;
  };
  Enemy* near = enemy("e_spider", {1.5f, 0.02f, 0}, still, 1000);
  Enemy* far = enemy("e_spider", {8, 0.02f, 0}, still, 1000);
  tick();
  struct Case {
    int stacks;
    float loss;
  };
  for (Case c : {Case{0, 0}, Case{1, hero->damage_rocket}}) {
    SCOPED_TRACE(c.stacks);
    hero->run_upgrades[ROCKET_JUMP] = c.stacks;
    float near_before = near->health, far_before = far->health;
    engine::Input::queue_key(engine::Key::W, true);
    tick();
    engine::Input::queue_key(engine::Key::W, false);
    tick(90);  // up and down again
    EXPECT_FLOAT_EQ(near_before - near->health, c.loss);
    EXPECT_FLOAT_EQ(far->health, far_before) << "beyond the blast";
  }
}

}  // namespace
