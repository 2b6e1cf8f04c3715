// Room completion, run end and the permanent economy against the real save and world system.
#include <gtest/gtest.h>

#include <regex>

#include "engine/core/date_time.hpp"
#include "game/config/player_config.hpp"
#include "game/records/worlds.hpp"
#include "tests/game/world_fixture.hpp"
#include "tests/support/service_doubles.hpp"

namespace vorlash {
namespace {

// The default zone shape: four rooms, the merchant room, four harder rooms, the boss room.
std::shared_ptr<World> ten_room_zone() {
  // Rooms count from 1 but sequences from 0, so the boss room is level 10 in sequence 3. The tests
  // below rely on that pair.
  auto w = std::make_shared<World>();
  w->level_sequences = {{"env_forest_1", 1, 4, 1, {"1_1", "1_2", "1_3", "1_4"}},
                        {"env_forest_1", 5, 5, 0, {"1_5"}},
                        {"env_forest_1", 6, 9, 1, {"1_6", "1_7", "1_8", "1_9"}},
                        {"env_forest_1", 10, 10, 1, {"1_10"}}};
  return w;
}

class EconomyTest : public WorldTest {
 protected:
  Player* spawn_hero() {
    build_player_rig({0, 0, 0}, nullptr);
    ticks(2);
    return Player::current();
  }
};

TEST_F(EconomyTest, SecondFlawlessCompletionSetsFactorOneFirstLeavesZero) {
  GI::current_world = ten_room_zone();
  GI::current_level = 1;
  GI::current_world_index = GI::world_to_play = 1;
  Player* hero = spawn_hero();
  ASSERT_NE(hero, nullptr);
  // No new room is loaded here, so the flag is cleared by hand before each completion.
  hero->took_damage_this_level = false;
  GI::complete_level();
  EXPECT_EQ(GI::dynamic_difficulty_factor, 0);
  EXPECT_EQ(hero->rooms_cleared_without_taking_damage, 1);
  hero->took_damage_this_level = false;
  GI::complete_level();
  // The factor rises at the second flawless room in a row; the first only raises the hero's count
  // to 1.
  EXPECT_EQ(GI::dynamic_difficulty_factor, 1);
  EXPECT_EQ(GI::current_level, 3);
  // The first room of the save's life is not counted, the second is.
  EXPECT_TRUE(GI::persistentRunData.room_zero_completed);
  EXPECT_EQ(GI::persistentRunData.rooms_completed, 1);
}

TEST_F(EconomyTest, ZoneEndUnlocksNextZoneAndPowersOnlyForTheNewestZone) {
  struct Case {
    int zone, last_unlocked, expect_unlocked, expect_panel;
    bool powers_granted;
  };
  // Winning the newest zone, 5 or 10, opens the next; replaying zone 2 with 5 already open changes
  // nothing. The panel value is 1 after zone 5 and 2 after zone 10.
  for (Case c : {Case{5, 5, 6, 1, true}, Case{2, 5, 5, 0, false}, Case{10, 10, 11, 2, true}}) {
    SCOPED_TRACE(c.zone);
    // Each case starts from a fresh boot, so powers, uses and panels from the last case cannot
    // leak in.
    shut_down();
    boot();
    // Power i opens when zone power_unlock_world[i] is unlocked. Opening zone 6 grants power 1;
    // opening zone 11 grants powers 1 and 2, as both 6 and 7 are reached.
    GI::config.power_unlock_world = {1, 6, 7};
    GI::unlocked_powers = {true, false, false};
    GI::current_world = ten_room_zone();
    GI::world_to_play = GI::current_world_index = c.zone;
    GI::last_unlocked_world = c.last_unlocked;
    // Keeps zones 5 and 10 from being the last one, so there is a next zone to unlock.
    GI::Last_world_index = 20;
    GI::current_level = 10;
    // Level 10 in sequence 3 is the end of the zone, so completing it ends the run as a win.
    GI::current_level_sequence = 3;
    Player* hero = spawn_hero();
    ASSERT_NE(hero, nullptr);
    hero->sc = 120;
    int gold = GI::gold;
    GI::complete_level();
    EXPECT_EQ(GI::last_unlocked_world, c.expect_unlocked);
    EXPECT_EQ(GI::WaitingForCompletedWorldPanel, c.expect_panel);
    EXPECT_EQ(GI::unlocked_powers[1], c.powers_granted);
    EXPECT_EQ(GI::unlocked_powers[2], c.expect_unlocked >= 7 && c.powers_granted);
    EXPECT_EQ(GI::power_uses_left[1], c.powers_granted ? 3 : 0);
    EXPECT_EQ(GI::power_uses_left[0], 0);  // already unlocked: no new uses
    EXPECT_EQ(GI::gold, gold + 120);
    EXPECT_TRUE(GI::WaitingForWellDonePanel);
    EXPECT_EQ(GI::wonRuns, 1);
    EXPECT_EQ(GI::persistentRunData.current_health, 0);
  }
}

TEST_F(EconomyTest, ExperienceCrossingTwoThresholdsPaysTwoPrizeRows) {
  // The thresholds are totals, not steps: 300 passes 50 and 250 but not 500, so the player goes
  // from level 0 to 2 in one call.
  GI::config.xp_to_level_up = {50, 250, 500};
  // The two rows together pay 10 + 20 crystals, 50 + 70 gold and 1 + 0 lives, which gives the 130,
  // 1120 and 4 below. The first row names power 1, and the second has -1 and grants no power.
  GI::config.prizes = {Level_Up_Prizes(1, 5, 10, 50, 1), Level_Up_Prizes(-1, 0, 20, 70, 0)};
  GI::crystals = 100;
  GI::gold = 1000;
  GI::lives = 3;
  GI::get_xp(300);
  EXPECT_EQ(GI::player_level, 2);
  EXPECT_EQ(GI::power_uses_left[1], 1);  // one use, whatever the row's powerUses
  EXPECT_EQ(GI::crystals, 130);
  EXPECT_EQ(GI::gold, 1120);
  EXPECT_EQ(GI::lives, 4);
  EXPECT_TRUE(GI::WaitingForLevelUpEnd);
  // The level and gold from before the gain are kept here, beside the new totals.
  EXPECT_EQ(GI::TemporaryLevel, 0);
  EXPECT_EQ(GI::TemporaryGold, 1000);
  // Past the table's last entry levelling stops; the experience still counts; the prize row is
  // the last one for every level beyond the prize table.
  GI::get_xp(10000);
  EXPECT_EQ(GI::player_level, 3);
  EXPECT_EQ(GI::player_xp, 10300);
  // Only the third threshold is passed, and the last row pays its 20 crystals again: 130 + 20.
  EXPECT_EQ(GI::crystals, 150);
}

TEST_F(EconomyTest, LivesRestartTheRechargeClockOnlyWhenLeavingTheMaximum) {
  GI::config.max_recharging_lives = 5;
  engine::DateTime before = engine::DateTime::from_civil(2020, 1, 1);
  engine::DateTime now = engine::DateTime::from_civil(2025, 6, 1, 12);
  // The clock is frozen so that a restart can be told apart from the old time exactly.
  engine::DateTime::set_fake_now(now.ticks);
  GI::lives = 5;
  GI::last_life_time = before;
  // Going from 5 to 4 leaves the maximum, so the recharge starts counting now.
  GI::lose_life(1);
  EXPECT_EQ(GI::lives, 4);
  EXPECT_EQ(GI::last_life_time.ticks, now.ticks);
  GI::last_life_time = before;
  // Going from 4 to 3 happens while a recharge is already running; restarting the clock would
  // throw away the time waited so far.
  GI::lose_life(1);
  EXPECT_EQ(GI::lives, 3);
  EXPECT_EQ(GI::last_life_time.ticks, before.ticks);
  GI::gain_life(2);
  EXPECT_EQ(GI::lives, 5);
  // Reaching the maximum through a gain also sets the clock to now.
  EXPECT_EQ(GI::last_life_time.ticks, now.ticks);
  // The fake time is global, so it is cleared for the tests that follow.
  engine::DateTime::set_fake_now(0);
}

TEST_F(EconomyTest, LivesNeverDropBelowZero) {
  GI::lives = 1;
  GI::lose_life(1);
  EXPECT_EQ(GI::lives, 0);
  GI::lose_life(1);
  EXPECT_EQ(GI::lives, 0);
  GI::lives = 2;
  // A loss larger than what is left stops at 0 instead of giving -3.
  GI::lose_life(5);
  EXPECT_EQ(GI::lives, 0);
}

TEST_F(EconomyTest, CrystalsAreNeverSpentBelowZero) {
  GI::crystals = 10;
  EXPECT_FALSE(GI::try_spend_crystals(11));
  EXPECT_EQ(GI::crystals, 10);
  // The refused purchase opened the shop once; crystals were not touched.
  EXPECT_EQ(bound.menu.shops, 1);
  EXPECT_TRUE(GI::try_spend_crystals(10));
  EXPECT_EQ(GI::crystals, 0);
}

TEST(EconomyStrings, GetPerkSetString) {
  struct Case {
    const char* in;
    const char* out;
  };
  // Outer spaces are trimmed first, then a single trailing comma is dropped. That is why "  A,B,
  // " becomes "A,B" while "A,," keeps one comma.
  for (Case c : {Case{"", ""}, Case{"A,B,", "A,B"}, Case{"  A,B,  ", "A,B"}, Case{"A", "A"}, Case{",", ""},
                 Case{"A,,", "A,"}, Case{"   ", ""}})
    EXPECT_EQ(GI::GetPerkSetString(c.in), c.out) << "'" << c.in << "'";
}

TEST(EconomyStrings, GuidIsLowerCaseHexInGroups) {
  GI::CreateNewGUID();
  std::string first = GI::myGUID;
  EXPECT_TRUE(std::regex_match(first, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}")))
      << first;
  GI::CreateNewGUID();
  EXPECT_NE(GI::myGUID, first);
}

TEST_F(EconomyTest, RunEndInterstitialOnlyPastTheFirstWorld) {
  // The chance is compared with a random draw, and a rate of 2 takes the luck out of the test.
  GI::config.intestitial_rate = 2;  // every draw is below
  GI::config.interstitial_cooldown = 120;
  struct Case {
    int world;
    bool premium;
    bool expect_ad;
  };
  // World 5 shows no advertisement and world 6 does, unless the player is premium.
  for (Case c : {Case{1, false, false}, Case{5, false, false}, Case{6, true, false}, Case{6, false, true}}) {
    SCOPED_TRACE(c.world);
    shut_down();
    boot();
    vorlash::test_support::ScriptedAdNetwork ads;
    ads.interstitial_is_ready = true;
    // Declared after the network it points to, so it is destroyed first and the binding never
    // outlives its target.
    vorlash::test_support::TestBinding<vorlash::AdNetwork> bound_ads(ads);
    vorlash::AdManager::Initialize();
    // Set again because the boot above comes after the first assignment.
    GI::config.intestitial_rate = 2;
    GI::is_premium = c.premium;
    Player* hero = spawn_hero();
    ASSERT_NE(hero, nullptr);
    hero->selected_world = c.world;
    GI::last_unlocked_world = 3;
    // The notices are compared as a difference, so any counted before the run ended do not matter.
    const int notices = bound.menu.ad_notices;
    GI::on_run_end(false);
    EXPECT_EQ(ads.interstitials_shown.size(), c.expect_ad ? 1u : 0u);
    // The notice follows the advertisement.
    EXPECT_EQ(bound.menu.ad_notices - notices, c.expect_ad ? 1 : 0);
    EXPECT_EQ(GI::persistentRunData.current_health, 0);
  }
}

TEST_F(EconomyTest, TutorialLeftEarlyReturnsToTheMenuAsANormalPlayer) {
  GI::ux_mode = UX_Mode::GO_TO_TUTORIAL;
  GI::last_unlocked_world = 0;
  GI::persistentRunData.current_health = 300;
  GI::return_to_main_menu();
  EXPECT_EQ(GI::ux_mode, UX_Mode::NORMAL);
  EXPECT_EQ(GI::last_unlocked_world, 1);
  EXPECT_EQ(GI::persistentRunData.current_health, 0);
  // The save must exist as soon as the call returns, before the scene change, which is given up to
  // 60 ticks.
  EXPECT_TRUE(std::filesystem::exists(save_path()));
  ASSERT_TRUE(tick_until([] { return engine::SceneManager::active_scene() == 0; }, 60));
}

TEST_F(EconomyTest, IsLastLevel) {
  // Without a zone there is no next room to go to, so the answer is true.
  EXPECT_TRUE(GI::is_last_level());  // no zone
  GI::current_world = ten_room_zone();
  struct Case {
    int sequence, level;
    bool last;
  };
  // Level 9 closes sequence 2 but another sequence follows, so it is not last. Being in the final
  // sequence is not enough either: level 9 there is still false, 10 is true, and a position past
  // the end also counts as last.
  for (Case c : {Case{0, 1, false}, Case{2, 9, false}, Case{3, 9, false}, Case{3, 10, true}, Case{4, 11, true}}) {
    GI::current_level_sequence = c.sequence;
    GI::current_level = c.level;
    EXPECT_EQ(GI::is_last_level(), c.last) << c.sequence << "/" << c.level;
  }
}

}  // namespace
}  // namespace vorlash
