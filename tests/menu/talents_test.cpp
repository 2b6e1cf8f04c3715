// The talents screen worked through its buttons: what the next talent costs and what a purchase
// takes, which talent the draw may raise, the roulette with its two-tap skip and its locks, the
// descriptions of owned talents, and a bought talent in the next run's hero.
#include <algorithm>
#include <array>
#include <map>
#include <set>

#include "engine/core/random.hpp"
#include "engine/ui/navigation.hpp"
#include "game/talents.hpp"
#include "player/player.hpp"
#include "tests/menu/menu_fixture.hpp"
#include "ui/menu/main_screen.hpp"
#include "ui/menu/menu_report.hpp"
#include "ui/menu/menu_screen.hpp"
#include "ui/menu/talents_screen.hpp"

namespace {

using vorlash::GI;
using vorlash::TalentsScreen;
using Phase = TalentsScreen::AnimationPhase;

// Each test hands its state in through a written save and works the screen by clicks and keys,
// then reads the outcome from labels, phases, GI and the save on disk. The accessors ask menu()
// for the screen at every call and keep no pointer, so they still fit after a test has shut the
// menu down and opened it again.
class TalentsTest : public MenuTest {
 protected:
  // A player past the first level-up with `gold` and these talent levels, on the talents screen.
  void open(int32_t gold, std::array<int32_t, 8> levels = {}) {
    // The save has to be written before start() brings the menu up, so that the screen opens on
    // these values.
    write_player_save([&] {
      GI::player_level = 1;
      GI::player_xp = 60;
      GI::gold = gold;
      // Levels the caller leaves out are zero and are written too, so {3} means three on the first
      // tile and none on the other seven.
      for (size_t i = 0; i < levels.size(); ++i) GI::upgrades[i] = levels[i];
    });
    start();
    click(button(menu().main_screen->object(), "talents_button"));
    // A failed ASSERT leaves only this helper; the test that called it runs on.
    ASSERT_TRUE(screen().is_shown());
  }
  static TalentsScreen& screen() { return *menu().talents_screen; }
  static engine::ui::Button* upgrade() { return screen().UpgradeButton.get(); }
  static std::array<int32_t, 8> levels() {
    // Only the first eight entries of GI::upgrades belong to the tiles, so only those are copied.
    std::array<int32_t, 8> out{};
    std::copy_n(GI::upgrades.begin(), 8, out.begin());
    return out;
  }
  // One purchase, its roulette skipped with two taps.
  void buy_and_skip() {
    click(upgrade());
    ASSERT_TRUE(screen().animating());
    // The first tap takes the roulette to the indication, the second ends that, so one tap would
    // leave the buttons locked.
    click(screen().animation_skip.get());
    click(screen().animation_skip.get());
    ASSERT_FALSE(screen().animating());
  }
};

TEST_F(TalentsTest, TheLabelTheArrowAndTheChargeAgreeOnThePriceAtTheTablesEndAndBeyond) {
  struct Case {
    int32_t owned;  // talents owned, all on the first tile
    // The price follows the total owned. Over the last three rows it climbs 25 a talent: 23000 at
    // 47, 23025 at 48, 23075 at 50.
    int32_t price;
  } cases[] = {{0, 250}, {1, 350}, {47, 23000}, {48, 23025}, {50, 23075}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.owned);
    open(c.price - 1, {c.owned});
    EXPECT_EQ(screen().cost_btn_text.get(), std::to_string(c.price));
    EXPECT_FALSE(TalentsScreen::can_purchase_talent());
    // One short: the shop opens and nothing is taken.
    click(upgrade());
    EXPECT_EQ(menu().current_screen(), static_cast<int>(vorlash::MenuScreenIndex::shop));
    EXPECT_EQ(GI::gold, c.price - 1);
    EXPECT_EQ(vorlash::talent_total(), c.owned);
    // The menu is shut down between the halves of a case, so that each half starts from its own
    // save.
    shut_down();

    // The seven spare coins tell an exact charge from one that just empties the purse.
    open(c.price + 7, {c.owned});
    EXPECT_TRUE(TalentsScreen::can_purchase_talent());
    click(upgrade());
    EXPECT_EQ(GI::gold, 7) << "the purchase charges what the label showed";
    // The total is checked and not a tile, since the draw decides which tile goes up.
    EXPECT_EQ(vorlash::talent_total(), c.owned + 1);
    shut_down();
  }
}

