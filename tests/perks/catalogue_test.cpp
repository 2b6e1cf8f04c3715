// The perk catalogue's rows against the game's table, and taking each kind of perk.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <map>
#include <set>
#include <vector>

#include "combat/perk_catalogue.hpp"
#include "combat/shoots.hpp"
#include "combat/weapon.hpp"
#include "tests/game/player_fixture.hpp"

using namespace vorlash;

namespace {
// A hero holding nothing: one zero for every upgrade, indexed by the enum value.
std::array<int32_t, Upgrade::COUNT> none() { return {}; }
}  // namespace

TEST(PerkCatalogue, CountsPerRarityMatchTheTable) {
  std::map<Rarity, int> per;
  // The four counts below add up to the whole table, 15 + 21 + 19 + 18 = 73, so a row with any
  // other rarity would show up as a shortfall.
  for (const PerkRow& r : Upgrade_System::rows()) ++per[r.rarity];
  EXPECT_EQ(Upgrade_System::rows().size(), 73u);
  EXPECT_EQ(per[Rarity::Common], 15);
  EXPECT_EQ(per[Rarity::Rare], 21);
  EXPECT_EQ(per[Rarity::Epic], 19);
  EXPECT_EQ(per[Rarity::Legendary], 18);
  // Spot checks where the enum order and the rarity order part ways.
  EXPECT_EQ(Upgrade_System::rarity(WALL_JUMP), Rarity::Rare);
  EXPECT_EQ(Upgrade_System::rarity(KILLING_SPREE), Rarity::Epic);
  EXPECT_EQ(Upgrade_System::rarity(STOMP), Rarity::Legendary);
  EXPECT_EQ(Upgrade_System::rarity(DWARF_FORM), Rarity::Rare);
  EXPECT_EQ(Upgrade_System::rarity(HOLY_ESSENCE), Rarity::Legendary);
}

TEST(PerkCatalogue, KeysFollowTheEnumNames) {
  // What comes back is a bracketed key built from the enum name, not the text a player reads.
  EXPECT_EQ(Upgrade_System::name(MORE_DAMAGE), "[u_name_MORE_DAMAGE]");
  EXPECT_EQ(Upgrade_System::hint(SHOTGUN), "[u_hint_SHOTGUN]");
  // Out-of-range values read nothing.
  for (int32_t bad : {-1, 73, 1000}) {
    // Valid rows run from 0 to 72, so 73 is the first value past the end and -1 the last before
    // the start.
    EXPECT_EQ(Upgrade_System::row(bad), nullptr);
    EXPECT_TRUE(Upgrade_System::name(bad).empty());
    EXPECT_TRUE(Upgrade_System::hint(bad).empty());
  }
}

TEST(PerkCatalogue, TalentsAddTheirTuningStep) {
  Player_Config c;
  struct Case {
    Upgrade u;
    // The step carries its sign: less incoming damage is a negative one, because that talent
    // lowers the defense number.
    float step;
  };
  const Case cases[] = {
      {MORE_DAMAGE, c.upgrade_damage_inc},
      {MORE_MAX_HP, c.upgrade_max_hp_inc},
      {LESS_INCOMING_DAMAGE, -c.upgrade_less_incoming_damage_inc},
      {MORE_HP_FROM_ORBS, c.upgrade_more_hp_from_orb_inc},
      {MORE_ATTACK_SPEED, c.upgrade_attack_speed_inc},
      {MORE_GOLD_FROM_MONSTERS, c.upgrade_more_gold_from_monsters_inc},
      {MORE_XP_FROM_MONSTERS, c.upgrade_more_xp_from_monsters_inc},
      {MORE_DODGE_CHANCE_WHEN_JUMPING, c.upgrade_dodge_change_when_jumping},
  };
  for (const Case& k : cases) {
    // A row holds a pointer to a member of Player_Config and not a number, so the step is read
    // from whichever config is applied to it.
    const PerkRow* r = Upgrade_System::row(k.u);
    ASSERT_NE(r->talent_step, nullptr) << upgrade_name(k.u);
    // The sign is kept apart from the tuning value, which stays positive in the config: for
    // LESS_INCOMING_DAMAGE the product is the increment times -1.
    EXPECT_FLOAT_EQ(c.*(r->talent_step) * r->talent_sign, k.step) << upgrade_name(k.u);
    // Talents are bought in the menu, so a run must not offer them.
    EXPECT_EQ(r->offer, OfferRule::Never);
  }
  // The talents come first in the enum; from this entry to the end no row may have a step.
  for (int32_t u = RESERVED_FOR_PERM_UPDATE_1; u < Upgrade::COUNT; ++u)
    EXPECT_EQ(Upgrade_System::row(u)->talent_step, nullptr) << upgrade_name(u);
}

