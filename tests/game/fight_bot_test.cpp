// The fight bot driving the real hero through small built rooms by keys alone, against stand-in
// targets and real enemies that never die (the hero's gun is off): it has to find where the
// hero's automatic aim gets its shot.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "bot/fight_bot.hpp"
#include "bot/vantage.hpp"
#include "combat/sight.hpp"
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

class FightBotTest : public EnemyTest {
 protected:
  engine::Object* target(engine::Vec2 at) {
    engine::Object* o = engine::create_object("target");
    o->layer = engine::kLayerEnemy;
    o->transform().set_position({at.x, at.y, 0});
    o->add_component<engine::SphereCollider>(0.5f);
    GI::level.enemys.emplace_back(o->add_component<Target>());
    return o;
  }
  // A room 30 wide between two high walls, its floor tagged as the room builder tags it.
  void walled_floor() {
    floor(30, "Ground");
    for (float side : {-15.5f, 15.5f}) ground({side, 5}, {1, 10}, "Ground");
  }
  // Plays the bot until the hero stands with its aim on an enemy; the ticks it took, or -1.
  int ticks_to_a_standing_shot(int limit) {
    FightBot bot;
    bot.begin_room(GI::level.exit);
    for (int t = 0; t < limit; ++t) {
      if (hero->is_aiming() && hero->is_grounded()) return t;
      bot.step();
      tick();
    }
    return -1;
  }
};

// A wall only the double jump climbs hides an enemy on a shelf behind it; the enemy comes into
// sight while the hero still rises beside the wall, and the jump must be played out onto the top
// (letting go there drops the hero back to the floor, and so on without end).
TEST_F(FightBotTest, ClimbsToTheOnlyPlaceThatSeesAnEnemyEvenWhenItIsSeenOnTheWayUp) {
  walled_floor();
  ground({8.25f, 1.65f}, {0.5f, 3.3f});  // the wall
  ground({12, 1.5f}, {2, 3});            // the shelf
  target({12, 3.5f});
  GI::level.exit = {-12, 0};
  spawn({0, 0.02f, 0});
  ASSERT_TRUE(settle());
  int t = ticks_to_a_standing_shot(600);
  EXPECT_GE(t, 0) << "the hero ended at (" << pos().x << ", " << pos().y << ")";
  EXPECT_GT(pos().y, 3.2f) << "the shot is had from the wall's top";
}

// A flier whose shots pass through ground, pinned against the far side of a wall, fires at the
// hero faster than the hero walks to where it can see it: each dodge has to carry the hero on,
// over the shot, or the dodges push it back for ever.
TEST_F(FightBotTest, DodgesShotsOnTheWayToAShooterWithoutBeingPushedBack) {
  walled_floor();
  ground({1, 1.25f}, {2, 2.5f}, "Ground");
  GI::level.exit = {-12, 0};
  spawn({-12, 0.02f, 0});
  hero_untouchable();
  ASSERT_TRUE(settle());
  enemy("e_dungeon_morguerso", {4, 1.5f, 0});
  int t = ticks_to_a_standing_shot(60 * 30);
  EXPECT_GE(t, 0) << "the hero ended at (" << pos().x << ", " << pos().y << ")";
}

// An enemy on a shelf is seen over a block only from the floor far enough back. The point the bot
// walks to must see it from anywhere the hero may come to rest around it: from a point whose
// sight grazes the block's corner the sight is lost on arrival, the same point is chosen again and
// the hero stands there for ever. The shelf's place moves the edge of sight against the points
// tried along the floor.
TEST_F(FightBotTest, AVantageSeesAnEnemyFromWhereverTheHeroComesToRestAroundIt) {
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    if (i > 0) {
      TearDown();
      SetUp();
    }
    float shelf = 9 + 0.1f * static_cast<float>(i);
    walled_floor();
    ground({4.5f, 0.8f}, {1, 1.6f}, "Ground");
    ground({shelf, 1}, {2, 2}, "Ground");
    target({shelf, 2.5f});
    spawn({0, 0.02f, 0});
    ASSERT_TRUE(settle());
    HeroMotion motion = HeroMotion::of(*hero, 1.f / 60);
    NavRoom room = NavRoom::from_colliders(motion);
    NavPlanner planner(room, motion);
    VantageQuery q{.stand = room.stand_at(pos().x, pos().y), .x = pos().x};
    std::optional<engine::Vec2> at = find_vantage(room, planner, q);
    ASSERT_TRUE(at.has_value());
    int stand = room.stand_at(at->x, at->y);
    ASSERT_GE(stand, 0);
    for (float dx : {-q.arrival, 0.f, q.arrival}) {
      float x = room.stands[static_cast<size_t>(stand)].clamp(at->x + dx);
      EXPECT_NE(nearest_visible_enemy({x, at->y, 0}), nullptr) << "from " << x << " beside the vantage " << at->x;
    }
  }
}