TEST_F(TalentsTest, APurchaseIsSavedBeforeTheRouletteAndReportedAsAnUpgrade) {
  open(1000);
  click(upgrade());
  ASSERT_EQ(screen().animation_phase(), Phase::Roulette);
  // The talent is drawn at the click, before the roulette starts, and is random; the range checks
  // come first because it is used as an index below.
  const int chosen = screen().SelectedTalent;
  ASSERT_GE(chosen, 0);
  ASSERT_LT(chosen, 8);
  // Read while the roulette is still running: 1000 - 250 = 750 is already on disk, so leaving
  // halfway would lose nothing.
  const vorlash::Save_Data on_disk = saved();
  EXPECT_EQ(on_disk.gold, 750);
  EXPECT_EQ(on_disk.upgrades.value()[static_cast<size_t>(chosen)], 1);
  // Each name is followed by a comma and a space, the last one too.
  EXPECT_EQ(GI::improved_attributes, std::string(vorlash::upgrade_name(chosen)) + ", ");
  // The tiles keep the old level until the roulette stops.
  EXPECT_FALSE(screen().talents[static_cast<size_t>(chosen)].owned_look->active_self());
  // The label lags with the tiles: one talent is owned by now and the next costs 350, but 250
  // stays until the indication begins.
  EXPECT_EQ(screen().cost_btn_text.get(), "250");
  ASSERT_TRUE(tick_until([] { return screen().animation_phase() == Phase::Indication; }, 200));
  EXPECT_TRUE(screen().talents[static_cast<size_t>(chosen)].owned_look->active_self());
  EXPECT_EQ(screen().talents[static_cast<size_t>(chosen)].level.get(), "1");
  EXPECT_EQ(screen().cost_btn_text.get(), "350");
}

TEST_F(TalentsTest, TheDrawNeverRaisesATalentMoreThanTwoAboveTwiceTheLowest) {
  // Over many draws: with the lowest at 0 a tile at 3 is never drawn; the rest share alike.
  engine::Random::seed(11);
  // With the lowest at 0 the limit is 2 * 0 + 2 = 2, and the first tile's 3 is past it. Once every
  // tile has a level the limit is 4 and the first tile may be drawn again.
  const std::array<int32_t, 8> uneven = {3, 0, 0, 0, 0, 0, 0, 0};
  std::map<int, int> drawn;
  constexpr int kDraws = 14000;
  for (int i = 0; i < kDraws; ++i) ++drawn[vorlash::draw_talent(uneven)];
  // count() is used because drawn[0] would itself insert the key.
  EXPECT_EQ(drawn.count(0), 0u);
  // 14000 draws over seven tiles give 2000 each, with 250 allowed either way, about six standard
  // deviations.
  for (int tile = 1; tile < 8; ++tile) EXPECT_NEAR(drawn[tile], kDraws / 7.0, kDraws / 56.0) << tile;
  // Through the screen: the first tile stays where it is until every other one owns a level.
  open(1000000, {3, 0, 0, 0, 0, 0, 0, 0});
  int purchases = 0;
  auto lowest_but_first = [&] {
    // The levels are kept in a local because both iterators must come from the same array; two
    // calls would return two.
    const std::array<int32_t, 8> now = levels();
    return *std::min_element(now.begin() + 1, now.end());
  };
  while (lowest_but_first() == 0) {
    EXPECT_EQ(GI::upgrades[0], 3) << "after " << purchases << " purchases";
    buy_and_skip();
    // The bound ends the loop if purchases stop raising the other tiles.
    ASSERT_LT(++purchases, 200);
  }
  // One purchase raises one tile by one, and seven tiles start at zero.
  EXPECT_GE(purchases, 7);
}