// The offer rules as a table: what the hero holds, the zone, and whether the perk may be offered.
TEST(PerkCatalogue, OfferRules) {
  struct Case {
    Upgrade u;
    // Each pair is a perk and its stack count; perks not listed are held zero times.
    std::vector<std::pair<Upgrade, int32_t>> held;
    int32_t zone;
    bool offered;
  };
  // Most rules are tested on both sides of their edge. BLOCK is offered at 4 stacks and refused at
  // 5; DASH is refused in zone 5 and offered in 6. An exclusion is tested in a zone where the perk
  // would otherwise be offered: DUMMY alone passes in zone 11, so its refusal there beside SNEAKY
  // comes from SNEAKY.
  const Case cases[] = {
      {MORE_DAMAGE, {}, 30, false},
      {ANGEL_HEAL, {}, 30, false},
      {MORE_MAX_HP_WHEN_CLEAR_ROOM_WITHOUT_TAKING_DAMAGE, {}, 30, false},
      {RIFLE_COMPONENT, {}, 30, false},
      {RICOCHET, {}, 1, true},
      {RICOCHET, {{RICOCHET, 1}}, 1, false},
      {LIFE_PLUS, {{LIFE_PLUS, 40}}, 1, true},
      {HEAL, {{HEAL, 12}}, 1, true},
      {GUIDED_MISSILES, {{GUIDED_MISSILES, 9}}, 1, true},
      {BLOCK, {{BLOCK, 4}}, 1, true},
      {BLOCK, {{BLOCK, 5}}, 1, false},
      {DEATH_NOVA, {}, 5, false},
      {DEATH_NOVA, {{DEATH_NOVA, 4}}, 6, true},
      {DEATH_NOVA, {{DEATH_NOVA, 5}}, 6, false},
      {EXTRA_CHANCE, {{EXTRA_CHANCE, 5}}, 20, false},
      {DASH, {}, 5, false},
      {DASH, {}, 6, true},
      {DASH, {{LEVITATE, 1}}, 6, false},
      {DASH, {{STOMP, 1}}, 6, false},
      {LEVITATE, {}, 1, true},
      {LEVITATE, {{DASH, 1}}, 1, false},
      {LEVITATE, {{STOMP, 1}}, 1, false},
      {STOMP, {{DASH, 1}}, 6, false},
      {STOMP, {{LEVITATE, 1}}, 6, false},
      {SNEAKY, {{DUMMY, 1}}, 11, false},
      {DUMMY, {{SNEAKY, 1}}, 11, false},
      {DUMMY, {}, 10, false},
      {DUMMY, {}, 11, true},
      {FIRE_CIRCLE, {}, 10, false},
      {FIRE_CIRCLE, {}, 11, true},
      {TOXIC_RESIST, {}, 15, false},
      {TOXIC_RESIST, {{TOXIC_RESIST, 3}}, 16, true},
      {DWARF_FORM, {}, 20, false},
      {DWARF_FORM, {{DWARF_FORM, 1}}, 21, true},
      {HOLY_ESSENCE, {}, 21, true},
  };
  for (const Case& c : cases) {
    // Stacks start from zero in each case, so nothing held in one row reaches the next.
    auto stacks = none();
    for (auto [u, n] : c.held) stacks[u] = n;
    EXPECT_EQ(Upgrade_System::offerable(c.u, stacks, c.zone), c.offered) << upgrade_name(c.u) << " in zone " << c.zone;
  }
  // Zone 3 offers none of the late perks.
  for (Upgrade late : {DASH, STOMP, DEATH_NOVA, EXTRA_CHANCE, HEAD_SHOT, PHANTOM_ORB, BOLT_CIRCLE, FIRE_CIRCLE,
                       HOLY_CIRCLE, ICE_CIRCLE, DUMMY, LAST_CHANCE, TOXIC_RESIST, SLOW_RESIST, BLEED_RESIST, DWARF_FORM,
                       UNBREAKABLE_SHOOTER, HOLY_ESSENCE})
    EXPECT_FALSE(Upgrade_System::offerable(late, none(), 3)) << upgrade_name(late);
}

// Taking one stack of each kind of perk, with what it visibly changes.
class PerkTaking : public HeroTest {
 protected:
  // The order matters: the floor must exist before the hero is spawned above it, and the run is
  // started before waiting for the hero to settle, so that each test begins with a hero at rest.
  void SetUp() override {
    HeroTest::SetUp();
    floor();
    spawn();
    hero->run_start();
    ASSERT_TRUE(settle());
  }
};

