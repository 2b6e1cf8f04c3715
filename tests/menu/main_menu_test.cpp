// The menu controller worked through its buttons and keys: each of the six screens reached and
// named, the way back one screen, the first start's terms, a run resumed at once, no life left,
// and the panels a finished run leaves.
#include "engine/core/date_time.hpp"
#include "game/records/worlds.hpp"
#include "services/notification_service.hpp"
#include "services/settings/terms_of_service.hpp"
#include "tests/menu/menu_fixture.hpp"
#include "tests/support/service_doubles.hpp"
#include "ui/menu/campaign_screen.hpp"
#include "ui/menu/main_screen.hpp"
#include "ui/menu/menu_requests.hpp"
#include "ui/menu/menu_screen.hpp"
#include "ui/menu/refill_lives_screen.hpp"
#include "ui/menu/settings_screen.hpp"
#include "ui/menu/talents_screen.hpp"

namespace {

using vorlash::GI;
using vorlash::MenuScreenIndex;

// Helpers that read the menu's state in two independent ways: shown() asks the controller which
// screen it believes is open, and visible() looks at the objects themselves.
class MainMenuTest : public MenuTest {
 protected:
  static const engine::Object& main_object() { return menu().main_screen->object(); }
  static engine::ui::Button* settings_button() { return button(menu().object(), "settings_button"); }
  // The screen index picks the name from kMenuScreenNames, so the order of that table must match
  // the index values.
  static std::string shown() {
    return std::string(vorlash::kMenuScreenNames[static_cast<size_t>(menu().current_screen())]);
  }
  // Which of the six screens are on screen now.
  static std::vector<std::string> visible() {
    // Names are gathered in a fixed order, so comparing with a one-element list proves both that
    // the wanted screen is on and that the other five are off.
    std::vector<std::string> out;
    auto add = [&](const char* name, const engine::Object* o) {
      // active_self reads the object's own switch, and a null object counts as not visible.
      if (o && o->active_self()) out.emplace_back(name);
    };
    add("main_screen", &menu().main_screen->object());
    add("campaign", &menu().campaign_screen->object());
    add("talents", &menu().talents_screen->object());
    add("shop", menu().Shop.get());
    add("settings", &menu().settings_screen->object());
    add("refill_lives", &menu().refill_lives_screen->object());
    return out;
  }
  // Scene 1 is the run; tests pair this with GI::player when they need the hero to exist as well.
  static bool in_run() { return engine::SceneManager::active_scene() == 1; }
};

TEST_F(MainMenuTest, EachScreenIsReachedByItsButtonAndReportsItsName) {
  // The level matters: without a first level-up the talents button starts a run instead of opening
  // its screen, and the third step would fail.
  write_player_save([] {
    GI::player_level = 1;
    GI::player_xp = 60;
  });
  start();
  EXPECT_EQ(visible(), std::vector<std::string>{"main_screen"});
  // Each button is looked up by a function at the moment of its press, after the earlier steps
  // have changed the screen. Settings is opened from the shop, so its back button must return
  // there and not to the main screen.
  struct Step {
    const char* name;
    std::function<engine::ui::Button*()> press;
  } steps[] = {
      {"campaign", [] { return menu().map_button.get(); }},
      {"main_screen", [] { return button(menu().campaign_screen->object(), "back_button"); }},
      {"talents", [] { return button(main_object(), "talents_button"); }},
      {"main_screen", [] { return button(menu().talents_screen->object(), "back_button"); }},
      {"shop", [] { return button(main_object(), "shop_button"); }},
      {"settings", [] { return settings_button(); }},
      {"shop", [] { return button(menu().settings_screen->object(), "back_button"); }},
  };
  for (const Step& s : steps) {
    click(s.press());
    EXPECT_EQ(visible(), std::vector<std::string>{s.name}) << s.name;
    EXPECT_EQ(shown(), s.name);
    EXPECT_EQ(GI::current_screen, s.name) << "the screen change is reported";
  }
  EXPECT_EQ(GI::previous_screen, "settings");
  // Seven steps leave seven entries, each the name reported before that step. The first is empty
  // because nothing had been reported yet, and going back adds an entry too: this is a record of
  // reports, not the stack the back button follows.
  EXPECT_EQ(menu().previous_screens(),
            (std::vector<std::string>{"", "campaign", "main_screen", "talents", "main_screen", "shop", "settings"}));
}

// Opens two screens deep, main to campaign to settings, then unwinds with the key and the pad in
// turn, so both must follow the same path back.
TEST_F(MainMenuTest, EscapeAndThePadsBGoBackOneScreenAtATime) {
  write_player_save([] { GI::player_level = 1; });
  start();
  click(menu().map_button.get());
  click(settings_button());
  EXPECT_EQ(shown(), "settings");
  tap_key(engine::Key::Escape);
  EXPECT_EQ(shown(), "campaign");
  tap_pad(engine::PadButton::B);
  EXPECT_EQ(shown(), "main_screen");
  tap_key(engine::Key::Escape);
  EXPECT_EQ(shown(), "main_screen") << "the main screen is the first; nothing lies before it";
}

TEST_F(MainMenuTest, TalentsBeforeTheFirstLevelUpStartARunAndReportNoScreen) {
  write_player_save();
  start();
  // Taken after the menu has started, so the comparison covers only what the talents button does.
  const std::string before = GI::current_screen;
  click(button(main_object(), "talents_button"));
  EXPECT_EQ(GI::current_screen, before);
  ASSERT_TRUE(tick_until([] { return in_run() && GI::player; }));
  EXPECT_EQ(GI::current_world_index, 1);
}

TEST_F(MainMenuTest, PlayWithoutALifeOpensTheLivesRefillScreen) {
  write_player_save([] { GI::lives = 0; });
  start();
  click(button(main_object(), "play_button"));
  // The wait gives a run time to begin if PLAY had wrongly started one; checking at once would
  // prove little.
  ticks(30);
  EXPECT_EQ(visible(), std::vector<std::string>{"refill_lives"});
  EXPECT_EQ(GI::current_screen, "refill_lives");
  EXPECT_EQ(menu().refill_lives_screen->lives.get(), "0/5");
  EXPECT_FALSE(in_run());
}

TEST_F(MainMenuTest, KeysAloneReachTheSettingsAndBack) {
  write_player_save();
  start();
  engine::ui::Button* f = engine::ui::Navigation::focused();
  // The message guards against a null focus, since it would otherwise read the name of an object
  // that is not there.
  ASSERT_EQ(f, button(main_object(), "play_button")) << "play has the focus first, not " << (f ? f->object().name : "");
  // Up from play reaches the top bar; the gear is its only button.
  for (int i = 0; i < 4 && engine::ui::Navigation::focused() != settings_button(); ++i) tap_key(engine::Key::Up);
  // Four presses are the most allowed in each direction, so a broken layout ends in the assertion
  // below and not in an endless loop. If Up has already reached the gear, this loop does nothing.
  for (int i = 0; i < 4 && engine::ui::Navigation::focused() != settings_button(); ++i) tap_key(engine::Key::Right);
  ASSERT_EQ(engine::ui::Navigation::focused(), settings_button());
  tap_key(engine::Key::Enter);
  EXPECT_EQ(shown(), "settings");
  tap_key(engine::Key::Escape);
  EXPECT_EQ(shown(), "main_screen");
}

TEST_F(MainMenuTest, TheFirstStartAsksForTheTermsAndAgreeingSchedulesTheRemindersAndStartsTheTutorial) {
  const engine::DateTime now = engine::DateTime::from_civil(2026, 8, 1, 9);
  // The clock is fixed because the reminders' times are compared exactly, one at 24 hours and one
  // at 48 hours after this moment.
  engine::DateTime::set_fake_now(now.ticks);
  vorlash::test_support::RecordingNotifications notifications;
  // The recorder stands in for the notification service from before the menu starts. It is
  // declared ahead of the binding, so the binding is released first and never refers to a
  // destroyed recorder.
  vorlash::test_support::TestBinding<vorlash::NotificationService> bound(notifications);
  start();  // no save: a new player
  ASSERT_TRUE(menu().terms_of_service->active_self());
  tap_key(engine::Key::Escape);
  EXPECT_TRUE(menu().terms_of_service->active_self()) << "the terms are agreed to, not closed";
  click(button(*menu().terms_of_service.get(), "agree_button"));
  EXPECT_TRUE(vorlash::TermsOfService::accepted());
  const auto& scheduled = notifications.scheduled;
  // An assertion and not an expectation, because the lines below index both entries.
  ASSERT_EQ(scheduled.size(), 2u);
  EXPECT_EQ(scheduled[0].notification.title, "YOU'RE DOING GREAT! ✅");
  EXPECT_EQ(scheduled[0].notification.fire_time, now.plus_seconds(24 * 3600.0));
  EXPECT_EQ(scheduled[1].notification.text, "It's YOUR chance to Shoot'em all!!  👾 🔫");
  EXPECT_EQ(scheduled[1].notification.fire_time, now.plus_seconds(48 * 3600.0));
  ASSERT_TRUE(tick_until([] { return in_run() && GI::player; }));
  EXPECT_EQ(GI::current_world_index, 0) << "the tutorial";
}

TEST_F(MainMenuTest, ARunInProgressResumesWithoutShowingTheMenu) {
  // Health left and a room name in the saved run data make this a run in progress. The room is the
  // third of zone 1, so a run begun afresh would not pass the last check.
  write_player_save([] {
    GI::world_to_play = GI::current_world_index = 1;
    GI::persistentRunData.current_health = 80;
    GI::persistentRunData.level_name = "1_3";
  });
  boot();
  ASSERT_TRUE(tick_until([] { return in_run() && GI::player; }));
  EXPECT_EQ(GI::persistentRunData.level_name, "1_3");
}

TEST_F(MainMenuTest, TheNoticeAfterARunEndAdvertisementWaitsForTheNextMenu) {
  write_player_save();
  // The notice is requested through the game's menu binding, in the callback given to start(), and
  // not by calling the menu's panel.
  start({}, [this] { bindings.menu().show_ad_notice(); });
  ASSERT_TRUE(menu().ad_advise->active_self());
  click(button(*menu().ad_advise.get(), "shop_button"));
  EXPECT_FALSE(menu().ad_advise->active_self());
  EXPECT_EQ(shown(), "shop");
  EXPECT_FALSE(GI::WaitingForAdAdvise) << "shown once";
}

// Spending 50 with 3 in hand must be refused whole: nothing is deducted, and the failed call
// itself brings up the shop.
TEST_F(MainMenuTest, CrystalsShortOutsideARunOpenTheShop) {
  write_player_save([] { GI::crystals = 3; });
  start();
  EXPECT_FALSE(GI::try_spend_crystals(50));
  EXPECT_EQ(shown(), "shop");
  EXPECT_EQ(GI::crystals, 3);
}

TEST_F(MainMenuTest, CompletingAWorldAnnouncesThePerksItsNextZonesOffer) {
  // Zone 6 is the first of world 2, the state right after world 1 has been completed.
  write_player_save([] { GI::last_unlocked_world = 6; });
  start({}, [] { GI::WaitingForCompletedWorldPanel = 1; });
  const engine::Object& panel = *menu().UnlockPerksAfterWorld1.get();
  ASSERT_TRUE(panel.active_self());
  EXPECT_NE(find(panel, "perk_0"), nullptr) << "the perks from zone 6 on are pictured";
  EXPECT_EQ(engine::ui::Navigation::focused(), button(panel, "continue_button"));
  // Enter works only because the continue button holds the focus, which the line above
  // establishes.
  tap_key(engine::Key::Enter);
  EXPECT_FALSE(panel.active_self());
  EXPECT_EQ(GI::WaitingForCompletedWorldPanel, 1) << "the next room completed clears it, not the menu";
}

TEST_F(MainMenuTest, LeavingTheMenuSavesTheChoiceUnlessTheTutorialIsStillAhead) {
  write_player_save([] { GI::last_unlocked_world = 8; });
  start();
  click(menu().map_button.get());
  // The campaign's buttons are numbered within the world in view. With zone 8 reached that is
  // world 2, so its first button means zone 6.
  click(button(menu().campaign_screen->object(), "zone_1"));
  EXPECT_EQ(GI::world_to_play, 6);
  // The save is read only after the shutdown, since leaving the menu is what has to write the
  // choice.
  shut_down();  // the menu scene goes with the process
  EXPECT_EQ(saved().world_to_play, 6);
}

}  // namespace