TEST_F(TalentsTest, TwoTapsOnSkipEndTheRouletteWhichLocksEveryOtherButtonMeanwhile) {
  open(5000);
  engine::ui::Button* back = button(screen().object(), "back_button");
  click(upgrade());
  ASSERT_EQ(screen().animation_phase(), Phase::Roulette);
  for (engine::ui::Button* b : {upgrade(), back, screen().StartButton.get(), screen().SettingsButton.get()})
    EXPECT_FALSE(b->interactable) << b->object().name;
  // A press where the back button is lands on the blocker.
  const engine::Vec2 at = back->object().get_component<engine::ui::RectTransform>()->rect().center();
  // The press is queued as pointer input at a position, so whatever lies on top there receives it;
  // down and up get a tick each.
  for (auto phase : {engine::PointerPhase::Down, engine::PointerPhase::Up}) {
    engine::Input::queue_pointer({phase, 0, at});
    ticks(1);
  }
  EXPECT_TRUE(screen().is_shown());
  EXPECT_EQ(screen().animation_phase(), Phase::Roulette);
  // The keys reach the skip control alone: Enter is the first tap.
  tap_key(engine::Key::Enter);
  EXPECT_EQ(screen().animation_phase(), Phase::Indication);
  // After the first purchase 4750 gold is left, enough for the next at 350, so a second purchase
  // would have shown here.
  EXPECT_EQ(vorlash::talent_total(), 1) << "Enter bought nothing more";
  EXPECT_EQ(screen().highlighted_tile(), -1) << "the roulette's mark is off";
  click(screen().animation_skip.get());
  EXPECT_EQ(screen().animation_phase(), Phase::Idle);
  for (engine::ui::Button* b : {upgrade(), back, screen().StartButton.get(), screen().SettingsButton.get()})
    EXPECT_TRUE(b->interactable) << b->object().name;
  EXPECT_FALSE(screen().blocking_all->active_self());
  EXPECT_FALSE(screen().animation_skip->object().active_self());
  EXPECT_FALSE(screen().VisualIndicators[static_cast<size_t>(screen().SelectedTalent)]->active_self());
  EXPECT_FALSE(screen().endAnimationPart1 || screen().endAnimationPart2);
  // Escape taps the skip control while the roulette runs, and goes back once it is over.
  click(upgrade());
  // The same key does three things in turn: it ends the roulette, then the indication, and only
  // when the screen is idle does it go back.
  tap_key(engine::Key::Escape);
  EXPECT_TRUE(screen().is_shown());
  EXPECT_EQ(screen().animation_phase(), Phase::Indication);
  tap_key(engine::Key::Escape);
  EXPECT_EQ(screen().animation_phase(), Phase::Idle);
  tap_key(engine::Key::Escape);
  EXPECT_EQ(menu().current_screen(), 0);
}

TEST_F(TalentsTest, TheRouletteHopsEverSlowerOverTheFirstSevenTilesThenBlinksTheChosenOne) {
  open(5000);
  click(upgrade());
  std::vector<double> hops;
  std::set<int> marked;
  // Starting from the tile marked now keeps the first sample from counting as a hop.
  int last = screen().highlighted_tile();
  int blinks = 0;
  bool indicator_was = false;
  const double began = engine::Time::unscaled_time();
  ASSERT_TRUE(tick_until(
      [&] {
        const int now = screen().highlighted_tile();
        if (now >= 0) marked.insert(now);
        // The mark being off reads as -1 and is no hop; only a landing on another tile is timed.
        if (now != last && now >= 0) hops.push_back(engine::Time::unscaled_time());
        last = now;
        const bool lit = screen().VisualIndicators[static_cast<size_t>(screen().SelectedTalent)]->active_self();
        // A blink is counted when the indicator goes from dark to lit, however many ticks it stays
        // lit.
        if (lit && !indicator_was) ++blinks;
        indicator_was = lit;
        return !screen().animating();
      },
      400));
  // Two of the four seconds are the blinking, which leaves about two for the hops.
  EXPECT_NEAR(engine::Time::unscaled_time() - began, 4.0, 0.1);
  // The draw itself can still choose the eighth tile; only the moving mark leaves it out.
  EXPECT_EQ(marked.count(7), 0u) << "the eighth tile is never in the roulette";
  EXPECT_GE(marked.size(), 5u);
  // This also guards the indexing below, which needs at least two hops.
  ASSERT_GE(hops.size(), 12u);
  const double first = hops[1] - hops[0], final = hops.back() - hops[hops.size() - 2];
  EXPECT_LT(first, 0.07);
  EXPECT_GT(final, 0.18);
  EXPECT_EQ(blinks, 3) << "one and a half blinks a second for two seconds";
}

