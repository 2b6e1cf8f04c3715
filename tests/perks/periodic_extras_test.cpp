// The perks that add a shot every N volleys, under a tuning record whose N is 0.
#include <gtest/gtest.h>

#include "combat/area_projectiles.hpp"
#include "combat/bullet.hpp"
#include "combat/shoots.hpp"
#include "combat/weapon.hpp"
#include "engine/scene/world.hpp"
#include "game/config/player_config_json.hpp"
#include "game/records/record_checks.hpp"
#include "tests/game/player_fixture.hpp"

using namespace vorlash;

namespace {

// Projectiles of kind T in flight (not back in their pool).
template <class T>
int in_flight() {
  int n = 0;
  // The walk also visits projectiles resting in their pool, so those are counted as 0.
  engine::World::current().for_each_component<T>([&n](T& p) { n += p.in_pool ? 0 : 1; });
  return n;
}

// What one call to fire produced. Bullets come from the weapon's tally; the other three are
// counted among the live projectiles.
struct Fired {
  int bullets = 0, missiles = 0, grenades = 0, blasts = 0;
};

}  // namespace

class PeriodicExtras : public HeroTest {
 protected:
  // The floor must exist before the hero is spawned and settles on it. Each periodic perk is then
  // held at one stack, so only its N decides how often it fires.
  void SetUp() override {
    HeroTest::SetUp();
    floor();
    spawn();
    ASSERT_TRUE(settle());
    for (Upgrade u : {GUIDED_MISSILES, RIFLE_COMPONENT, SHOTGUN, GRENADE_LAUNCHER, BLAST_SHOT})
      hero->run_upgrades[u] = 1;
  }
  // Fires volleys 0..`volleys`-1 with every periodic perk held.
  Fired fire(int volleys) {
    // The shooter values are read here, so a test must change GI::config before calling fire. The
    // tally is compared with its earlier value, but the in-flight counts are not, so fire expects
    // no such projectiles in the air beforehand.
    Weapon& w = *hero->weapon;
    w.shooter = hero->shooter_values();
    ShootArray slots;
    lay_out_volley(slots, {1, 0, 0}, w.shooter);
    int before = w.tally.shots_fired;
    for (int n = 0; n < volleys; ++n) w.shoot(slots, n, {0, 1, 0}, {6, 1, 0});
    return {w.tally.shots_fired - before, in_flight<Bullet_Missile>(), in_flight<Grenade>(), in_flight<Bullet_Blast>()};
  }
};

TEST_F(PeriodicExtras, ACountOfZeroFromTheTuningRecordMeansNever) {
  const std::string text = R"({"upgrade_missiles_number":0,"upgrade_rifle_number":0,"upgrade_shotgun_number":0,)"
                           R"("upgrade_grenade_number":0,"upgrade_blast_number":0})";
  Player_Config remote = parse_player_config(text);
  // An empty string means that no problem was found. The zeros are therefore not filtered out with
  // the record, and the shooting code has to cope with them itself.
  EXPECT_EQ(record_problem(text, remote), "") << "the record is usable and reaches play";
  GI::config = remote;
  Fired f = fire(40);
  EXPECT_EQ(f.bullets, 40) << "only the plain shot of each volley";
  EXPECT_EQ(f.missiles, 0);
  EXPECT_EQ(f.grenades, 0);
  EXPECT_EQ(f.blasts, 0);
}

TEST_F(PeriodicExtras, ACountOfOneFiresEveryExtraOnEveryVolley) {
  // The pointers lead into GI::config itself, so this loop changes the values that fire will use.
  for (int* n :
       {&GI::config.upgrade_missiles_number, &GI::config.upgrade_rifle_number, &GI::config.upgrade_shotgun_number,
        &GI::config.upgrade_grenade_number, &GI::config.upgrade_blast_number})
    *n = 1;
  Fired f = fire(3);
  // Volleys 0, 1 and 2 each fire 1 + 1 + 5 = 7 bullets, 21 in all. Missiles, grenades and blasts
  // are not part of that tally.
  EXPECT_EQ(f.bullets, 3 * (1 + 1 + 5)) << "the plain shot, the rifle's and the shotgun's five";
  EXPECT_EQ(f.missiles, 3);
  EXPECT_EQ(f.grenades, 3);
  EXPECT_EQ(f.blasts, 3);
}
