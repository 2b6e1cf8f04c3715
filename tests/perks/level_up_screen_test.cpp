// The level-up screen driven through pointer, key and pad events on the headless game.
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "app/offer_stats.hpp"
#include "engine/core/date_time.hpp"
#include "engine/core/log.hpp"
#include "engine/ui/navigation.hpp"
#include "game/save/persistent_run_data.hpp"
#include "services/ad_manager.hpp"
#include "tests/perks/run_ui_fixture.hpp"
#include "ui/hud/level_up_banner.hpp"

using namespace vorlash;
using State = LevelUpScreen::State;

// Follows the screen through its whole cycle for two levels: Rolling, Choosing, Rolling, Choosing,
// Closed. level_up_times holds the choices still owed, and only when it reaches 0 does time start
// again.
TEST_F(RunUiTest, TwoLevelUpsRollTwiceAndOnlyTheSecondChoiceCloses) {
  gain_levels(2);
  EXPECT_EQ(engine::Time::time_scale(), 0) << "time stands still while the screen is open";
  EXPECT_EQ(screen->state(), State::Rolling);
  EXPECT_FALSE(screen->slots[0].button->interactable) << "options cannot be taken mid-roll";
  // Measured on unscaled time because scaled time stands still at scale 0 and would show no
  // duration at all.
  double opened = engine::Time::unscaled_time();
  ASSERT_TRUE(until_choosing());
  EXPECT_NEAR(engine::Time::unscaled_time() - opened, LevelUpScreen::kRollDuration, 0.05)
      << "the roulette runs on unscaled time";
  // Kept before the press, since the next roll starts at once and replaces the options.
  Upgrade first = screen->options[0];
  int before = hero->run_upgrades[first];
  press_option(0);
  EXPECT_EQ(hero->run_upgrades[first], before + 1);
  EXPECT_EQ(screen->level_up_times, 1);
  EXPECT_EQ(screen->state(), State::Rolling) << "the second level-up rolls at once";
  // The popup waits for the last choice, so it does not appear between two rolls; below it names
  // the second perk, not the first.
  EXPECT_FALSE(ui.hud->popup_shown());
  EXPECT_EQ(engine::Time::time_scale(), 0);
  ASSERT_TRUE(until_choosing());
  Upgrade second = screen->options[1];
  press_option(1);
  EXPECT_EQ(screen->state(), State::Closed);
  EXPECT_EQ(screen->level_up_times, 0);
  EXPECT_EQ(engine::Time::time_scale(), 1);
  EXPECT_TRUE(ui.hud->popup_shown());
  EXPECT_EQ(ui.hud->SelectedPerkTitle.text->text, I18N::get_localized_string(Upgrade_System::name(second)));
  EXPECT_EQ(ui.hud->SelectedPerkTitle.shadow->text, ui.hud->SelectedPerkTitle.text->text);
  EXPECT_EQ(screen->perks_taken, 2);
  // perks_chosen is a text list of perk numbers, each followed by a comma and a space, so the
  // search includes that separator.
  EXPECT_NE(GI::perks_chosen.find(std::to_string(static_cast<int>(first)) + ", "), std::string::npos);
}

