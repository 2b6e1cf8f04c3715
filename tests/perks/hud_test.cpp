// The HUD's numbers after damage, gold and experience, each in its label and its shadow.
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/navigation.hpp"
#include "tests/perks/run_ui_fixture.hpp"
#include "ui/hud/pause_screen.hpp"

using namespace vorlash;

namespace {
// The label and its shadow are separate text objects with their own strings, so both are compared:
// an update that reached only one of them would pass a check of the label alone.
void expect_pair(const ShadowedText& t, const std::string& value) {
  EXPECT_EQ(t.text->text, value);
  EXPECT_EQ(t.shadow->text, value);
}
}  // namespace

// Damage moves value at once and leaves old_value to trail it, while a heal moves both together.
// The steps follow that order because the shrinking gap can only be measured after a hit.
TEST_F(RunUiTest, DamageMovesTheBarAndTheBandCatchesUp) {
  HUD* hud = ui.hud.get();
  float full = hero->max_health();
  tick();
  expect_pair(hud->health_text, std::to_string(static_cast<int>(full)));
  hero->take_damage(full / 2, true);
  tick();
  // The expected text comes from the hero's health after the tick, not from full / 2, so it holds
  // whatever amount the hit really took off. The cast drops the fraction, as the label must.
  expect_pair(hud->health_text, std::to_string(static_cast<int>(hero->health)));
  HealthBar* bar = hud->health_bar;
  EXPECT_NEAR(bar->value, hero->health / full, 1e-4);
  // The hit takes value from 1 to about 0.5 while old_value is still close to 1 after a single
  // tick, which leaves a gap well over 0.3.
  EXPECT_GT(bar->old_value, bar->value + 0.3f) << "the band stays behind at first";
  float gap = bar->old_value - bar->value;
  // Thirty ticks are half a second, one time constant, after which about 37% of the gap is left:
  // under half, yet still above zero.
  tick(30);
  EXPECT_LT(bar->old_value - bar->value, gap * 0.5f) << "and shrinks with a half-second time constant";
  EXPECT_GT(bar->old_value - bar->value, 0);
  // No tick runs between the heal and the checks, so the call itself has to move both values. The
  // amount would overshoot from half health, and the bar must still read exactly 1.
  hero->heal(full);
  EXPECT_FLOAT_EQ(bar->value, 1);
  EXPECT_FLOAT_EQ(bar->old_value, 1) << "a heal lifts the band with the health";
}

TEST_F(RunUiTest, GoldCountsUpOnGameTimeAndStopsWhilePaused) {
  HUD* hud = ui.hud.get();
  hud->set_gold(0);
  hud->play_gold_gain_animation(50);
  tick(60 * 5);  // 5 s: 25 units at 0.2 s each
  EXPECT_NEAR(hud->shown_gold(), 25, 1);
  expect_pair(hud->gold, std::to_string(hud->shown_gold()));
  hud->PauseGame(true);
  int held = hud->shown_gold();
  // Two seconds of ticks would pay ten more units if the count ran on unscaled time.
  tick(120);
  EXPECT_EQ(hud->shown_gold(), held);
  hud->PauseGame(false);
  // Six seconds are worth 30 units with only about 25 left to pay, so the count has to stop at 50.
  tick(60 * 6);
  EXPECT_EQ(hud->shown_gold(), 50) << "never past the target";
  hud->play_gold_gain_animation(80);
  hud->gold_update_speed = 100;  // one long frame's worth per unit
  engine::Time::set_time_scale(1);
  // Again no tick follows, so the label must jump straight to 80 instead of counting up from 50.
  hud->gain_all_gold_immediately(80);
  expect_pair(hud->gold, "80");
}

TEST_F(RunUiTest, ALongFrameOfGoldStopsAtTheTarget) {
  HUD* hud = ui.hud.get();
  hud->set_gold(100);
  hud->play_gold_gain_animation(105);
  // At 1/60 s a tick, scale 100 gives about 1.67 s of play, or eight units of 0.2 s, while the
  // target is only five away.
  engine::Time::set_time_scale(100);  // one tick of play is worth eight units
  tick();
  EXPECT_EQ(hud->shown_gold(), 105);
  expect_pair(hud->gold, "105");
  EXPECT_FALSE(hud->gold_animating());
  tick(3);
  EXPECT_EQ(hud->shown_gold(), 105) << "the time left over pays nothing later";
  engine::Time::set_time_scale(1);
  hud->play_gold_gain_animation(106);
  tick();
  EXPECT_EQ(hud->shown_gold(), 106) << "a new gain starts its own wait";
}

TEST_F(RunUiTest, ExperienceFillsAcrossTwoLevelUpsWithTheirPerks) {
  HUD* hud = ui.hud.get();
  int need0 = hero->get_xp_needed_to_level_up(0), need1 = hero->get_xp_needed_to_level_up(1);
  hero->xp_earned_this_zone = need0 + need1 + need1 / 2;
  hud->play_xp_gain_animation(2, 0.5f);
  int guard = 0;
  // A level-up opens the choice screen in the middle of the animation, so the loop has to answer
  // it or the bar would never finish. The guard turns a stuck animation into a failure after 2000
  // ticks.
  while ((hud->xp_animating() || screen->is_open()) && guard++ < 2000) {
    if (screen->state() == LevelUpScreen::State::Choosing) press_option(0);
    tick();
  }
  ASSERT_LT(guard, 2000) << "the animation ends";
  // run_level counts from 0 and the label from 1, hence level 2 here and "Lvl. 3" below.
  EXPECT_EQ(hero->run_level, 2);
  EXPECT_EQ(screen->perks_taken, 2) << "both level-ups were chosen";
  EXPECT_FALSE(screen->is_open());
  EXPECT_NEAR(hud->xp_bar->value(), 0.5f, 0.01f);
  expect_pair(hud->run_level, "Lvl. 3");
}

