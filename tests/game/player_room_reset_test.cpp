// The per-room reset of the hero.
#include "tests/game/player_fixture.hpp"

TEST_F(HeroTest, EveryRoomStartsUnhurtSoFlawlessRoomsCount) {
  floor();
  spawn();
  ASSERT_TRUE(settle());
  EXPECT_TRUE(hero->took_damage_this_level) << "a new hero starts as hurt";
  hero->reset_player();
  EXPECT_FALSE(hero->took_damage_this_level);
  hero->take_damage(10, false);
  EXPECT_TRUE(hero->took_damage_this_level);
  // No tick runs between adding SLOW and the reset, so the condition cannot have run out by
  // itself: reset_player must have ended it.
  hero->add_condition(vorlash::SLOW, 5);
  hero->reset_player();
  EXPECT_FALSE(hero->took_damage_this_level);
  EXPECT_FALSE(hero->condition_active(vorlash::SLOW)) << "conditions end with the room";
}
