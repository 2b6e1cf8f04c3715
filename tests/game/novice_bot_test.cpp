// The novice driving the real hero by keys alone in small built rooms, beside the skilled fight
// bot in the same room: it sees a shot as early but moves a quarter second later, jumps where it
// stands, and walks toward the nearest enemy (the hero's gun is off, so nothing dies).
#include <gtest/gtest.h>

#include <cmath>

#include "bot/fight_bot.hpp"
#include "bot/novice_bot.hpp"
#include "engine/physics/components/collider.hpp"
#include "tests/enemies/enemy_fixture.hpp"

namespace vorlash {
namespace {

class Target : public Unit {
 public:
  void take_damage(float, bool) override {}
  void add_condition(int32_t, float) override {}
  bool is_alive() const override { return true; }
};

class NoviceBotTest : public EnemyTest {
 protected:
  Unit* target(engine::Vec2 at) {
    engine::Object* o = engine::create_object("target");
    o->layer = engine::kLayerEnemy;
    o->transform().set_position({at.x, at.y, 0});
    o->add_component<engine::SphereCollider>(0.5f);
    Unit* u = o->add_component<Target>();
    GI::level.enemys.emplace_back(u);
    return u;
  }
  void walled_floor() {
    floor(30, "Ground");
    for (float side : {-15.5f, 15.5f}) ground({side, 5}, {1, 10}, "Ground");
  }
  // A snake spitting along the floor at the hero, which stands in its sight and cannot be hurt.
  void snake_duel() {
    walled_floor();
    GI::level.exit = {-13, 0};
    spawn({-6, 0.02f, 0});
    hero_untouchable();
    ASSERT_TRUE(settle());
    enemy("e_forest_snake", {6, 0, 0});
  }
  // Ticks until `fighter` has dodged once; the tick it did, or -1.
  int first_dodge(Fighter& fighter, int limit) {
    fighter.begin_room(GI::level.exit);
    for (int t = 0; t < limit; ++t) {
      fighter.step();
      if (fighter.dodges() > 0) return t;
      tick();
    }
    return -1;
  }
};

TEST_F(NoviceBotTest, SeesAShotAsTheSkilledBotDoesAndMovesAQuarterSecondLater) {
  snake_duel();
  FightBot skilled;
  int planned = first_dodge(skilled, 600);
  ASSERT_GE(planned, 0) << "the skilled bot never dodged the snake";

  TearDown();
  SetUp();
  snake_duel();
  NoviceBot novice;
  int late = first_dodge(novice, 600);
  EXPECT_EQ(late, planned + 15) << "0.25 s at 60 ticks a second";
  // Its reflex is a jump where it stands: a shot along the floor goes under it.
  float x = pos().x;
  for (int t = 0; t < 12; ++t) {
    tick();
    novice.step();
  }
  EXPECT_GT(pos().y, 0.8f) << "the hero is in the air";
  EXPECT_NEAR(pos().x, x, 0.2f) << "and has not run";
}

// Two enemies on shelves behind walls, out of the aim's sight from the floor: the novice climbs to
// the nearer one, whichever side it is on, and stands there while the gun has it.
TEST_F(NoviceBotTest, WalksToTheNearestEnemyAndStandsWhileItsGunHasOne) {
  for (float side : {1.f, -1.f}) {
    SCOPED_TRACE(side);
    if (side < 0) {
      TearDown();
      SetUp();
    }
    walled_floor();
    for (float s : {side, -side}) {
      ground({8.25f * s, 1.65f}, {0.5f, 3.3f}, "Ground");  // the wall
      ground({12 * s, 1.5f}, {2, 3}, "Ground");            // the shelf
    }
    Unit* near = target({12 * side, 3.5f});
    target({-12 * side, 3.5f});
    GI::level.exit = {0, 0};
    spawn({1.5f * side, 0.02f, 0});
    ASSERT_TRUE(settle());
    ASSERT_FALSE(hero->is_aiming()) << "both are out of sight from the start";
    NoviceBot novice;
    novice.begin_room(GI::level.exit);
    int standing = 0;
    for (int t = 0; t < 60 * 20 && standing < 60; ++t) {
      novice.step();
      tick();
      standing = hero->is_aiming() && hero->is_grounded() ? standing + 1 : 0;
    }
    EXPECT_EQ(standing, 60) << "the hero ended at (" << pos().x << ", " << pos().y << ")";
    EXPECT_EQ(hero->target_transform.get(), near) << "the hero ended at (" << pos().x << ", " << pos().y << ")";
    EXPECT_LT(std::fabs(hero->dp.x), 0.1f) << "it stands to shoot";
  }
}

}  // namespace
}  // namespace vorlash
