// The hero's side of a hit: the order of its protections, last chance, death ending the run and
// the room clear's rewards.
#include "tests/game/player_fixture.hpp"

using vorlash::GI;
using vorlash::Upgrade;

// Starts each test with the hero on a plain floor. `full` is read after the settling ticks and is
// the health that later losses are measured from.
class HeroDamageTest : public HeroTest {
 protected:
  void SetUp() override {
    HeroTest::SetUp();
    floor();
    spawn();
    settle();
    full = hero->health;
  }
  float full = 0;
};

TEST_F(HeroDamageTest, ProtectionsStopAHitInTheirOrder) {
  struct Case {
    const char* what;
    // A plain function pointer, so the lambdas cannot capture anything and reach the hero through
    // their parameter.
    void (*arrange)(vorlash::Player&);
    bool passive;
    bool hurt;
  };
  const Case cases[] = {
      {"invincible", [](vorlash::Player& h) { h.conditions[vorlash::INVINCIBLE] = -1; }, false, false},
      {"invincible stops passive damage too", [](vorlash::Player& h) { h.conditions[vorlash::INVINCIBLE] = -1; }, true,
       false},
      {"phantom", [](vorlash::Player& h) { h.conditions[vorlash::PHANTOM] = -1; }, false, false},
      {"phantom stops passive damage too", [](vorlash::Player& h) { h.conditions[vorlash::PHANTOM] = -1; }, true,
       false},
      {"sure dodge while jumping",
       [](vorlash::Player& h) {
         // A hundred stacks make the dodge certain, so the case does not hang on a random roll. No
         // tick runs in the loop and the hero stays on the floor throughout: jump_count alone
         // tells the jumping cases from the grounded one.
         h.run_upgrades[Upgrade::MORE_DODGE_CHANCE_WHEN_JUMPING] = 100;
         h.jump_count = 1;
       },
       false, false},
      {"no dodge on the ground",
       [](vorlash::Player& h) { h.run_upgrades[Upgrade::MORE_DODGE_CHANCE_WHEN_JUMPING] = 100; }, false, true},
      {"passive damage is not dodged",
       [](vorlash::Player& h) {
         h.run_upgrades[Upgrade::MORE_DODGE_CHANCE_WHEN_JUMPING] = 100;
         h.jump_count = 1;
       },
       true, true},
      {"a ready block",
       [](vorlash::Player& h) {
         h.run_upgrades[Upgrade::BLOCK] = 1;
         h.can_block = true;
       },
       false, false},
      {"passive damage is not blocked",
       [](vorlash::Player& h) {
         h.run_upgrades[Upgrade::BLOCK] = 1;
         h.can_block = true;
       },
       true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    hero->health = full;
    // A hit that lands leaves recovery invincibility behind, which would protect the hero in the
    // next case, so conditions, upgrades, jumps and block are all wiped before each one.
    hero->conditions.fill(0);
    hero->run_upgrades.fill(0);
    hero->jump_count = 0;
    hero->can_block = false;
    c.arrange(*hero);
    hero->take_damage(50, c.passive);
    EXPECT_EQ(hero->health < full, c.hurt);
  }
}

TEST_F(HeroDamageTest, BlockWithTwoStacksAbsorbsOneHitEveryEightSeconds) {
  hero->run_upgrades[Upgrade::BLOCK] = 2;
  tick();  // the block readies on the first tick
  ASSERT_TRUE(hero->can_block);
  hero->take_damage(50, false);
  EXPECT_FLOAT_EQ(hero->health, full);
  EXPECT_FLOAT_EQ(hero->counter_block, 8);
  // The blocked hit gives no recovery invincibility, so a second one in the same tick takes its
  // full 50.
  hero->take_damage(50, false);
  EXPECT_FLOAT_EQ(hero->health, full - 50);
  // 480 ticks are the 8 s; two more leave room for rounding in the summed frame times.
  tick(60 * 8 + 2);
  EXPECT_TRUE(hero->can_block);
}

TEST_F(HeroDamageTest, WeaknessAndDefenseScaleTheHit) {
  hero->conditions[vorlash::WEAK] = 1;
  hero->take_damage(100, false);
  // Weakness adds to the factor rather than multiplying it: with a base_defense of 0, a hit of 100
  // would take 110.
  EXPECT_FLOAT_EQ(hero->health, full - 100 * (GI::config.base_defense + 1.1f));
}

TEST_F(HeroDamageTest, LastChanceOnceThenDeathEndsTheRunOnce) {
  hero->run_upgrades[Upgrade::LAST_CHANCE] = 1;
  GI::lives = 3;  // the run began with a life
  int lives = GI::lives;
  hero->take_damage(full * 2, false);
  EXPECT_FLOAT_EQ(hero->health, 1);
  EXPECT_TRUE(hero->condition_active(vorlash::INVINCIBLE));
  tick(60);  // still invincible after a second
  EXPECT_TRUE(hero->condition_active(vorlash::INVINCIBLE));
  // 125 ticks after the hit, about 2.08 s, the protection has gone, so the next lethal hit counts.
  tick(65);
  EXPECT_FALSE(hero->condition_active(vorlash::INVINCIBLE));
  hero->take_damage(full * 2, false);
  hero->take_damage(full * 2, true);  // a burn tick in the same frame
  EXPECT_EQ(hero->death_menu_count, 1);
  tick(32);  // the fall plays before the revive is offered
  EXPECT_EQ(bound.stops.revives, 1);
  // No on_revive handler is set here, so the run ends and costs one life, though two lethal hits
  // landed. The next test sets a handler and keeps its lives.
  EXPECT_EQ(GI::lives, lives - 1);
}

TEST_F(HeroDamageTest, AReviveScreenStopsTheGameInsteadOfEndingTheRun) {
  bool shown = false;
  bound.stops.on_revive = [&](bool) { shown = true; };
  int lives = GI::lives;
  hero->take_damage(full * 2, false);
  // The fall plays for half a second first, slowly: nothing opens and play still runs.
  tick(29);
  EXPECT_FALSE(shown);
  EXPECT_FALSE(engine::Time::is_paused());
  EXPECT_LT(engine::Time::pace(), 0.5f) << "in slow motion";
  // 29 ticks are 0.48 s and 32 are 0.53 s, either side of the half second. The slow motion does
  // not stretch this wait, or 32 ticks would fall short.
  tick(3);
  EXPECT_TRUE(shown);
  EXPECT_TRUE(engine::Time::is_paused());
  EXPECT_EQ(GI::lives, lives);
  // The time scale is static and the revive screen has stopped the game, so play is set running
  // again by hand.
  engine::Time::set_time_scale(1);
}

TEST_F(HeroDamageTest, TheRoomClearPaysTheRoomAndHealsItsOrbs) {
  GI::level.run_xp = 120;
  GI::level.xp = 10;
  GI::level.sc = 30;
  GI::level.hp_orbs = 2;
  hero->health = 100;
  hero->all_enemies_died();
  EXPECT_FLOAT_EQ(hero->health, 100 + 2 * GI::config.base_orb_heal);
  EXPECT_EQ(hero->sc, 30);
  EXPECT_EQ(hero->accumulated_xp, 10);
  EXPECT_EQ(GI::level.hp_orbs, 0);
  // Without a HUD the experience bar has nothing to animate: 120 pays two level-ups of 50.
  EXPECT_EQ(hero->run_level, 2);
  EXPECT_EQ(hero->xp_earned_this_zone, 20);
}

TEST_F(HeroDamageTest, ToxicTicksEverySecondAndBleedingOnlyWhileMoving) {
  hero->add_condition(vorlash::TOXIC, 2.5f);
  // 150 ticks are 2.5 s, so the poison bites at 1 s and 2 s and is over before a third bite. It
  // must be gone before the bleeding is measured.
  tick(150);
  EXPECT_FLOAT_EQ(hero->health, full - 10) << "two ticks of 5 in 2.5 s";
  hero->health = full;
  hero->add_condition(vorlash::BLEEDER, 10);
  tick(130);
  EXPECT_FLOAT_EQ(hero->health, full) << "standing still does not bleed";
  key(engine::Key::D, true);
  tick(130);
  EXPECT_LT(hero->health, full);
  EXPECT_GE(hero->health, full - 15);
}

TEST_F(HeroDamageTest, ColdGroundOfWorldFiveHurtsAStillHeroDownToOne) {
  GI::world_to_play = 21;
  float step = hero->max_health() * 0.05f;
  // The first loss comes after 2.5 s of standing still: 148 ticks are 2.47 s, 152 are 2.53 s.
  // Later ones follow a second apart.
  tick(148);  // 2.47 s: not yet
  EXPECT_FLOAT_EQ(hero->health, full);
  tick(4);
  EXPECT_FLOAT_EQ(hero->health, full - step);
  tick(64);  // a second later, give or take a tick of summed frame times
  EXPECT_FLOAT_EQ(hero->health, full - 2 * step);
  hero->pressed_jump();  // moving resets the timers
  // Without the reset another loss would fall due at about 4.5 s, within these 90 ticks.
  tick(90);
  EXPECT_FLOAT_EQ(hero->health, full - 2 * step);
  // A step is far more than the half point left above 1, so this shows the loss being cut short at
  // 1.
  hero->health = 1.5f;
  tick(300);
  EXPECT_FLOAT_EQ(hero->health, 1) << "cold never kills";
  GI::world_to_play = 0;
}