// A bomber behind a lip too low to hide the hero from it, but high enough to hide its feet from
// the hero's aim, lobs blasts wider than any dodge at wherever the hero stands, faster than the
// hero gets anywhere by dodging them all: kept from every line of fire that long, the hero walks
// on through the shots to where it sees the bomber.
TEST_F(FightBotTest, PushesOnThroughFireItCannotDodgeToGetAShot) {
  walled_floor();
  ground({2.9f, 0.225f}, {0.6f, 0.45f}, "Ground");
  GI::level.exit = {-12, 0};
  spawn({-10, 0.02f, 0});
  hero_untouchable();
  ASSERT_TRUE(settle());
  enemy("e_bud_bomber", {4, 0, 0});
  int t = ticks_to_a_standing_shot(60 * 30);
  EXPECT_GE(t, 0) << "the hero ended at (" << pos().x << ", " << pos().y << ")";
}

// Shots that take nothing off the enemy in sight (here the hero's gun is gone) are shots at
// something else: after a few seconds the hero tries another place, not the same one again.
TEST_F(FightBotTest, LeavesAPlaceFromWhichItsShotsDoNothing) {
  walled_floor();
  ground({6, 1}, {2, 2}, "Ground");
  target({6, 2.5f});
  GI::level.exit = {-12, 0};
  spawn({0, 0.02f, 0});
  ASSERT_TRUE(settle());
  ASSERT_TRUE(hero->is_aiming());
  engine::Vec3 start = pos();
  FightBot bot;
  bot.begin_room(GI::level.exit);
  bool moved_on = false;
  for (int t = 0; t < 60 * 10 && !moved_on; ++t) {
    bot.step();
    tick();
    moved_on = std::fabs(pos().x - start.x) > 1.4f && hero->is_aiming() && hero->is_grounded();
  }
  EXPECT_TRUE(moved_on) << "the hero stayed at (" << pos().x << ", " << pos().y << ")";
}

// On ice the hero is slow to get going and slides long on a turn. Here the enemy the nearer place
// sees hides whenever the hero comes close to that place, and shows again when the hero makes for
// the farther one: a bot that chooses afresh on the way turns back each time and never gets there.
// The place the hero heads for still sees its enemy, so it is kept until the hero is there.
TEST_F(FightBotTest, OnIceKeepsToAPlaceThatStillSeesAnEnemyInsteadOfTurningBack) {
  floor(30, "IceGround");
  for (float side : {-15.5f, 15.5f}) ground({side, 5}, {1, 10}, "Ground");
  for (float side : {-9.f, 9.f}) ground({side, 0.9f}, {0.6f, 1.8f}, "Ground");
  engine::Object* shy = target({-13, 0.5f});
  target({13, 0.5f});
  GI::level.exit = {0, 0};
  spawn({-1, 0.02f, 0});
  ASSERT_TRUE(settle());
  FightBot bot;
  bot.begin_room(GI::level.exit);
  for (int t = 0; t < 60 * 20 && !(hero->is_aiming() && hero->is_grounded()); ++t) {
    // Under the floor, out of every sight, while the hero is near its side.
    shy->transform().set_position({-13, pos().x < -7 ? -5.f : 0.5f, 0});
    bot.step();
    tick();
  }
  EXPECT_TRUE(hero->is_aiming() && hero->is_grounded()) << "the hero ended at (" << pos().x << ", " << pos().y << ")";
  EXPECT_GT(pos().x, 8.5f) << "the shot is had from the right";
}

}  // namespace
}  // namespace vorlash