TEST_F(RunUiTest, ThePerkPopupLeavesAfterTwoSecondsEvenWhilePaused) {
  HUD* hud = ui.hud.get();
  hud->PauseGame(true);
  hud->StartAnimationSelectedPerk(SHOTGUN);
  expect_pair(hud->SelectedPerkTitle, "SHOTGUN PART");
  expect_pair(hud->SelectedPerkDescription, "Every 3 shots you cast a Shotgun Shot");
  EXPECT_EQ(hud->SelectedPerkImage->sprite, "SHOTGUN");
  // 110 ticks are 1.83 s and the 15 after them make 2.08 s, so the two checks stand on either side
  // of the two seconds.
  tick(110);
  EXPECT_TRUE(hud->popup_shown());
  tick(15);
  EXPECT_FALSE(hud->popup_shown());
  hud->StartAnimationSelectedPerk(-1);
  EXPECT_FALSE(hud->popup_shown()) << "an unknown perk shows nothing";
}

TEST_F(RunUiTest, RoomAndZoneLabelsAndThePauseButton) {
  HUD* hud = ui.hud.get();
  // The expected texts fit zones counted from 1 with five to a world: 7 is the second zone of
  // world 2.
  GI::current_world_index = 7;
  GI::current_level = 4;
  hud->refresh_room_labels();
  expect_pair(hud->zone_label, "World 2 - Zone 2");
  expect_pair(hud->room_label, "ROOM 4");
  tap(hud->pause_button);
  EXPECT_TRUE(hud->is_paused());
  EXPECT_EQ(engine::Time::time_scale(), 0);
  EXPECT_TRUE(RunScreens::pause_screen()->is_shown());
  EXPECT_EQ(RunScreens::pause_screen()->World_text.text->text, hud->zone_label.text->text)
      << "the pause screen names the zone as the HUD does";
}

// Space, Enter, the arrows and the pad's A play the game: they never press the pause button.
TEST_F(RunUiTest, TheKeysThatPlayNeverWorkThePauseButton) {
  using engine::Input;
  using engine::Key;
  struct Press {
    const char* name;
    std::vector<Key> keys;
  } presses[] = {{"Space", {Key::Space}},
                 {"Enter", {Key::Enter}},
                 {"Tab, Enter", {Key::Tab, Key::Enter}},
                 {"Right, Space", {Key::Right, Key::Space}},
                 {"pad A", {}}};
  for (const Press& p : presses) {
    SCOPED_TRACE(p.name);
    ASSERT_TRUE(settle());
    for (Key k : p.keys) {
      // Press and release are queued before the same tick, so a whole key stroke arrives within
      // one frame.
      Input::queue_key(k, true);
      Input::queue_key(k, false);
      tick();
    }
    if (p.keys.empty()) {
      Input::queue_pad_connection(true);
      Input::queue_pad_button(engine::PadButton::A, true);
      Input::queue_pad_button(engine::PadButton::A, false);
      tick();
    }
    EXPECT_FALSE(RunScreens::pause_screen()->is_shown());
    EXPECT_EQ(engine::Time::time_scale(), 1);
    EXPECT_EQ(engine::ui::Navigation::focused(), nullptr) << "no focus ring over play";
  }
  ASSERT_TRUE(settle());
  // The counterpart of the loop above: the key does reach the hero, so the pause button was not
  // spared merely because input was lost.
  Input::queue_key(Key::Space, true);
  tick();
  EXPECT_GT(hero->dp.y, 0) << "Space jumps";
}

TEST_F(RunUiTest, TheLabelsFollowTheNextRoomWithTheSameHud) {
  HUD* hud = ui.hud.get();
  tick();
  expect_pair(hud->room_label, "ROOM " + std::to_string(GI::room_in_play()));
  // Only the game state changes here. Unlike the test that calls refresh_room_labels, a tick alone
  // must bring the labels up to date.
  GI::current_level = GI::room_in_play() + 1;
  GI::current_world_index = 3;
  tick();
  expect_pair(hud->room_label, "ROOM " + std::to_string(GI::current_level));
  expect_pair(hud->zone_label, "World 1 - Zone 3");
}

TEST_F(RunUiTest, TheGoldShownIsTheRunsAndCountsUpToEachRoomsTakings) {
  HUD* hud = ui.hud.get();
  GI::gold = 500;  // the bank, which is not this run's
  hero->sc = 12;
  hero->gain_all_gold_animation_immediately();
  expect_pair(hud->gold, "12");
  // The room's takings are added to the run's 12 when its enemies are dead, giving 17, and the
  // label counts up to that instead of jumping.
  GI::level.sc = 5;
  hero->all_enemies_died();
  EXPECT_EQ(hero->sc, 17);
  EXPECT_TRUE(hud->gold_animating());
  tick(60 * 2);  // 5 units at 0.2 s each, with time to spare
  expect_pair(hud->gold, "17");
  hero->sc = 30;
  hero->gain_all_gold_animation_immediately();
  expect_pair(hud->gold, "30");
}