TEST_F(TalentsTest, AnOwnedTalentTellsWhatItDoesWhileHeldAndWhileFocused) {
  open(0, {2, 0});
  const auto& tiles = screen().talents;
  // Sends one half of a press, so that the text can be read while the finger is still down.
  auto hold = [&](int tile, engine::PointerPhase phase) {
    const engine::Vec2 at =
        tiles[static_cast<size_t>(tile)].button->object().get_component<engine::ui::RectTransform>()->rect().center();
    engine::Input::queue_pointer({phase, 0, at});
    ticks(1);
  };
  hold(0, engine::PointerPhase::Down);
  EXPECT_EQ(screen().PerkDescriptionText.get(), "Each upgrade increases your attack damage");
  hold(0, engine::PointerPhase::Up);
  EXPECT_EQ(screen().PerkDescriptionText.get(), "");
  hold(1, engine::PointerPhase::Down);
  EXPECT_EQ(screen().PerkDescriptionText.get(), "") << "a talent not owned says nothing";
  hold(1, engine::PointerPhase::Up);
  // The keys reach the owned tile alone and show its text while it has the focus.
  engine::ui::Navigation::focus(upgrade());
  // Eight tabs at most, so that a tile the focus never reaches fails the next check and does not
  // hang the test.
  for (int i = 0; i < 8 && engine::ui::Navigation::focused() != tiles[0].button.get(); ++i) tap_key(engine::Key::Tab);
  ASSERT_EQ(engine::ui::Navigation::focused(), tiles[0].button.get());
  EXPECT_EQ(screen().PerkDescriptionText.get(), "Each upgrade increases your attack damage");
  tap_key(engine::Key::Tab);
  EXPECT_EQ(screen().PerkDescriptionText.get(), "");
}

TEST_F(TalentsTest, ABoughtTalentIsAPerkOfTheNextRunsHero) {
  open(250);
  click(upgrade());
  const int chosen = screen().SelectedTalent;
  click(screen().animation_skip.get());
  click(screen().animation_skip.get());
  click(screen().StartButton.get());
  // The run loads over many ticks; the hero is read only once the scene is active, the player
  // exists and loading is over.
  ASSERT_TRUE(tick_until(
      [] { return engine::SceneManager::active_scene() == 1 && vorlash::Player::current() && !GI::is_loading; }, 3000));
  EXPECT_EQ(vorlash::Player::current()->run_upgrades[static_cast<size_t>(chosen)], 1);
}

TEST_F(TalentsTest, TheReportTellsTheLevelsThePriceAndTheRoulettesPhase) {
  open(400, {0, 1});
  auto talents = vorlash::menu_report()["talents"];
  EXPECT_EQ(talents["levels"], nlohmann::ordered_json({0, 1, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(talents["price_label"], "350");
  EXPECT_EQ(talents["animation_phase"], "idle");
  EXPECT_EQ(talents["can_purchase"], true);
  click(upgrade());
  // The first report is a snapshot, so a new one is taken after the click. Of 400 gold 50 is left,
  // too little for another talent.
  talents = vorlash::menu_report()["talents"];
  EXPECT_EQ(talents["animation_phase"], "roulette");
  EXPECT_EQ(talents["selected_talent"], screen().SelectedTalent);
  EXPECT_EQ(talents["can_purchase"], false);
}

}  // namespace