TEST_F(PerkTaking, HealsRaiseHealthByTheirAmount) {
  const Player_Config& c = GI::config;
  struct Case {
    Upgrade u;
    float expected_gain;  // from half health
  };
  const Case cases[] = {
      {HEAL, c.base_health * c.angel_heal},
      {ANGEL_HEAL, c.base_health * c.angel_heal},
      {LIFE_PLUS, c.upgrade_life_per_life_plus},
      {ATTACK_PLUS, 0},
  };
  for (const Case& k : cases) {
    // Stacks are cleared so that an earlier perk, such as LIFE_PLUS with its higher maximum, does
    // not shift the next case's starting health.
    hero->run_upgrades.fill(0);
    // Half health leaves room above, so the maximum does not cut the gain short. ATTACK_PLUS is
    // the control that must heal nothing.
    hero->health = hero->max_health() / 2;
    float before = hero->health;
    hero->upgrade(k.u);
    EXPECT_EQ(hero->run_upgrades[k.u], 1) << upgrade_name(k.u);
    EXPECT_NEAR(hero->health - before, k.expected_gain, 0.01f) << upgrade_name(k.u);
  }
}

TEST_F(PerkTaking, StatPerksChangeTheNumbersTheyFeed) {
  const Player_Config& c = GI::config;
  float max0 = hero->max_health();
  hero->upgrade(LIFE_PLUS);
  EXPECT_FLOAT_EQ(hero->max_health(), max0 + c.upgrade_life_per_life_plus);
  float def0 = hero->defense();
  hero->upgrade(TANKER);
  EXPECT_FLOAT_EQ(hero->defense(), def0 - c.upgrade_tanker_defense_amount);
  // Taken after the first TANKER stack, so the check below shows that a second stack adds friction
  // again.
  float friction0 = hero->player_friction();
  hero->upgrade(TANKER);
  EXPECT_GT(hero->player_friction(), friction0);
  // The second argument is a number of stacks, added in one call.
  hero->upgrade(MORE_MAX_HP, 3);
  EXPECT_EQ(hero->run_upgrades[MORE_MAX_HP], 3);
}

