// What enemies' hits do to the hero's conditions, played with the real templates: the three
// resists, PHANTOM from the phantom orb, FROZEN's ice cube and its break, and UNBREAKABLE's
// stillness.
#include <string>

#include "engine/input/input.hpp"
#include "engine/view/look.hpp"
#include "fx/visual_effects_player.hpp"
#include "tests/enemies/enemy_fixture.hpp"

namespace {

using namespace vorlash;
using engine::Vec3;

constexpr int kSecond = 60;

class HeroConditionsTest : public EnemyTest {
 protected:
  void SetUp() override {
    EnemyTest::SetUp();
    engine::create_object("effects")->add_component<VisualEffectsPlayer>();
    ground_floor();
    spawn({0, 0.02f, 0});
    ASSERT_TRUE(settle());
    hero->health = 1e6f;  // every hit lands, none kills
  }
  // A kind that stands at the hero's side and hits it by contact once a second, putting
  // `condition` on it with each hit.
  Enemy* toucher(const std::string& kind, int32_t condition, float duration = 2) {
    return enemy(kind, {0.6f, 0.02f, 0}, [&](Enemy& d) {
      d.behaviors = {DEBUFFER};
      d.speed = 0;
      d.distance_to_collision = 4;  // squared: within two units
      d.time_between_collision = 1;
      d.applied_conditions = {static_cast<Conditions>(condition)};
      d.applied_conditions_duration = {duration};
    });
  }
  // The live "ice_cube" effects.
  int ice_cubes() {
    int n = 0;
    engine::World::current().for_each_component<EffectLook>([&](EffectLook& e) {
      if (!e.in_pool && e.recipe && e.recipe->name == "ice_cube" && e.object().active_self()) ++n;
    });
    return n;
  }
};

struct ResistCase {
  const char* kind;
  int32_t condition;
  Upgrade resist;
};

class ResistTest : public HeroConditionsTest, public ::testing::WithParamInterface<ResistCase> {};

TEST_P(ResistTest, TheResistTurnsItsConditionAwayAndOnlyThatOne) {
  const ResistCase c = GetParam();
  Enemy* e = toucher(c.kind, c.condition);
  tick(10);
  EXPECT_TRUE(hero->condition_active(c.condition)) << "without the resist the hit lands it";
  hero->end_condition(c.condition);
  hero->run_upgrades[c.resist] = 1;
  tick(kSecond + 10);
  EXPECT_FALSE(hero->condition_active(c.condition)) << "the resist turns it away";
  // Another condition from the same kind still lands.
  e->applied_conditions = {WEAK};
  tick(kSecond + 10);
  EXPECT_TRUE(hero->condition_active(WEAK));
}

INSTANTIATE_TEST_SUITE_P(Resists, ResistTest,
                         ::testing::Values(ResistCase{"e_spider_regent", SLOW, SLOW_RESIST},
                                           ResistCase{"e_graveyard_spider", TOXIC, TOXIC_RESIST},
                                           ResistCase{"e_graveyard_bee", BLEEDER, BLEED_RESIST}));

TEST_F(HeroConditionsTest, APhantomOrbMakesTheHeroIntangibleBlueAndDeafToOtherConditions) {
  hero->run_upgrades[PHANTOM_ORB] = 1;
  GI::config.upgrade_phantom_orb_chance = 1;
  // A kill away from the hero drops the orb where the enemy fell; the hero walks into it.
  Enemy* prey = enemy("e_spider", {4, 0.02f, 0}, [](Enemy& d) { d.speed = 0; });
  tick();
  prey->take_damage(1e9f, false);
  tick();
  engine::Object* orb = engine::World::current().find("phantom_orb");
  ASSERT_NE(orb, nullptr) << "the kill drops a phantom orb";
  engine::Input::queue_key(engine::Key::D, true);
  bool phantom = false;
  for (int i = 0; i < 3 * kSecond && !phantom; ++i) {
    tick();
    phantom = hero->condition_active(PHANTOM);
  }
  engine::Input::queue_key(engine::Key::D, false);
  ASSERT_TRUE(phantom) << "walking into the orb makes the hero intangible";
  EXPECT_FALSE(orb->active_self()) << "the orb is used up";
  auto* look = hero->player_gfx->object().get_component<engine::Look>();
  EXPECT_LT(look->tint.r, look->tint.b) << "tinted blue";
  // A slowing enemy now neither hurts nor slows.
  hero->put_back({0, 0.02f, 0});
  toucher("e_spider_regent", SLOW);
  float health = hero->health;
  tick(kSecond + 10);
  EXPECT_FALSE(hero->condition_active(SLOW));
  EXPECT_EQ(hero->health, health);
  // When the orb's time runs out the colour comes back and conditions land again.
  tick(3 * kSecond);
  EXPECT_FALSE(hero->condition_active(PHANTOM));
  EXPECT_EQ(look->tint, engine::Color::white());
  tick(kSecond + 10);
  EXPECT_TRUE(hero->condition_active(SLOW));
}

TEST_F(HeroConditionsTest, FrozenEnclosesTheHeroInIceUntilASecondFreezeBreaksIt) {
  toucher("e_spider_regent", FROZEN, 10);
  tick(10);
  ASSERT_TRUE(hero->condition_active(FROZEN));
  EXPECT_EQ(ice_cubes(), 1);
  engine::Object* cube = hero->ice_cube.get();
  ASSERT_NE(cube, nullptr);
  EXPECT_NEAR(cube->transform().position().y, hero->position().y, 0.05f) << "standing where the hero stands";
  // Frozen, the hero does not move.
  Vec3 at = hero->position();
  engine::Input::queue_key(engine::Key::A, true);
  tick(30);
  EXPECT_NEAR(hero->position().x, at.x, 1e-3f);
  // The next hit, a second later, breaks the ice: free and moving again.
  tick(kSecond);
  EXPECT_FALSE(hero->condition_active(FROZEN));
  EXPECT_EQ(ice_cubes(), 0);
  tick(10);
  engine::Input::queue_key(engine::Key::A, false);
  EXPECT_LT(hero->position().x, at.x - 0.1f);
}

TEST_F(HeroConditionsTest, TheIceMeltsWithTheFreezesTime) {
  toucher("e_spider_regent", FROZEN, 0.4f)->time_between_collision = 100;
  tick(10);
  ASSERT_TRUE(hero->condition_active(FROZEN));
  EXPECT_EQ(ice_cubes(), 1);
  tick(30);
  EXPECT_FALSE(hero->condition_active(FROZEN));
  EXPECT_EQ(ice_cubes(), 0);
}

TEST_F(HeroConditionsTest, UnbreakableLowersTheHitOfAStillHeroOnly) {
  hero->run_upgrades[UNBREAKABLE] = 2;
  hero->time_to_recover = 0;
  Enemy* e = toucher("e_spider_regent", WEAK);
  e->applied_conditions.clear();
  e->applied_conditions_duration.clear();
  // The next contact hit, with the enemy kept at the hero's side: its damage, and whether the
  // hero stood unbreakable as it landed.
  auto next_hit = [&](bool& unbreakable) {
    for (int i = 0; i < 3 * kSecond; ++i) {
      float before = hero->health;
      unbreakable = hero->is_unbreakable;
      e->transform().set_position(hero->position() + Vec3{0.6f, 0, 0});
      tick();
      if (hero->health < before) return before - hero->health;
    }
    return 0.f;
  };
  bool unbreakable = false;
  ASSERT_GT(next_hit(unbreakable), 0);  // the first hit pushes the hero, which then comes to rest
  float still_hit = next_hit(unbreakable);
  EXPECT_TRUE(unbreakable) << "at rest again before the second hit";
  engine::Input::queue_key(engine::Key::D, true);
  tick(2);
  EXPECT_FALSE(hero->is_unbreakable) << "lost on the first ticks of motion";
  float moving_hit = next_hit(unbreakable);
  engine::Input::queue_key(engine::Key::D, false);
  EXPECT_FALSE(unbreakable);
  ASSERT_GT(moving_hit, 0);
  const Player_Config& c = GI::config;
  EXPECT_NEAR(still_hit, moving_hit * (1 - (c.upgrade_unbrekable_inc * 2 + c.upgrade_unbrekable_amount)), 1e-3f);
}

}  // namespace
