// The three powers, used from their keys, with their counts and durations.
#include <algorithm>

#include "game/power.hpp"
#include "tests/combat/combat_fixture.hpp"

using vorlash::GI;

namespace {

// A target that leaves the room's list when it dies, as an enemy does.
class Mortal : public StandIn {
 public:
  // The base call comes first, so the count and the zeroed health are set before the target leaves
  // the list. The list is matched by comparing Ref values; when this target is no longer listed,
  // std::remove finds nothing and erase gets an empty range, so a second death still only raises
  // the count.
  void death(bool forced_death) override {
    StandIn::death(forced_death);
    forced = forced_death;
    auto& list = GI::level.enemys;
    list.erase(std::remove(list.begin(), list.end(), engine::Ref<vorlash::Unit>(this)), list.end());
  }
  bool forced = false;
};

class PowerTest : public CombatTest {
 protected:
  // Two uses of each power let a test tell one use spent (1 left) from none spent (2) and both
  // spent (0).
  void SetUp() override {
    CombatTest::SetUp();
    hero_on_floor();
    GI::power_uses_left = {2, 2, 2};
  }
  // Unlike enemy(), this sets no layer, tag or collider; the entry in the room's enemy list is the
  // one registration made here.
  Mortal* mortal(engine::Vec2 at) {
    engine::Object* o = engine::create_object("mortal");
    o->transform().set_position({at.x, at.y, 0});
    auto* m = o->add_component<Mortal>();
    GI::level.enemys.emplace_back(m);
    return m;
  }
  // Start plus duration minus now: begun at 5 s for 10 s, it gives 7 at 8 s. It turns negative
  // once the condition has run out.
  float invincible_left() const {
    const size_t i = vorlash::INVINCIBLE;
    return hero->last_time_conditions[i] + hero->conditions_duration[i] - static_cast<float>(engine::Time::time());
  }
};

}  // namespace

TEST_F(PowerTest, FrostNovaChillsEveryEnemyForItsDuration) {
  StandIn* a = enemy({30, 0.5f});
  StandIn* b = enemy({-30, 0.5f});
  hero->use_power(vorlash::FROST_NOVA);
  for (StandIn* e : {a, b}) {
    ASSERT_EQ(e->added.size(), 1u);
    EXPECT_EQ(e->added[0].first, vorlash::COLD);
    EXPECT_FLOAT_EQ(e->added[0].second, GI::config.power_duration[vorlash::FROST_NOVA]);
  }
  EXPECT_EQ(GI::power_uses_left[vorlash::FROST_NOVA], 1);
  EXPECT_EQ(GI::frost_nova_used, 1);
}

TEST_F(PowerTest, ArmageddonKillsAllFiveOnceEach) {
  std::vector<Mortal*> five;
  for (int i = 0; i < 5; ++i) five.push_back(mortal({10.f + 2 * static_cast<float>(i), 0.5f}));
  hero->use_power(vorlash::ARMAGEDDON);
  // Killing a Mortal shortens the enemy list while the power is at work on it. A count of exactly
  // 1 for all five catches both a neighbour skipped by that and a target killed twice.
  // Mortal::death does not destroy the object.
  for (Mortal* m : five) {
    EXPECT_EQ(m->deaths, 1);
    EXPECT_TRUE(m->forced);
  }
  EXPECT_TRUE(GI::level.enemys.empty());
  EXPECT_EQ(GI::armageddon_used, 1);
}

TEST_F(PowerTest, InvincibilityLastsItsDurationAndNeverShortensALongerOne) {
  hero->use_power(vorlash::INVINCIBILITY);
  EXPECT_TRUE(hero->condition_active(vorlash::INVINCIBLE));
  EXPECT_NEAR(invincible_left(), GI::config.power_duration[vorlash::INVINCIBILITY], 1e-4f);
  // Sixty ticks make a second here. The checks at 9 s and 11 s bracket the end, so this test needs
  // a configured duration between the two.
  tick(9 * 60);
  hero->take_damage(10, false);
  EXPECT_EQ(hero->health, hero->max_health()) << "still invincible after 9 s";
  tick(2 * 60);
  EXPECT_FALSE(hero->condition_active(vorlash::INVINCIBLE));

  // A 30 s invincibility already running stays 30 s.
  hero->conditions[vorlash::INVINCIBLE] = 1;
  hero->last_time_conditions[vorlash::INVINCIBLE] = static_cast<float>(engine::Time::time());
  hero->conditions_duration[vorlash::INVINCIBLE] = 30;
  // This is the second of the two uses from SetUp. Overwriting the running condition would leave
  // the configured duration instead of 30.
  hero->use_power(vorlash::INVINCIBILITY);
  EXPECT_NEAR(invincible_left(), 30, 1e-4f);
}

TEST_F(PowerTest, NoUseLeftOrNoPowerDoesNothing) {
  StandIn* e = enemy({30, 0.5f});
  GI::power_uses_left = {0, 0, 0};
  // -1 and 7 lie outside the three-entry use table, so the power number has to be checked before
  // it indexes anything.
  for (int32_t p : {0, 1, 2, -1, 7})  // the three powers, NONE and no power at all
    hero->use_power(p);
  EXPECT_EQ(GI::power_uses_left, (std::array<int32_t, vorlash::POWER_COUNT>{0, 0, 0}));
  EXPECT_TRUE(e->added.empty());
  EXPECT_EQ(e->deaths, 0);
  EXPECT_FALSE(hero->condition_active(vorlash::INVINCIBLE));
  EXPECT_EQ(GI::frost_nova_used + GI::armageddon_used + GI::invincibility_used, 0);
}

TEST_F(PowerTest, KeysOneTwoThreeUseThePowers) {
  StandIn* e = enemy({30, 0.5f});
  Mortal* m = mortal({-30, 0.5f});
  struct Case {
    engine::Key key;
    vorlash::Power power;
  };
  // Armageddon goes last, so the frost nova is used while both targets are still alive.
  for (Case c : {Case{engine::Key::One, vorlash::FROST_NOVA}, Case{engine::Key::Three, vorlash::INVINCIBILITY},
                 Case{engine::Key::Two, vorlash::ARMAGEDDON}}) {
    // A tick with the key down and a tick with it up make one press, which must spend one use: 2
    // becomes 1.
    key(c.key, true);
    tick();
    key(c.key, false);
    tick();
    EXPECT_EQ(GI::power_uses_left[c.power], 1) << engine::key_name(c.key);
  }
  EXPECT_TRUE(e->got(vorlash::COLD));
  EXPECT_TRUE(hero->condition_active(vorlash::INVINCIBLE));
  EXPECT_EQ(m->deaths, 1);
  EXPECT_EQ(engine::key_from_name("THREE"), engine::Key::Three);
}