// One stack of each perk whose effect is a number, read where the game reads it, from a hero
// holding nothing; crits are off so a damage roll is the plain multiplier.
TEST_F(PerkTaking, EachNumberPerkMovesItsNumberByItsStep) {
  // A reference, so the change below reaches the config the hero and the weapon read.
  Player_Config& c = GI::config;
  // Far enough below zero that one stack of crit chance still leaves it negative.
  c.base_crit_chance = -100;
  Weapon* w = hero->weapon;
  ASSERT_NE(w, nullptr);
  auto damage = [&] {
    // The weapon works from its own copy of the shooter's values; without this refresh it would
    // still roll with those from before the perk.
    w->shooter = hero->shooter_values();
    return w->get_bullet_damage();
  };
  auto crit_chance = [&] {
    w->shooter = hero->shooter_values();
    return w->crit_chance();
  };
  auto crit_damage = [&] {
    w->shooter = hero->shooter_values();
    return w->crit_damage();
  };
  auto volley = [&] {
    ShootArray slots;
    return static_cast<float>(lay_out_volley(slots, {1, 0, 0}, hero->shooter_values()));
  };
  // RAGE needs a wounded hero, so health goes to 30 percent of the maximum before each roll.
  // Without the perk the wound changes nothing, and the row's first value stays the base damage.
  auto wounded_damage = [&] {
    hero->health = 0.3f * hero->max_health();
    return damage();
  };
  // This is the time between shots, not a rate: a perk that speeds up fire makes it smaller, which
  // is why the rows divide by the rate.
  auto interval = [&] { return hero->attack_speed(); };
  auto max_health = [&] { return hero->max_health(); };
  auto defense = [&] { return hero->defense(); };
  const float rate = c.base_attack_speed;
  struct Case {
    Upgrade u;
    std::function<float()> read;
    // The expected values are worked out from the config, so retuning a step does not break the
    // table. BLOODSEEKER has two rows because one stack raises damage and lowers maximum health by
    // the same percentage.
    float before, after;
  };
  const Case cases[] = {
      {MORE_DAMAGE, damage, c.base_damage, c.base_damage * (1 + c.upgrade_damage_inc)},
      {ATTACK_PLUS, damage, c.base_damage, c.base_damage * (1 + c.upgrade_attack_inc)},
      {RAGE, wounded_damage, c.base_damage, c.base_damage * (1 + c.upgrade_rage_amount)},
      {BLOODSEEKER, damage, c.base_damage, c.base_damage * (1 + c.upgrade_bloodseker_percent)},
      {BLOODSEEKER, max_health, c.base_health, c.base_health * (1 - c.upgrade_bloodseker_percent)},
      {MORE_CRIT_CHANCE, crit_chance, -100, -100 + c.upgrade_crit_chance_inc},
      {MORE_CRIT_DAMAGE, crit_damage, c.base_crit_damage, c.base_crit_damage + c.upgrade_crit_damage_inc},
      {MORE_MAX_HP, max_health, c.base_health, c.base_health * (1 + c.upgrade_max_hp_inc)},
      {LIFE_PLUS, max_health, c.base_health, c.base_health + c.upgrade_life_per_life_plus},
      {TANKER, defense, c.base_defense, c.base_defense - c.upgrade_tanker_defense_amount},
      {LESS_INCOMING_DAMAGE, defense, c.base_defense, c.base_defense - c.upgrade_less_incoming_damage_inc},
      {TANKER, [&] { return hero->player_friction(); }, hero->player_friction(),
       hero->player_friction() + c.upgrade_tanker_friction_amount},
      {MORE_HP_FROM_ORBS, [&] { return hero->hp_orb_heal(); }, c.base_orb_heal,
       c.base_orb_heal + c.upgrade_more_hp_from_orb_inc},
      {MORE_XP_FROM_MONSTERS, [&] { return hero->xp_mult(); }, 1, 1 + c.upgrade_more_xp_from_monsters_inc},
      {MORE_GOLD_FROM_MONSTERS, [&] { return hero->sc_mult(); }, 1, 1 + c.upgrade_more_gold_from_monsters_inc},
      {MORE_ATTACK_SPEED, interval, 1 / rate, 1 / ((1 + c.upgrade_attack_speed_inc) * rate)},
      {FIRE_RATE_PLUS, interval, 1 / rate, 1 / ((1 + c.upgrade_fire_rate_plus_inc) * rate)},
      {GATLING, interval, 1 / rate, 1 / (c.gatling_fire_rate_multiplier * rate)},
      {GATLING, volley, 1, 4},
      {REAR_SHOT, volley, 1, 2},
      {DIAGONAL_SHOT, volley, 1, 3},
      {TRIPLE_JUMP, [&] { return static_cast<float>(hero->extra_jumps()); }, 1, 2},
  };
  for (const Case& k : cases) {
    // Only the stacks are reset, not health; the low health left by the RAGE row does no harm
    // because the later damage rows hold no RAGE.
    hero->run_upgrades.fill(0);
    EXPECT_NEAR(k.read(), k.before, 1e-4f) << upgrade_name(k.u);
    hero->upgrade(k.u);
    EXPECT_NEAR(k.read(), k.after, 1e-4f) << upgrade_name(k.u);
    // If a step were tuned to zero both reads would match and the row would pass without testing
    // anything; this makes it fail.
    EXPECT_NE(k.before, k.after) << upgrade_name(k.u) << " is a case that shows nothing";
  }
}

// The run's experience table: what each level needs, including tables a remote record may bring
// with flat or falling steps, and how many level-ups a room's experience then pays for.
TEST_F(PerkTaking, RunExperienceNeedsFollowTheTableAndItsLastValidStep) {
  // The largest value serves as a level and as table entries, where a plain 32-bit difference
  // would overflow.
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  struct Case {
    std::vector<int> table;
    std::vector<std::pair<int32_t, int32_t>> level_need;
  };
  // Level n needs entry n minus entry n - 1: in the first table level 4 needs 300 - 200 = 100 and
  // level 8 needs 1150 - 900 = 250. Level 0 and below need the first entry, and past the end the
  // last step, 1350 - 1150 = 200, repeats. The need never drops below 1, and a difference too
  // large for 32 bits is held at kMax, as in the last row.
  const Case cases[] = {
      {{50, 100, 150, 200, 300, 500, 700, 900, 1150, 1350},
       {{-3, 50}, {0, 50}, {1, 50}, {3, 50}, {4, 100}, {5, 200}, {8, 250}, {9, 200}, {10, 200}, {kMax, 200}}},
      {{100}, {{0, 100}, {1, 100}, {7, 100}}},
      {{50, 50, 120}, {{1, 50}, {2, 70}, {3, 70}}},        // a flat step reads the one before
      {{50, 40, 100}, {{1, 50}, {2, 60}}},                 // so does a falling one
      {{50, 100, 100}, {{2, 50}, {3, 50}, {40, 50}}},      // and past the end when the last is flat
      {{0, 0, 30}, {{0, 30}, {1, 30}, {2, 30}, {5, 30}}},  // nothing before: the first valid one
      {{0}, {{0, 1}, {4, 1}}},                             // nothing valid at all
      {{kMax - 1, -kMax}, {{0, kMax - 1}, {1, kMax - 1}}},
      {{-kMax, kMax}, {{1, kMax}, {2, kMax}}},
  };
  for (const Case& k : cases) {
    // The table is swapped in the live config, and the hero reads it at each call.
    GI::config.xp_to_level_up_in_run = k.table;
    for (auto [level, need] : k.level_need)
      EXPECT_EQ(hero->get_xp_needed_to_level_up(level), need)
          << "level " << level << " of " << testing::PrintToString(k.table);
  }
  // 250 experience under a table whose steps are 50 then flat: five level-ups, not two hundred.
  GI::config.xp_to_level_up_in_run = {50, 50};
  hero->run_level = 0;
  hero->xp_earned_this_zone = 260;
  // The total is worked out first and leaves the rest in xp_not_leveled_up: 260 - 5 * 50 = 10. The
  // next call turns the experience into levels and keeps those 10 for later.
  hero->calculate_total_xp_this_zone();
  EXPECT_EQ(hero->xp_not_leveled_up, 10);
  hero->calculate_xp_gain_and_maybe_level_up();
  EXPECT_EQ(hero->run_level, 5);
  EXPECT_EQ(hero->xp_earned_this_zone, 10);
}

