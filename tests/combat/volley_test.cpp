// The volley layout per perk, the weapon's partners and periodic shots, and per-hit crits.
#include <cmath>

#include "combat/shoots.hpp"
#include "tests/combat/combat_fixture.hpp"

using engine::Vec3;
using vorlash::GI;
using vorlash::Upgrade;

namespace {

// The result lies between -180 and 180 degrees, so a difference of two angles can be off by a full
// turn and has to be wrapped before it is compared.
float angle_of(Vec3 v) { return std::atan2(v.y, v.x) * engine::kRadToDeg; }

}  // namespace

TEST(VolleyLayout, CountsAndMultipliersPerPerk) {
  struct Case {
    std::vector<Upgrade> perks;
    std::vector<float> mults;
  };
  // Diagonal copies carry a flat 0.5, even when the shot they copy has 0.1. Four earlier shots
  // give 8 copies, eight give 16.
  const std::vector<float> d8(8, 0.5f), d16(16, 0.5f);
  auto join = [](std::vector<float> a, const std::vector<float>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  // The multipliers stand in slot order: main shot, rear shot, gatling copies, diagonal copies.
  // With all three perks the count grows from 1 to 2, then by 2 * 3 to 8, then by 8 * 2 to 24. The
  // order in which a case names its perks does not matter.
  const std::vector<Case> cases{
      {{}, {1}},
      {{Upgrade::REAR_SHOT}, {1, 1}},
      {{Upgrade::GATLING}, {1, 0.3f, 0.2f, 0.1f}},
      {{Upgrade::DIAGONAL_SHOT}, {1, 0.5f, 0.5f}},
      {{Upgrade::REAR_SHOT, Upgrade::GATLING}, {1, 1, 0.3f, 0.2f, 0.1f, 0.3f, 0.2f, 0.1f}},
      {{Upgrade::GATLING, Upgrade::DIAGONAL_SHOT}, join({1, 0.3f, 0.2f, 0.1f}, d8)},
      {{Upgrade::GATLING, Upgrade::REAR_SHOT, Upgrade::DIAGONAL_SHOT},
       join({1, 1, 0.3f, 0.2f, 0.1f, 0.3f, 0.2f, 0.1f}, d16)},
  };
  for (const Case& c : cases) {
    vorlash::Shooter s;
    for (Upgrade u : c.perks) s.run_upgrades[u] = 3;  // stacks beyond the first add nothing
    vorlash::ShootArray slots;
    int32_t n = vorlash::lay_out_volley(slots, {1, 0, 0}, s);
    ASSERT_EQ(n, static_cast<int32_t>(c.mults.size()));
    for (int32_t i = 0; i < n; ++i) EXPECT_FLOAT_EQ(slots[i].damage_mult, c.mults[i]) << "slot " << i;
    // The slot after the last shot must be free, so whoever walks the array can stop there.
    EXPECT_FALSE(slots[n].in_use);
  }
}

TEST(VolleyLayout, TwentyFourShotGeometry) {
  vorlash::Shooter s;
  s.run_upgrades[Upgrade::GATLING] = s.run_upgrades[Upgrade::REAR_SHOT] = s.run_upgrades[Upgrade::DIAGONAL_SHOT] = 1;
  vorlash::ShootArray slots;
  slots[40].add_shoot({0, 1, 0}, {}, 0, 9);  // a stale slot from an older volley is cleared
  ASSERT_EQ(vorlash::lay_out_volley(slots, {1, 0, 0}, s), 24);
  EXPECT_FALSE(slots[40].in_use);
  // Rear shot: backwards, one unit behind the muzzle.
  EXPECT_NEAR(slots[1].target.x, -1, 1e-6f);
  EXPECT_NEAR(slots[1].offset.x, -1, 1e-6f);
  // Gatling copies trail by 0.06 s steps, and keep their source's direction and offset.
  for (int k = 0; k < 2; ++k)
    for (int j = 0; j < 3; ++j) {
      // Slots 2 to 4 copy the main shot in slot 0, and slots 5 to 7 copy the rear shot in slot 1.
      const vorlash::Shoots& g = slots[2 + 3 * k + j];
      EXPECT_NEAR(g.delay, 0.06f * static_cast<float>(j + 1), 1e-6f);
      EXPECT_EQ(g.target, slots[k].target);
      EXPECT_EQ(g.offset, slots[k].offset);
    }
  // Diagonal copies: +25 then -25 degrees from each earlier shot, with its offset and delay.
  for (int k = 0; k < 8; ++k) {
    // The pair for shot k sits at 8 + 2k and 9 + 2k, so shot 7 has its copies in slots 22 and 23,
    // the end of the volley.
    const vorlash::Shoots& up = slots[8 + 2 * k];
    const vorlash::Shoots& down = slots[9 + 2 * k];
    float base = angle_of(slots[k].target);
    // The wrap matters for the rear shot: its base is 180, and 25 more reads as -155. The raw
    // difference is -335, which std::remainder brings back to 25.
    EXPECT_NEAR(std::remainder(angle_of(up.target) - base, 360.f), 25, 1e-3f);
    EXPECT_NEAR(std::remainder(angle_of(down.target) - base, 360.f), -25, 1e-3f);
    EXPECT_FLOAT_EQ(up.delay, slots[k].delay);
    EXPECT_EQ(down.offset, slots[k].offset);
  }
}

TEST_F(CombatTest, FiredVolleyRecordsItsMultipliersInOrder) {
  hero_on_floor();
  for (Upgrade u : {Upgrade::GATLING, Upgrade::REAR_SHOT, Upgrade::DIAGONAL_SHOT}) hero->run_upgrades[u] = 1;
  enemy({8, 0.5f});
  // The loop stops at the first volley, so the records below belong to that one. The limit of 200
  // ticks turns a weapon that does not fire into a failed assertion instead of an endless loop.
  for (int i = 0; i < 200 && weapon().tally.volleys == 0; ++i) tick();
  ASSERT_EQ(weapon().last_volley_count, 24);
  EXPECT_FLOAT_EQ(weapon().last_volley[0], 1);
  // Slot 4 ends the main shot's gatling copies (1, 1, 0.3, 0.2, 0.1), and slot 23 is the last
  // diagonal copy.
  EXPECT_FLOAT_EQ(weapon().last_volley[4], 0.1f);
  EXPECT_FLOAT_EQ(weapon().last_volley[23], 0.5f);
  EXPECT_EQ(weapon().tally.shots_fired, 24);
}

TEST_F(CombatTest, MultishotPartnerLeavesLaterWithLessDamage) {
  hero_on_floor();
  weapon().shooter.run_upgrades[Upgrade::MULTISHOT] = 1;
  vorlash::ShootArray slots;
  vorlash::lay_out_volley(slots, {1, 0, 0}, weapon().shooter);
  // The volley is fired by hand and no tick follows, so both bullets are still in flight when they
  // are collected.
  weapon().shoot(slots, 1, {0, 1, 0}, {6, 1, 0});
  auto bullets = flying();
  ASSERT_EQ(bullets.size(), 2u);
  // The order of flying() is not relied on: the bullet with importance 0 is taken as the primary
  // and the other one as its partner.
  vorlash::Bullet* primary = bullets[0]->bullet_importance == 0 ? bullets[0] : bullets[1];
  vorlash::Bullet* partner = primary == bullets[0] ? bullets[1] : bullets[0];
  EXPECT_EQ(partner->bullet_importance, 1);
  EXPECT_FLOAT_EQ(partner->damage_multipler, 0.4f * primary->damage_multipler);
  EXPECT_NEAR(partner->delay_start - primary->delay_start, 0.03f, 1e-5f);
}

TEST_F(CombatTest, PeriodicShotsComeOnTheirVolleyNumbers) {
  hero_on_floor();
  GI::config.upgrade_rifle_number = 6;
  vorlash::Weapon& w = weapon();
  w.shooter.run_upgrades[Upgrade::RIFLE_COMPONENT] = 1;
  w.shooter.run_upgrades[Upgrade::SHOTGUN] = 1;
  GI::config.upgrade_shotgun_number = 7;
  vorlash::ShootArray slots;
  vorlash::lay_out_volley(slots, {1, 0, 0}, w.shooter);
  std::vector<int> rifle_volleys, shotgun_volleys;
  // Eighteen volleys hold three multiples of 6 and two of 7. The first number that is a multiple
  // of both is 42, so the two perks do not fall on the same volley here.
  for (int n = 1; n <= 18; ++n) {
    int before = w.tally.shots_fired;
    w.shoot(slots, n, {0, 1, 0}, {6, 1, 0});
    // What is left after taking off the volley's own single shot is the periodic extra.
    int extra = w.tally.shots_fired - before - 1;
    // A rifle shot adds 1 and a shotgun blast is counted from 5 up, so 6 would mean both on one
    // volley.
    if (extra == 1 || extra == 6) rifle_volleys.push_back(n);
    if (extra >= 5) shotgun_volleys.push_back(n);
  }
  EXPECT_EQ(rifle_volleys, (std::vector<int>{6, 12, 18}));
  EXPECT_EQ(shotgun_volleys, (std::vector<int>{7, 14}));
  GI::config.upgrade_rifle_number = 0;  // a count of 0 never fires
  int before = w.tally.shots_fired;
  // Volley 12 was a rifle volley above and is no multiple of 7, so a single shot shows that the
  // rifle is off.
  w.shoot(slots, 12, {0, 1, 0}, {6, 1, 0});
  EXPECT_EQ(w.tally.shots_fired - before, 1);
}

TEST_F(CombatTest, RiflePelletsCarryTheirMultipliers) {
  hero_on_floor();
  vorlash::Weapon& w = weapon();
  w.shooter.run_upgrades[Upgrade::RIFLE_COMPONENT] = 2;
  vorlash::ShootArray slots;
  vorlash::lay_out_volley(slots, {1, 0, 0}, w.shooter);
  // Passing the configured period itself as the volley number makes this a rifle volley whatever
  // the setting is, as long as it is above 0.
  w.shoot(slots, GI::config.upgrade_rifle_number, {0, 1, 0}, {6, 1, 0});
  // Without this flag the test would pass when no rifle bullet was fired at all.
  bool found = false;
  for (vorlash::Bullet* b : flying())
    if (b->type == vorlash::RIFLE) {
      found = true;
      EXPECT_FLOAT_EQ(b->damage_multipler, GI::config.upgrade_rifle_damage_default + 2 * GI::config.upgrade_rifle_inc);
      EXPECT_EQ(b->bullet_importance, 1);
    }
  EXPECT_TRUE(found);
}

TEST_F(CombatTest, CritsAreRolledPerHit) {
  hero_on_floor();
  // This undoes the zero crit chance from SetUp, and it must come before the first roll.
  GI::config.base_crit_chance = 0.5f;
  vorlash::Weapon& w = weapon();
  int crits = 0, plain = 0;
  for (int i = 0; i < 200; ++i) {
    float d = w.get_bullet_damage();
    // The flag describes the latest get_bullet_damage call, so it is read before the next one.
    if (w.last_roll_was_crit()) {
      ++crits;
      EXPECT_FLOAT_EQ(d, GI::config.base_damage * (1 + GI::config.base_crit_damage));
    } else {
      ++plain;
      EXPECT_FLOAT_EQ(d, GI::config.base_damage);
    }
  }
  // About 100 of each are expected from 200 rolls at 0.5, with a standard deviation near 7, so a
  // bound of 50 leaves chance almost no room to fail the test.
  EXPECT_GT(crits, 50);
  EXPECT_GT(plain, 50);
  // The crit chance is still 0.5 here, so the zero has to hold for a crit as well as for a plain
  // hit.
  w.shooter.no_damage = true;
  EXPECT_EQ(w.get_bullet_damage(), 0.f);
}

TEST_F(CombatTest, DamageMultiplierFromPerks) {
  hero_on_floor();
  vorlash::Weapon& w = weapon();
  const vorlash::Player_Config& c = GI::config;
  w.shooter.run_upgrades[Upgrade::MORE_DAMAGE] = 2;
  w.shooter.run_upgrades[Upgrade::BLOODSEEKER] = 3;  // once, not per stack
  w.shooter.run_upgrades[Upgrade::RAGE] = 1;
  w.shooter.health = 40;  // at 0.4 of the maximum: rage
  w.shooter.max_health = 100;
  // The bonuses are added together before they multiply the base damage; they do not compound. Two
  // damage stacks count twice, while three bloodseeker stacks count once.
  float expected =
      c.base_damage * (1 + 2 * c.upgrade_damage_inc + c.upgrade_bloodseker_percent + c.upgrade_rage_amount);
  EXPECT_FLOAT_EQ(w.get_bullet_damage(), expected);
  // One point of health crosses the limit: 40 of 100 still counts as rage and 41 does not. Just
  // the rage share goes, and the other bonuses stay.
  w.shooter.health = 41;  // above 0.4 of the maximum: no rage
  EXPECT_FLOAT_EQ(w.get_bullet_damage(), expected - c.base_damage * c.upgrade_rage_amount);
}