TEST_F(RunUiTest, ALevelGainedSaysSoOverTheHeroForHalfASecondBeforeTheRouletteOpens) {
  // Opened through the interface the game binds, which begins with the announcement. After
  // gain_levels the screen is already rolling, so that helper cannot show this phase.
  engine::Bound<OfferScreens>::get().open_level_ups(1);
  EXPECT_EQ(screen->state(), State::Announcing);
  EXPECT_TRUE(screen->banner->shown());
  EXPECT_FALSE(screen->screen->active_self()) << "nothing over the words yet";
  EXPECT_TRUE(run_screen_bindings().offers.level_up_open()) << "the room's exit waits for the choice";
  tick();
  // The slowdown is kept in pace, apart from time_scale: the scale stays 1 while the words show
  // and drops to 0 only when the roulette opens.
  EXPECT_EQ(engine::Time::time_scale(), 1);
  EXPECT_FLOAT_EQ(engine::Time::pace(), LevelUpScreen::kAnnouncePace) << "play goes on, slowly";
  // A call during the announcement adds its level to those owed, so level_up_times is 2 once the
  // roulette opens.
  engine::Bound<OfferScreens>::get().open_level_ups(1);  // the bar filled again under the words
  // Starts at 1 because one tick has already run since the announcement began. The limit of 120
  // keeps the loop from hanging if the state never changes.
  int ticks = 1;
  while (screen->state() == State::Announcing && ticks < 120) {
    tick();
    ++ticks;
  }
  const float tick_s = engine::Time::tick_length();
  // The change of state can only be seen at a tick, so the measured time may be off by about one;
  // the margin allows one and a half.
  EXPECT_NEAR(static_cast<float>(ticks) * tick_s, LevelUpScreen::kAnnounceSeconds, 1.5f * tick_s);
  EXPECT_EQ(screen->state(), State::Rolling);
  EXPECT_FALSE(screen->banner->shown()) << "the words leave as the roulette opens";
  EXPECT_EQ(engine::Time::time_scale(), 0);
  EXPECT_EQ(screen->level_up_times, 2) << "both levels are chosen, one after the other";
}