TEST_F(PerkTaking, BloodseekerAtFullHealthCutsHealthToTheNewMaximum) {
  // At full health the lower maximum falls below the current value, which is the case where health
  // has to be cut.
  hero->health = hero->max_health();
  float full = hero->health;
  hero->upgrade(BLOODSEEKER);
  EXPECT_FLOAT_EQ(hero->max_health(), full * (1 - GI::config.upgrade_bloodseker_percent));
  EXPECT_FLOAT_EQ(hero->health, hero->max_health());
}

TEST_F(PerkTaking, DwarfFormShrinksOnce) {
  hero->upgrade(DWARF_FORM);
  EXPECT_FLOAT_EQ(hero->transform().local_scale().x, 0.6f);
  hero->upgrade(DWARF_FORM);
  // Scaling again would give 0.36; the stack is still counted, as the last check shows.
  EXPECT_FLOAT_EQ(hero->transform().local_scale().x, 0.6f) << "a second stack leaves the size alone";
  EXPECT_EQ(hero->run_upgrades[DWARF_FORM], 2);
}

TEST_F(PerkTaking, MovementPerksShowTheirButtons) {
  struct Case {
    Upgrade u;
    engine::Object* button;
  };
  // The offer rules keep these three apart, but upgrade() does not apply those rules, so one hero
  // can take them all here.
  const Case cases[] = {{DASH, hero->button_dash}, {LEVITATE, hero->button_levitate}, {STOMP, hero->button_stomp}};
  for (const Case& k : cases) {
    ASSERT_NE(k.button, nullptr);
    EXPECT_FALSE(k.button->active_self()) << upgrade_name(k.u);
    hero->upgrade(k.u);
    EXPECT_TRUE(k.button->active_self()) << upgrade_name(k.u);
  }
}

TEST_F(PerkTaking, CirclesSwitchOnTheirObject) {
  // The circle objects exist on the hero from the start and are inactive; taking the perk only
  // switches them on.
  for (int32_t perk : {FIRE_CIRCLE, ICE_CIRCLE, HOLY_CIRCLE, BOLT_CIRCLE}) {
    engine::Object* circle = hero->perk_object(perk);
    ASSERT_TRUE(circle) << upgrade_name(perk);
    EXPECT_FALSE(circle->active_self()) << upgrade_name(perk);
    hero->upgrade(perk);
    EXPECT_TRUE(circle->active_self()) << upgrade_name(perk);
  }
}

TEST_F(PerkTaking, UnknownPerksAndEmptyStacksChangeNothing) {
  auto before = hero->run_upgrades;
  float health = hero->health;
  // The value is used as an index into the stacks, so one outside 0 to 72 must be turned away
  // before any write.
  for (int32_t bad : {-1, 73, 5000}) hero->upgrade(bad);
  hero->upgrade(HEAL, 0);
  // Added as it stands, a negative count would take stacks away.
  hero->upgrade(HEAL, -3);
  // The whole array is compared, so a write to a wrong slot would show as well.
  EXPECT_EQ(hero->run_upgrades, before);
  EXPECT_EQ(hero->health, health);
}
