// The main screen as a player meets it: the level and experience within the level, the world and
// zone the next run starts in with its zone pictures, the hint arrows, and after a run the results
// panel whose stars start the bar's count-up, several animations side by side, pausing while the
// new-level panel is open.
#include <set>

#include "game/config/player_config.hpp"
#include "tests/menu/menu_fixture.hpp"
#include "ui/menu/campaign_screen.hpp"
#include "ui/menu/exp_animator.hpp"
#include "ui/menu/main_screen.hpp"
#include "ui/menu/menu_sprites.hpp"
#include "ui/menu/new_level_screen.hpp"
#include "ui/menu/reward_menu.hpp"
#include "ui/menu/well_done_screen.hpp"

namespace {

using vorlash::GI;

// Each test writes a save, starts the game on it, works the screens through the input queue and
// then reads the labels, sprites and counters that result. Tests about a finished run also hand
// start() a callback that puts the run's outcome into GI before the menu's first frame. Tables of
// cases start the whole game afresh for each row, so no row inherits state from the one before.
class MainScreenTest : public MenuTest {
 protected:
  // Reads through MainMenu::Sgt, so it needs a started menu. A reference taken from it must not be
  // kept across shut_down() or another start().
  static vorlash::MainScreen& screen() { return *menu().main_screen; }
  // The index counts from 0, while zone labels and button names count from 1: picture 1 belongs to
  // "zone_2".
  static std::string zone_picture(int i) { return screen().zones[static_cast<size_t>(i)]->sprite; }
  static std::vector<std::string> zone_pictures() {
    std::vector<std::string> out;
    for (int i = 0; i < 5; ++i) out.push_back(zone_picture(i));
    return out;
  }
  // The results of a run that banked `xp` experience, as the run's end leaves them for the menu.
  std::function<void()> run_ended(int xp, int zone = 1) {
    // Captured by value because the function runs later, inside boot(), when the parameters of
    // run_ended are gone.
    return [xp, zone] {
      GI::current_world_index = zone;
      GI::persistentRunData.rooms_completed = 4;
      GI::persistentRunData.sc = 60;
      GI::persistentRunData.accumulated_xp = xp;
      // The experience is banked here, before the menu appears. With 10 saved and 30 earned the
      // total is already 40, although the bar still has to count up from 10.
      GI::get_xp(xp);
      GI::WaitingForWellDonePanel = true;
    };
  }
  engine::ui::Button* continue_of(const engine::Object& panel) { return button(panel, "continue_button"); }
};

TEST_F(MainScreenTest, LevelAndExperienceAreShownWithinTheLevel) {
  // The label counts from the start of the current level. Level 2 begins at 50 and takes 200 more,
  // so level 3 begins at 250: 300 in all reads 50/250, a bar of 0.2. The pair 49 and 50 pins the
  // exact threshold.
  struct Case {
    int xp;
    const char* level;
    const char* experience;
    float bar;
  } cases[] = {
      {0, "1", "0/50", 0},
      {49, "1", "49/50", 0.98f},
      {50, "2", "0/200", 0},
      {300, "3", "50/250", 0.2f},
      // Past the table's last entry the search stops and the bar stays full.
      {69450, "36", "MAX", 1},
      {1000000, "36", "MAX", 1},
  };
  for (const Case& c : cases) {
    write_player_save([&] { GI::player_xp = c.xp; });
    start();
    EXPECT_EQ(screen().level.get(), c.level) << c.xp;
    // The shadow holds its own copy of the text, which has to change along with the label.
    EXPECT_EQ(screen().level.shadow->text, c.level) << c.xp;
    EXPECT_EQ(screen().xp.get(), c.experience) << c.xp;
    EXPECT_NEAR(screen().xp_bar->value(), c.bar, 1e-4) << c.xp;
    shut_down();
  }
}

TEST_F(MainScreenTest, ZonePicturesFollowTheZonesReachedAndTheZoneChosenOnTheMap) {
  using namespace vorlash;
  // Unlocked zones are numbered across worlds, five to a world. With 3 unlocked, zones 1 and 2 are
  // cleared, 3 is to play and the rest are locked; the chosen zone's picture then replaces
  // whichever one it had. 11 is the first zone of the third world, so an earlier world has nothing
  // left to play or locked.
  struct Case {
    const char* name;
    int unlocked;
    int worlds_left;  // shoulder presses on the map before the zone is chosen
    int zone;         // the zone button pressed, from 1
    const char* label;
    std::vector<std::string> pictures;
  } cases[] = {
      {"the third zone to play, the second chosen",
       3,
       0,
       2,
       "ZONE 2/5",
       {kZoneCleared, kZoneSelected, kZoneToPlay, kZoneLocked, kZoneLocked}},
      {"the last zone of the world to play, the first chosen",
       5,
       0,
       1,
       "ZONE 1/5",
       {kZoneSelected, kZoneCleared, kZoneCleared, kZoneCleared, kZoneToPlay}},
      {"the last zone of the world to play and chosen",
       5,
       0,
       5,
       "ZONE 5/5",
       {kZoneCleared, kZoneCleared, kZoneCleared, kZoneCleared, kZoneSelected}},
      {"a world passed", 11, 1, 2, "ZONE 2/5", {kZoneCleared, kZoneSelected, kZoneCleared, kZoneCleared, kZoneCleared}},
  };
  for (const Case& c : cases) {
    write_player_save([&] { GI::last_unlocked_world = c.unlocked; });
    start();
    click(menu().map_button.get());
    for (int i = 0; i < c.worlds_left; ++i) {
      tap_pad(engine::PadButton::LeftShoulder);
      // Gives the map time to settle, since click() fails if another object receives the press at
      // the button's centre.
      ticks(60);
    }
    click(button(menu().campaign_screen->object(), "zone_" + std::to_string(c.zone)));
    click(button(menu().campaign_screen->object(), "back_button"));
    ASSERT_TRUE(screen().is_shown()) << c.name;
    EXPECT_EQ(screen().zone.get(), c.label) << c.name;
    EXPECT_EQ(zone_pictures(), c.pictures) << c.name;
    shut_down();
  }
}

TEST_F(MainScreenTest, TheTutorialShowsZoneZeroOfWorldOneAndLeavesThePicturesAlone) {
  write_player_save([] { GI::last_unlocked_world = 0; });
  start();
  // write_player_save leaves world_to_play at 1 and the callback doesn't touch it, so the 0 has to
  // come from the start itself.
  EXPECT_EQ(GI::world_to_play, 0);
  EXPECT_EQ(screen().zone.get(), "ZONE 0/5");
  EXPECT_EQ(screen().level_name.get(), "1 - VERILIAN FOREST");
  EXPECT_EQ(screen().thumb->sprite, vorlash::world_thumbnail(0));
  EXPECT_EQ(zone_pictures(), std::vector<std::string>(5, vorlash::kZoneLocked)) << "as built";
}

TEST_F(MainScreenTest, TheHintArrowsPointAtTalentsThePlayerCanBuyAndAtPlayForANewPlayer) {
  // Past the table's 48 prices the arrow waits for the price a purchase charges (23000 + 25).
  struct Case {
    int gold, unlocked, talents;
    bool talent_arrow, play_arrow;
  } cases[] = {{249, 1, 0, false, true},
               {250, 1, 0, true, true},
               {5000, 4, 0, true, false},
               {23024, 4, 48, false, false},
               {23025, 4, 48, true, false}};
  for (const Case& c : cases) {
    write_player_save([&] {
      GI::gold = c.gold;
      GI::last_unlocked_world = c.unlocked;
      // The whole count goes into a single upgrade; 48 there is enough to move the next price past
      // the table.
      GI::upgrades[vorlash::MORE_XP_FROM_MONSTERS] = c.talents;
    });
    start();
    EXPECT_EQ(screen().talent_arrow->active_self(), c.talent_arrow) << c.gold << " gold, " << c.talents;
    EXPECT_EQ(screen().play_arrow->active_self(), c.play_arrow) << c.unlocked;
    shut_down();
  }
}

TEST_F(MainScreenTest, ClosingTheResultsSendsTenStarsAndEachArrivalStartsOneMoreBarAnimation) {
  write_player_save([] { GI::player_xp = 10; });
  // 10 + 30 stays under the first threshold of 50, so the count-up runs to its end without the
  // new-level panel.
  start({}, run_ended(30));
  const engine::Object& panel = menu().wellDone->object();
  ASSERT_TRUE(panel.active_self()) << "the results of the run";
  EXPECT_EQ(menu().wellDone->RoomsClearedCountText.get(), "4");
  EXPECT_EQ(menu().wellDone->ExpAmountText.get(), "30");
  EXPECT_EQ(menu().wellDone->WolrdText.get(), "World 1 - Zone 1");
  ticks(30);
  EXPECT_EQ(screen().xp.get(), "10/50") << "the bar waits for the stars";
  click(continue_of(panel));
  EXPECT_EQ(vorlash::ExpAnimator::flying(), 10);
  int most = 0;
  // Both counts must reach zero: the bar can be idle while stars are still in the air, and still
  // be moving after the last one lands. The peak is sampled on every pass because the overlap is
  // over by the end.
  ASSERT_TRUE(tick_until(
      [&] {
        most = std::max(most, screen().running_bar_animations());
        return vorlash::ExpAnimator::flying() == 0 && screen().running_bar_animations() == 0;
      },
      600));
  EXPECT_GT(most, 1) << "stars that arrive together animate side by side";
  EXPECT_EQ(screen().xp.get(), "40/50");
  EXPECT_FALSE(GI::WaitingForLevelUpEnd);
  EXPECT_FALSE(screen().ExpBackground->active_self());
}

TEST_F(MainScreenTest, ARunWithoutExperienceSendsNoStars) {
  write_player_save();
  start({}, run_ended(0));
  click(continue_of(menu().wellDone->object()));
  // Leaves time for a star or an animation that starts late to show up.
  ticks(60);
  EXPECT_EQ(vorlash::ExpAnimator::flying(), 0);
  EXPECT_EQ(screen().running_bar_animations(), 0);
  EXPECT_FALSE(GI::WaitingForLevelUpEnd);
}

TEST_F(MainScreenTest, ALevelGainedOnTheWayPausesTheBarUnderTheNewLevelPanelWithItsPrizes) {
  write_player_save([] { GI::player_xp = 40; });
  start({}, run_ended(60));  // 100 in all: the first threshold (50) is passed
  // player_level counts from 0, so 1 here is the level the panel shows as "2". It has already
  // risen when the results open, because the run's experience was banked before.
  EXPECT_EQ(GI::player_level, 1);
  click(continue_of(menu().wellDone->object()));
  const engine::Object& new_level = menu().NewLevel->object();
  ASSERT_TRUE(tick_until([&] { return new_level.active_self(); }, 600)) << "the bar passes a level";
  EXPECT_EQ(menu().NewLevel->LevelText.get(), "2");
  const vorlash::RewardMenu& prizes = *screen().rewardMenu;
  // An ASSERT, because the lines below index the first two icons.
  ASSERT_EQ(prizes.counter, 2) << "the first prize row: 10 crystals and 50 gold";
  EXPECT_EQ(prizes.rewardIcons[0]->value.get(), "10");
  EXPECT_EQ(prizes.rewardIcons[0]->icon->sprite, "hc");
  EXPECT_EQ(prizes.rewardIcons[1]->value.get(), "50");
  // Exact equality is right for this float: while the bar is held nothing is added to it.
  const float held = GI::TemporaryXP;
  ticks(60);
  EXPECT_EQ(GI::TemporaryXP, held) << "the bar waits while the panel is open";
  tap_key(engine::Key::Enter);  // its continue button has the focus
  EXPECT_FALSE(new_level.active_self());
  ASSERT_TRUE(tick_until([&] { return screen().running_bar_animations() == 0; }, 600));
  EXPECT_EQ(screen().level.get(), "2");
  // After a count-up the label shows totals: 100 banked out of the 250 (50 + 200) where level 3
  // begins. A fresh start on the same save would show it within the level.
  EXPECT_EQ(screen().xp.get(), "100/250") << "the count-up ends on the banked total";
}

TEST_F(MainScreenTest, TheTutorialsResultsShowTheStartingCurrencies) {
  write_player_save();
  // Zone 0 selects the tutorial's panel in place of the usual one. The run leaves 60 in sc, yet
  // the amounts expected come from the config.
  start({}, run_ended(20, /*zone=*/0));
  EXPECT_FALSE(menu().wellDone->object().active_self());
  ASSERT_TRUE(menu().wellDone_tutorial->object().active_self());
  EXPECT_EQ(menu().wellDone_tutorial->CrystalsAmountText.get(), std::to_string(GI::config.starting_hc));
  EXPECT_EQ(menu().wellDone_tutorial->SoftCurrencyAmountText.get(), std::to_string(GI::config.starting_sc));
}

// The set drops repeats, so two showings may share a number; the test fails only if all twelve do.
// A '^' left in the text would mean the number was not filled in.
TEST_F(MainScreenTest, BetterThanTakesAFreshNumberEachTimeTheResultsAreShown) {
  write_player_save();
  start({}, run_ended(10));
  std::set<std::string> seen;
  for (int i = 0; i < 12; ++i) {
    menu().wellDone->show();
    seen.insert(menu().wellDone->BetterThanText.get());
    EXPECT_EQ(menu().wellDone->BetterThanText.get().find('^'), std::string::npos);
  }
  EXPECT_GT(seen.size(), 1u);
}

}  // namespace