TEST_F(RunUiTest, TheWordsWaitOutAPauseOrAFallBeforeTheRouletteOpens) {
  struct Case {
    const char* name;
    std::function<void()> stop, go_on;
  };
  // Each case holds a way to interrupt the announcement and the matching way to undo it. The
  // lambdas use the fixture's live HUD and hero.
  const Case cases[] = {
      {"paused", [&] { ui.hud->PauseGame(true); }, [&] { ui.hud->PauseGame(false); }},
      {"fallen", [&] { hero->health = 0; }, [&] { hero->health = hero->max_health(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Bound<OfferScreens>::get().open_level_ups(1);
    tick(5);
    c.stop();
    // Ninety ticks are 1.5 s, three times the length of the announcement, so a timer that kept
    // running would have opened the roulette by now.
    tick(90);
    EXPECT_EQ(screen->state(), State::Announcing) << "still waiting";
    c.go_on();
    // With the 5 ticks before the stop this makes 45, or 0.75 s, which is enough to finish the
    // half second.
    tick(40);
    EXPECT_EQ(screen->state(), State::Rolling);
    // The choice is carried through so that the next case starts from a closed screen with no
    // level owed.
    ASSERT_TRUE(until_choosing());
    press_option(0);
    EXPECT_FALSE(screen->is_open());
  }
}

TEST_F(RunUiTest, AHeldPressShowsTheHintAndChoosesNothing) {
  gain_levels(1);
  ASSERT_TRUE(until_choosing());
  // The sum over all perks, so a stack given to any card, not just the pressed one, would be
  // noticed.
  int stacks = total_stacks();
  engine::Vec2 at = centre_of(screen->slots[2].root);
  // Only the press is queued. The release comes 18 ticks later, which makes this a hold for
  // reading the hint and not a tap that chooses.
  engine::Input::queue_pointer({engine::PointerPhase::Down, 1, at});
  tick(18);  // 0.3 s
  EXPECT_EQ(screen->hint->text, I18N::get_localized_string(Upgrade_System::hint(screen->options[2])));
  EXPECT_EQ(screen->hint_shadow->text, screen->hint->text);
  engine::Input::queue_pointer({engine::PointerPhase::Up, 1, at});
  tick();
  EXPECT_EQ(total_stacks(), stacks);
  EXPECT_EQ(screen->state(), State::Choosing);
}

TEST_F(RunUiTest, SkipLandsEverySlotOnTheNextFrame) {
  gain_levels(1);
  tick(3);
  // Called three ticks into the roll, long before the slots would land by themselves. The effect
  // is picked up by the following ticks, not within the call.
  screen->OnEndAnimation();
  tick(2);
  EXPECT_EQ(screen->state(), State::Choosing);
  for (int i = 0; i < 3; ++i) {
    // A landed slot shows the sprite of the option it will really give, with the second image
    // hidden and the name visible. A sprite left over from the roll would promise another perk.
    EXPECT_EQ(screen->slots[static_cast<size_t>(i)].image->sprite,
              upgrade_name(screen->options[static_cast<size_t>(i)]));
    EXPECT_FALSE(screen->slots[static_cast<size_t>(i)].image_2->object().active_self());
    EXPECT_TRUE(screen->slots[static_cast<size_t>(i)].text->object().active_self());
  }
}

// The price rises by 50 with each reroll: 160 - 50 = 110, then 110 - 100 = 10, and the third at
// 150 cannot be paid. A refused reroll must leave the purse, the offer and the state alone and ask
// for the shop instead.
TEST_F(RunUiTest, RerollsCostCrystalsAndAShortPurseOpensTheShop) {
  GI::crystals = 160;
  GI::persistentRunData.reroll_count = 0;
  gain_levels(1);
  ASSERT_TRUE(until_choosing());
  EXPECT_EQ(screen->reroll_text->text, "50");
  EXPECT_EQ(screen->reroll_text_shadow->text, "50");
  tap(screen->Reroll_Button);
  EXPECT_EQ(GI::crystals, 110);
  EXPECT_EQ(screen->crystal->text, "110");
  EXPECT_EQ(screen->crystal_shadow->text, "110");
  EXPECT_EQ(screen->state(), State::Rolling) << "a reroll rolls again";
  ASSERT_TRUE(until_choosing());
  EXPECT_EQ(screen->reroll_text->text, "100");
  tap(screen->Reroll_Button);
  EXPECT_EQ(GI::crystals, 10);
  ASSERT_TRUE(until_choosing());
  // A copy, so it can be compared with the live options after the refused tap.
  auto offer = screen->options;
  tap(screen->Reroll_Button);
  EXPECT_EQ(GI::crystals, 10) << "150 is more than the purse";
  EXPECT_EQ(bound.menu.shops, 1);
  EXPECT_EQ(screen->options, offer);
  EXPECT_EQ(screen->state(), State::Choosing);
  // The first offer and the two paid rerolls; the refused one is not counted.
  EXPECT_EQ(screen->offers_shown, 3);
}

// Keys, as a player without a mouse works the screen with an empty purse: the focus is on one
// thing at a time, the hint tells of the card it is on, and Enter on the reroll takes no card.
TEST_F(RunUiTest, KeysActOnTheFocusedButtonAloneAndAnUnaffordableRerollTakesNoCard) {
  using engine::Key;
  using engine::ui::Navigation;
  // Press and release fall on separate ticks, so the screen sees the key go down and come up
  // before the next step is checked.
  auto key = [&](Key k) {
    engine::Input::queue_key(k, true);
    tick();
    engine::Input::queue_key(k, false);
    tick();
  };
  // Reads the options at the time of the call, so it gives the hint for the offer now on screen.
  auto hint_of = [&](int i) {
    return std::string(I18N::get_localized_string(Upgrade_System::hint(screen->options[static_cast<size_t>(i)])));
  };
  GI::crystals = 0;
  GI::persistentRunData.reroll_count = 0;
  gain_levels(1);
  ASSERT_TRUE(until_choosing());
  tick();
  ASSERT_EQ(screen->focused(), 0) << "the focus starts on the first card";
  EXPECT_EQ(screen->hint->text, hint_of(0));
  EXPECT_FALSE(screen->reroll_affordable());
  EXPECT_NE(screen->reroll_text->color, screen->price_color) << "a price the purse cannot pay is dimmed";
  key(Key::Right);
  EXPECT_EQ(screen->focused(), 1);
  EXPECT_EQ(screen->hint->text, hint_of(1)) << "the hint follows the focus";
  EXPECT_EQ(screen->hint_shadow->text, screen->hint->text);
  // Down leaves the row of cards. From here the card focus is -1 and the hint is empty, because no
  // card is meant any more.
  key(Key::Down);
  EXPECT_EQ(Navigation::focused(), screen->Reroll_Button) << "one focus: the reroll";
  EXPECT_EQ(screen->focused(), -1) << "and no card";
  EXPECT_EQ(screen->hint->text, "");
  const auto offer = screen->options;
  const int stacks = total_stacks();
  // Enter must reach the focused button alone. Were a card still regarded as chosen, the same
  // press would also take it, and the total of stacks would show it.
  key(Key::Enter);
  EXPECT_EQ(total_stacks(), stacks) << "Enter on the reroll took a card";
  EXPECT_EQ(screen->state(), State::Choosing);
  EXPECT_EQ(screen->options, offer);
  EXPECT_EQ(GI::crystals, 0);
  EXPECT_EQ(bound.menu.shops, 1) << "the shop is asked for";
  ASSERT_TRUE(screen->notice_shown()) << "and with no shop to open, the screen says why nothing happened";
  EXPECT_EQ(screen->notice->text, "not enough crystals");
  // Two seconds, by which time the notice must have gone by itself.
  for (int i = 0; i < 120; ++i) tick();
  EXPECT_FALSE(screen->notice_shown()) << "a short notice";
  // Space on a card takes that card, and only it.
  key(Key::Up);
  // Brings the focus to the first card, whichever card Up returned to.
  key(Key::Left);
  ASSERT_EQ(screen->focused(), 0);
  Upgrade first = screen->options[0];
  const int before = hero->run_upgrades[first];
  key(Key::Space);
  EXPECT_EQ(hero->run_upgrades[first], before + 1);
  // Checked besides the card's own count, to show that no second card was taken by the same press.
  EXPECT_EQ(total_stacks(), stacks + 1);
  EXPECT_EQ(screen->state(), State::Closed);
}

// A press of the pointer moves the one focus too: the ring and the hint go to the pressed card.
TEST_F(RunUiTest, APointerPressMovesTheFocusAndTheHint) {
  // No key is pressed in this test, so the move of the focus from the first card to the third can
  // only come from the pointer.
  gain_levels(1);
  ASSERT_TRUE(until_choosing());
  tick();
  engine::Vec2 at = centre_of(screen->slots[2].root);
  engine::Input::queue_pointer({engine::PointerPhase::Down, 1, at});
  tick(18);  // held: the hint, no choice
  EXPECT_EQ(screen->focused(), 2);
  EXPECT_EQ(screen->hint->text, I18N::get_localized_string(Upgrade_System::hint(screen->options[2])));
  engine::Input::queue_pointer({engine::PointerPhase::Up, 1, at});
  tick();
  EXPECT_EQ(screen->state(), State::Choosing);
  EXPECT_EQ(screen->focused(), 2) << "the keys go on from where the pointer left the focus";
}

TEST_F(RunUiTest, PricesBelowZeroAreReadAsZeroAndARerollNeverTakesCrystalsBelowZero) {
  // Taken as they stand, these would give -50 + 3 * -20 = -110, and paying that would add 110
  // crystals. Read as zero, the price is 0.
  GI::config.base_reroll_cost = -50;
  GI::config.inc_reroll_cost = -20;
  GI::persistentRunData.reroll_count = 3;
  GI::crystals = 5;
  // The log's count may already hold warnings from earlier, so only the increase is tested.
  uint64_t warnings = engine::Log::count(engine::LogLevel::Warning);
  gain_levels(1);
  EXPECT_GT(engine::Log::count(engine::LogLevel::Warning), warnings) << "the odd prices are logged";
  ASSERT_TRUE(until_choosing());
  EXPECT_EQ(screen->reroll_text->text, "0");
  EXPECT_EQ(screen->reroll_text_shadow->text, "0");
  tap(screen->Reroll_Button);
  EXPECT_EQ(GI::crystals, 5) << "a price of 0 pays nothing back";
  // A free reroll still counts as one, so reroll_count goes from 3 to 4.
  EXPECT_EQ(GI::persistentRunData.reroll_count, 4);
  EXPECT_EQ(screen->state(), State::Rolling);
  ASSERT_TRUE(until_choosing());
  // A purse already below 0 (an old save) buys nothing, even at 0.
  GI::crystals = -3;
  auto offer = screen->options;
  tap(screen->Reroll_Button);
  EXPECT_EQ(GI::crystals, -3);
  EXPECT_EQ(bound.menu.shops, 1);
  EXPECT_EQ(screen->options, offer);
  // The dearest price there is still leaves an exact purse at 0, not below.
  GI::config.base_reroll_cost = std::numeric_limits<int32_t>::max();
  GI::config.inc_reroll_cost = std::numeric_limits<int32_t>::max();
  GI::crystals = std::numeric_limits<int32_t>::max();
  tap(screen->Reroll_Button);
  EXPECT_EQ(GI::crystals, 0);
}

TEST_F(RunUiTest, AnAdvertisementRerollWithoutAnAdvertisementChangesNothing) {
  GI::config.ad_reroll_rate = 1;  // the button always shows once the cooldown is over
  // Puts the last advertisement reroll 1000 s in the past, so that the cooldown is over when the
  // offer opens.
  GI::last_ad_reroll_time = engine::DateTime::utc_now().plus_seconds(-1000);
  gain_levels(1);
  ASSERT_TRUE(until_choosing());
  // Stops the test here if the button is hidden, since a tap on it would then change nothing for
  // the wrong reason.
  ASSERT_TRUE(screen->Ad_Reroll_Button->object().active_self());
  auto offer = screen->options;
  int rerolls = GI::persistentRunData.reroll_count;
  engine::LogCapture log;
  tap(screen->Ad_Reroll_Button);
  EXPECT_TRUE(log.contains("Ads: no rewarded video for 'Perk Ad Reroll'"));
  EXPECT_EQ(screen->options, offer);
  EXPECT_EQ(GI::persistentRunData.reroll_count, rerolls);
  EXPECT_EQ(screen->state(), State::Choosing);
  // Within the cooldown the button stays away, whatever the rate.
  press_option(0);
  gain_levels(1);
  ASSERT_TRUE(until_choosing());
  // No reroll was given, yet the cooldown is running again by the second offer, so the button is
  // hidden even at a rate of 1.
  EXPECT_FALSE(screen->Ad_Reroll_Button->object().active_self());
}

TEST_F(RunUiTest, KeysAndPadChooseTheFocusedOption) {
  gain_levels(2);
  ASSERT_TRUE(until_choosing());
  // The focus starts on the first card, so a single step to the right lands on option 1.
  Upgrade right = screen->options[1];
  int before = hero->run_upgrades[right];
  engine::Input::queue_key(engine::Key::Right, true);
  tick();
  engine::Input::queue_key(engine::Key::Right, false);
  // Queued together with the release of Right, so both are handled in one tick; the move was made
  // on the tick before, and Enter acts on the new focus.
  engine::Input::queue_key(engine::Key::Enter, true);
  tick();
  engine::Input::queue_key(engine::Key::Enter, false);
  tick();
  EXPECT_EQ(hero->run_upgrades[right], before + 1);
  ASSERT_TRUE(until_choosing());
  Upgrade last = screen->options[2];
  before = hero->run_upgrades[last];
  // From the first card, three steps would lead to index 3; the focus goes 1, 2, 2 without
  // wrapping round.
  for (int i = 0; i < 3; ++i) {  // one past the end stays on the last
    engine::Input::queue_pad_button(engine::PadButton::DpadRight, true);
    tick();
    engine::Input::queue_pad_button(engine::PadButton::DpadRight, false);
    tick();
  }
  EXPECT_EQ(screen->focused(), 2);
  engine::Input::queue_pad_button(engine::PadButton::A, true);
  tick();
  EXPECT_EQ(hero->run_upgrades[last], before + 1);
  EXPECT_EQ(screen->state(), State::Closed);
  // A is also the jump button: the press that chose is spent on the choice.
  for (int i = 0; i < 3; ++i) {
    tick();
    EXPECT_LE(hero->dp.y, 0) << "tick " << i;
  }
}

TEST_F(RunUiTest, TheAngelOffersTwoAtOnceWithoutRerolls) {
  // The angel's offer has its two options ready within the call, so the checks need no tick and no
  // wait for a roll.
  screen->ShowScreen(true, false, false);
  EXPECT_EQ(screen->state(), State::Choosing) << "no roulette";
  EXPECT_EQ(screen->option_count, 2);
  EXPECT_EQ(screen->options[0], ANGEL_HEAL);
  EXPECT_FALSE(screen->slots[2].root->active_self());
  EXPECT_FALSE(screen->Reroll_Button->object().active_self());
  EXPECT_FALSE(screen->Ad_Reroll_Button->object().active_self());
  // A known low value leaves room for the heal, which is a share of max_health and not a fixed
  // amount.
  hero->health = 100;
  press_option(0);
  EXPECT_NEAR(hero->health, 100 + hero->max_health() * GI::config.angel_heal, 0.01);
  // rfind with position 0 can only match at the start, so this tests that the list begins with the
  // name. Unlike perks_chosen, this list holds quoted names.
  EXPECT_EQ(GI::angel_perks_chosen.rfind("'ANGEL_HEAL', ", 0), 0u);
  EXPECT_TRUE(screen->slots[2].root->active_self()) << "the third slot is back for the next offer";
}

// Merchant, level-up and pause can each hold time still, and closing one must not release the stop
// of another. The first half closes the level-up over the merchant, the second ends a pause over a
// running roulette.
TEST_F(RunUiTest, OverlaysResumePlayOnlyWhenTheLastCloses) {
  ui.merchant_menu->ShowMerchantScreen();
  EXPECT_EQ(engine::Time::time_scale(), 0);
  gain_levels(1);
  ASSERT_TRUE(until_choosing());
  press_option(0);
  EXPECT_FALSE(screen->is_open());
  EXPECT_EQ(engine::Time::time_scale(), 0) << "the merchant is still open";
  tap(ui.merchant_menu->skipButton);
  EXPECT_EQ(engine::Time::time_scale(), 1);

  gain_levels(1);
  ui.hud->PauseGame(true);
  // The roulette runs on unscaled time, so scale 0 alone would not hold it; the pause has to stop
  // it separately.
  float t = screen->roll_timer();
  tick(30);
  EXPECT_EQ(screen->roll_timer(), t) << "the roulette waits while paused";
  ui.hud->PauseGame(false);
  EXPECT_EQ(engine::Time::time_scale(), 0) << "resuming keeps the level-up's stop";
  ASSERT_TRUE(until_choosing());
  press_option(0);
  EXPECT_EQ(engine::Time::time_scale(), 1);
}

TEST_F(RunUiTest, TheMerchantWithoutAnAdvertisementKeepsItsPerkHidden) {
  ui.merchant_menu->ShowMerchantScreen();
  // The merchant is itself a LevelUpScreen with the same slots, here with its perk hidden in slot
  // 1 and slot 0 out of use.
  LevelUpScreen* m = ui.merchant_menu.get();
  EXPECT_EQ(m->slots[1].text->text, "?????");
  EXPECT_EQ(m->slots[1].text_shadow->text, "?????");
  EXPECT_FALSE(m->slots[0].root->active_self());
  int stacks = total_stacks();
  // With no advertisement to watch, the tap must reveal nothing: the placeholder stays, no
  // continue button appears and no stack is given. Skipping is then the way out.
  tap(m->adButton);
  EXPECT_TRUE(m->perkMerchantPlaceholder->active_self());
  EXPECT_FALSE(m->continueButton->object().active_self());
  EXPECT_EQ(total_stacks(), stacks);
  tap(m->skipButton);
  EXPECT_FALSE(m->is_open());
}

TEST_F(RunUiTest, APerkTakenTwiceInOneFrameCountsOnce) {
  gain_levels(3);
  ASSERT_TRUE(until_choosing());
  int stacks = total_stacks();
  // A click and two direct calls land in one frame without a tick between them. Only one perk may
  // be taken, and level_up_times falls from 3 to 2, not to 0.
  screen->clicked_perk_button(0);
  screen->get_perk(0);
  screen->get_perk(0);
  EXPECT_EQ(total_stacks(), stacks + 1);
  EXPECT_EQ(screen->level_up_times, 2);
  screen->get_perk(-1);  // a later frame would take nothing for an index out of range
  tick();
  screen->get_perk(7);
  EXPECT_EQ(total_stacks(), stacks + 1);
}

// Two paths treat a bad index differently. A click or release off the options is ignored and costs
// nothing, while get_perk uses up the level-up without giving a perk, so the screen can still move
// on and close.
TEST_F(RunUiTest, OutOfRangeChoicesTakeNoPerkButUseTheirLevelUp) {
  gain_levels(2);
  ASSERT_TRUE(until_choosing());
  int stacks = total_stacks();
  auto upgrades = hero->run_upgrades;
  for (int32_t bad : {-1, 3, 1000}) {
    screen->clicked_perk_button(bad);
    screen->choose_perk_release(bad);
    tick();
  }
  EXPECT_EQ(screen->level_up_times, 2) << "a release off every option chooses nothing";
  screen->get_perk(-1);
  EXPECT_EQ(screen->level_up_times, 1);
  EXPECT_EQ(screen->state(), State::Rolling);
  // Only one choice is accepted per frame, so without this tick the next call would be ignored.
  tick();
  // kMax is the first index past the largest offer, the nearest value that must be refused.
  screen->get_perk(PerkOffer::kMax);
  EXPECT_EQ(screen->level_up_times, 0);
  EXPECT_EQ(screen->state(), State::Closed);
  EXPECT_FALSE(ui.hud->popup_shown());
  EXPECT_EQ(total_stacks(), stacks);
  EXPECT_EQ(hero->run_upgrades, upgrades);
  EXPECT_EQ(engine::Time::time_scale(), 1);
}

TEST_F(RunUiTest, TheReportCountsTheOffersAndChoicesByName) {
  // Empties the held perks so that the report can contain nothing but the two chosen below.
  hero->run_upgrades.fill(0);
  hero->run_level = 2;
  // Exactly the experience for levels 2 and 3 together, which takes the hero from level 2 to 4 and
  // opens two offers.
  hero->xp_earned_this_zone = hero->get_xp_needed_to_level_up(2) + hero->get_xp_needed_to_level_up(3);
  hero->calculate_xp_gain_and_maybe_level_up();
  ASSERT_TRUE(until_choosing());
  Upgrade first = screen->options[0];
  press_option(0);
  ASSERT_TRUE(until_choosing());
  Upgrade second = screen->options[2];
  press_option(2);
  ASSERT_FALSE(screen->is_open());
  nlohmann::ordered_json r = app::perks_report();
  EXPECT_EQ(r["run_level"], 4);
  EXPECT_EQ(r["offers_shown"], screen->offers_shown);
  EXPECT_EQ(r["perks_taken"], 2);
  EXPECT_EQ(r["level_up_open"], false);
  nlohmann::json expected = nlohmann::json::object();
  // The stacks are read from the hero, not assumed to be 1: if both offers gave the same perk, the
  // single entry holds 2.
  for (Upgrade u : {first, second}) expected[std::string(upgrade_name(u))] = hero->run_upgrades[u];
  // The report keeps its keys in insertion order. Parsing its text into a plain json object makes
  // the comparison independent of that order.
  EXPECT_EQ(nlohmann::json::parse(r["run_upgrades"].dump()), expected)
      << "names with their stacks, nothing held left out or added";
}

TEST_F(RunUiTest, ALevelUpDuringLoadingOpensWhenLoadingEnds) {
  GI::set_loading(true);
  engine::Bound<OfferScreens>::get().open_level_ups(1);
  // More than three seconds, far beyond the half-second announcement, so it is the loading that
  // holds the offer back and not a lack of time.
  tick(200);
  EXPECT_NE(screen->state(), State::Choosing) << "nothing rolls while the room loads";
  GI::set_loading(false);
  // The level gained during loading is kept, not dropped: the offer appears without a second call
  // to open_level_ups.
  ASSERT_TRUE(until_choosing());
}
