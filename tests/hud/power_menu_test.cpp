// The power bar in the headless game: a press spends a use and starts the short cool-down, the
// purchase panel buys three uses for crystals (only for the power it was opened for), locks follow
// the worlds reached, and the first-time tutorial shows once, also for saves of older builds.
#include <filesystem>
#include <functional>

#include "engine/render/png_io.hpp"
#include "fx/visual_effects_player.hpp"

#include "engine/scene/world.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_trigger.hpp"
#include "engine/ui/joystick.hpp"
#include "engine/ui/safe_area.hpp"
#include "game/config/player_config.hpp"
#include "game/power_tutorials.hpp"
#include "player/player_controller_mobile.hpp"
#include "tests/hud/run_screens_fixture.hpp"
#include "ui/hud/level_up_screen.hpp"
#include "ui/hud/run_screen_bindings.hpp"
#include "ui/hud/run_ui.hpp"

namespace vorlash {
namespace {

using engine::Time;

class PowerMenuTest : public RunScreensTest {
 public:
  using RunScreensTest::click;
  using RunScreensTest::tap_key;
  using RunScreensTest::tap_pad;

 protected:
  void with_powers(std::array<bool, POWER_COUNT> unlocked, std::array<int32_t, POWER_COUNT> uses) {
    GI::unlocked_powers = unlocked;
    GI::power_uses_left = uses;
    engine::Bound<PowerBar>::get().show(true);
    ticks(1);
  }
  std::vector<int> used;

 public:
  PowerButton& button(int p) { return *powers().powerButtons[static_cast<size_t>(p)]; }
};

TEST_F(PowerMenuTest, APressSpendsAUseAndCoolsDownForASecondOfGameTime) {
  start_zone(1);
  with_powers({true, false, false}, {2, 0, 0});
  ASSERT_TRUE(powers().is_visible());
  button(FROST_NOVA).RegisterUseEvent([this](int p) { used.push_back(p); });
  click(button(FROST_NOVA).button);
  EXPECT_EQ(used, std::vector<int>{FROST_NOVA});
  EXPECT_EQ(button(FROST_NOVA).usesLeft, 1);
  EXPECT_EQ(button(FROST_NOVA).usesText.text->text, "1");
  EXPECT_TRUE(button(FROST_NOVA).isCooldown);
  EXPECT_FALSE(button(FROST_NOVA).usable());
  // Space (a jump) is no key on the bar in play.
  tap_key(engine::Key::Space);
  EXPECT_EQ(used.size(), 1u);
  // Pressed again during the cool-down, by touch or by its key: nothing.
  button(FROST_NOVA).OnPowerUse();
  tap_key(engine::Key::One);
  EXPECT_EQ(used.size(), 1u);
  EXPECT_EQ(button(FROST_NOVA).usesLeft, 1);
  // The cool-down counts game time: stopped time keeps it.
  Time::set_time_scale(0);
  seconds(3);
  EXPECT_TRUE(button(FROST_NOVA).isCooldown);
  Time::set_time_scale(1);
  seconds(1.1f);
  EXPECT_FALSE(button(FROST_NOVA).isCooldown);
  EXPECT_TRUE(button(FROST_NOVA).usable());
  // The last use (by its key, which presses the button) starts no cool-down and leaves the plus
  // sign; the next press opens the panel.
  tap_key(engine::Key::One);
  EXPECT_EQ(used.size(), 2u);
  EXPECT_FALSE(button(FROST_NOVA).isCooldown);
  EXPECT_TRUE(button(FROST_NOVA).plusSign.get()->active_self());
  EXPECT_FALSE(button(FROST_NOVA).number.get()->active_self());
  click(button(FROST_NOVA).button);
  EXPECT_EQ(used.size(), 2u);
  EXPECT_TRUE(powers().shop_open());
  EXPECT_EQ(powers().shopPowerText.text->text, "FROST_NOVA");
}

TEST_F(PowerMenuTest, BuyingCostsCrystalsForThePanelsPowerOnlyAndNeverGoesBelowZero) {
  start_zone(1);
  with_powers({true, true, false}, {0, 0, 0});
  GI::crystals = 70;
  powers().open_power_shop(ARMAGEDDON);
  powers().close_power_shop();
  click(button(FROST_NOVA).button);  // no uses: the panel opens for this one
  ASSERT_TRUE(powers().shop_open());
  EXPECT_TRUE(Time::is_paused());
  EXPECT_EQ(powers().crystalsText->text, "70");
  EXPECT_EQ(powers().crystalsCostText.text->text, "50");
  EXPECT_EQ(powers().crystalsCostText.shadow->text, "50");
  click(powers().shopBuyButton);
  EXPECT_FALSE(powers().shop_open());
  EXPECT_FALSE(Time::is_paused());
  EXPECT_EQ(GI::crystals, 20);
  EXPECT_EQ(GI::power_uses_left[FROST_NOVA], 3);
  EXPECT_EQ(GI::power_uses_left[ARMAGEDDON], 0);
  EXPECT_EQ(button(FROST_NOVA).usesLeft, 3);  // the bar is refreshed
  // Short of crystals: refused, the in-run shop is asked for, nothing is spent.
  powers().open_power_shop(ARMAGEDDON);
  click(powers().shopBuyButton);
  EXPECT_EQ(GI::crystals, 20);
  EXPECT_EQ(GI::power_uses_left[ARMAGEDDON], 0);
  EXPECT_EQ(bound.menu.shops, 1);
  // A price below zero from the remote record reads as zero: it cannot pay the player.
  GI::config.power_cost = {50, -30, 50};
  powers().open_power_shop(ARMAGEDDON);
  EXPECT_EQ(powers().crystalsCostText.text->text, "0");
  click(powers().shopBuyButton);
  EXPECT_EQ(GI::crystals, 20);
  EXPECT_EQ(GI::power_uses_left[ARMAGEDDON], 3);
}

TEST_F(PowerMenuTest, LocksFollowTheWorldsReached) {
  start_zone(1);
  with_powers({false, false, false}, {0, 0, 0});
  EXPECT_FALSE(powers().is_visible());  // nothing unlocked: no bar
  with_powers({true, false, false}, {3, 0, 0});
  ASSERT_TRUE(powers().is_visible());
  for (int p = 0; p < POWER_COUNT; ++p) {
    SCOPED_TRACE(p);
    bool locked = p != FROST_NOVA;
    EXPECT_EQ(button(p).locked(), locked);
    EXPECT_EQ(button(p).lockSign.get()->active_self(), locked);
    EXPECT_EQ(button(p).usable(), !locked);
    EXPECT_EQ(button(p).image->object().active_self(), !locked);
    if (locked) {
      EXPECT_FALSE(button(p).plusSign.get()->active_self());
    }
  }
  click(button(INVINCIBILITY).button);
  EXPECT_FALSE(powers().shop_open());
  // Reaching zone 2 unlocks armageddon with three uses and refreshes the bar.
  GI::unlock_power_by_world(2);
  EXPECT_FALSE(button(ARMAGEDDON).locked());
  EXPECT_EQ(button(ARMAGEDDON).usesText.text->text, "3");
  EXPECT_TRUE(button(INVINCIBILITY).locked());
  // The run hides it in some rooms.
  engine::Bound<PowerBar>::get().show(false);
  ticks(1);
  EXPECT_FALSE(powers().is_visible());
}

TEST_F(PowerMenuTest, TheTutorialShowsOnceAndStopsTimeUntilThePowerIsUsed) {
  start_zone(1);
  with_powers({true, false, false}, {3, 0, 0});
  GI::power_tutorials_shown = {false, false, false};
  ws->ShowTutorial();
  ASSERT_EQ(powers().tutorial_power(), FROST_NOVA);
  EXPECT_TRUE(powers().tutorialBlackScreen.get()->active_self());
  EXPECT_TRUE(powers().tutorialArrows[FROST_NOVA].get()->active_self());
  EXPECT_TRUE(Time::is_paused());
  EXPECT_TRUE(GI::power_tutorials_shown[FROST_NOVA]);
  // The arrowed button is the one the keys reach: Enter uses the power and ends the tutorial.
  tap_key(engine::Key::Enter);
  EXPECT_EQ(GI::power_tutorials_shown[FROST_NOVA], true);
  EXPECT_EQ(button(FROST_NOVA).usesLeft, 2);
  EXPECT_EQ(powers().tutorial_power(), -1);
  EXPECT_FALSE(powers().tutorialBlackScreen.get()->active_self());
  EXPECT_FALSE(Time::is_paused());
  // Back in play a touch uses it once, as before.
  seconds(1.2f);
  click(button(FROST_NOVA).button);
  EXPECT_EQ(button(FROST_NOVA).usesLeft, 1);
  ws->ShowTutorial();
  EXPECT_EQ(powers().tutorial_power(), -1);
}

// The tutorial speaks the player's own input: the key the player gave the power (or its pad
// button, or a tap for a finger); and that very key or button uses the power while the tutorial
// holds the game.
TEST_F(PowerMenuTest, TheTutorialNamesThePlayersOwnInputAndThatInputUsesThePower) {
  using engine::Input;
  struct Case {
    const char* what;
    int power;
    std::function<void(PowerMenuTest&)> play_with;  // what the player last played with
    const char* line;
    std::function<void(PowerMenuTest&, int)> press;
  } cases[] = {
      {"keys", FROST_NOVA, [](PowerMenuTest& t) { t.tap_key(engine::Key::D); }, "A new power! Press 1 to use it.",
       [](PowerMenuTest& t, int) { t.tap_key(engine::Key::One); }},
      {"a pad", ARMAGEDDON,
       [](PowerMenuTest& t) {
         Input::queue_pad_connection(true);
         t.tap_pad(engine::PadButton::A);
       },
       "A new power! Press RB to use it.", [](PowerMenuTest& t, int) { t.tap_pad(engine::PadButton::RightShoulder); }},
      {"a finger", INVINCIBILITY, [](PowerMenuTest& t) { t.click(*engine::World::current().find("jump_button")); },
       "A new power! Tap it to use it.", [](PowerMenuTest& t, int p) { t.click(t.button(p).button); }},
      {"a key the player chose", INVINCIBILITY,
       [](PowerMenuTest& t) {
         Controls::bindings.bind(Action::Power3, 0, engine::Key::K);
         t.tap_key(engine::Key::D);
       },
       "A new power! Press K to use it.", [](PowerMenuTest& t, int) { t.tap_key(engine::Key::K); }},
  };
  start_zone(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    with_powers({true, true, true}, {3, 3, 3});
    seconds(1.1f);  // the cool-down of the case before
    GI::power_tutorials_shown = {true, true, true};
    GI::power_tutorials_shown[static_cast<size_t>(c.power)] = false;
    c.play_with(*this);
    ws->ShowTutorial();
    ASSERT_EQ(powers().tutorial_power(), c.power);
    EXPECT_EQ(powers().tutorialText.text->text, c.line);
    EXPECT_EQ(powers().tutorialText.shadow->text, c.line);
    c.press(*this, c.power);
    EXPECT_EQ(button(c.power).usesLeft, 2) << "one use";
    EXPECT_EQ(GI::power_uses_left[static_cast<size_t>(c.power)], 2);
    EXPECT_EQ(powers().tutorial_power(), -1);
    EXPECT_FALSE(Time::is_paused());
  }
}

// The frost nova is seen going out over the room: a wide ring of ice from the hero, drawn by the
// game's renderer; before it there is none of its blue on screen.
TEST_F(PowerMenuTest, TheFrostNovaShowsAsARingOfIceOverTheRoom) {
  engine::Object* vfx = engine::create_object("vfx_player");
  engine::dont_destroy_on_load(vfx);
  vfx->add_component<VisualEffectsPlayer>();
  start_zone(1);
  with_powers({true, false, false}, {3, 0, 0});
  auto ice_pixels = [&] {
    std::filesystem::path path = data_dir / "nova.png";
    EXPECT_TRUE(eng->screenshot(path.string()));
    engine::Image shot;
    EXPECT_TRUE(engine::read_png(path.string(), shot));
    int n = 0;
    for (size_t i = 0; i + 3 < shot.pixels.size(); i += 4) {
      const uint8_t* p = &shot.pixels[i];
      if (p[2] > 200 && p[1] > 170 && p[0] > 120 && p[0] < p[2] - 30) ++n;
    }
    return n;
  };
  const int before = ice_pixels();
  tap_key(engine::Key::One);
  ASSERT_EQ(GI::power_uses_left[FROST_NOVA], 2);
  seconds(0.35f);
  const int during = ice_pixels();
  EXPECT_GT(during, before + 20000) << "a ring across the room, not a few flakes";
  seconds(1);
  EXPECT_LT(ice_pixels(), before + 2000) << "and it is gone";
  engine::destroy(vfx);
}

// The bar keeps off the field of play: at the foot of the screen, in the safe area whatever the
// screen's shape and notches, clear of every touch control.
TEST_F(PowerMenuTest, TheBarSitsAtTheFootInTheSafeAreaClearOfTheTouchControls) {
  start_zone(1);
  with_powers({true, true, true}, {1, 1, 1});
  for (engine::Vec2 output : {engine::Vec2{1920, 1080}, engine::Vec2{1440, 1080}, engine::Vec2{2400, 1080}}) {
    SCOPED_TRACE(std::to_string(static_cast<int>(output.x)) + "x" + std::to_string(static_cast<int>(output.y)));
    engine::ui::Canvas::set_output_size(output);
    engine::ui::SafeArea::set_insets({.left = 90, .top = 0, .right = 90, .bottom = 40});
    ticks(2);
    const engine::Rect safe = engine::ui::SafeArea::canvas_rect();
    for (int p = 0; p < POWER_COUNT; ++p) {
      engine::Rect r = button(p).object().get_component<engine::ui::RectTransform>()->rect();
      EXPECT_GE(r.min.x, safe.min.x);
      EXPECT_LE(r.max.x, safe.max.x);
      EXPECT_LE(r.max.y, safe.max.y);
      EXPECT_GE(r.min.y, safe.max.y - safe.size().y * 0.2f) << "in the lowest fifth, over the ground";
      // Every touch control, shown or waiting for its perk.
      auto* touch =
          GI::player->object().transform().parent()->object().get_component_in_children<PlayerController_Mobile>();
      ASSERT_NE(touch, nullptr);
      const engine::Object* controls[] = {&touch->joystick->background->object(), &touch->jump_button->object(),
                                          &touch->dash_button->object(), &touch->levitate_button->object(),
                                          &touch->stomp_button->object()};
      for (const engine::Object* control : controls) {
        engine::Rect c = control->get_component<engine::ui::RectTransform>()->rect();
        bool apart = r.max.x <= c.min.x || c.max.x <= r.min.x || r.max.y <= c.min.y || c.max.y <= r.min.y;
        EXPECT_TRUE(apart) << "over the touch control " << control->name;
      }
    }
  }
  engine::ui::SafeArea::set_insets({});
  engine::ui::Canvas::set_output_size({1280, 720});
}

// The screens that stop play have their buttons where the bar stands: it gives way to them and
// comes back with play.
TEST_F(PowerMenuTest, TheBarGivesWayToTheScreensThatStopPlay) {
  register_player_with_run_ui();
  engine::ScopedBinding<OfferScreens> real_offers(run_screen_bindings().offers);
  start_zone(1);
  with_powers({true, true, true}, {3, 3, 3});
  ASSERT_TRUE(powers().is_visible());
  engine::Bound<OfferScreens>::get().open_angel();
  ticks(2);
  EXPECT_FALSE(powers().is_visible()) << "under the angel's offer";
  run_ui().level_up_menu->get_perk(0);
  ticks(2);
  EXPECT_TRUE(powers().is_visible());
  tap_key(engine::Key::Escape);
  ASSERT_TRUE(pause().is_shown());
  EXPECT_FALSE(powers().is_visible()) << "under the pause screen";
  tap_key(engine::Key::Escape);
  EXPECT_TRUE(powers().is_visible());
  forget_run_ui();
}

// A build without the overlay marked tutorials shown that nobody saw; such a save shows each
// unlocked power's tutorial once more, and the save file keeps its shape.
TEST_F(PowerMenuTest, ASaveMarkedShownBeforeTheOverlayExistedStillShowsItOnce) {
  start_zone(1);
  with_powers({true, true, false}, {3, 3, 0});
  GI::power_tutorials_shown = {true, true, false};
  ASSERT_TRUE(save_save());
  restart();
  ASSERT_TRUE(GI::power_tutorials_shown[FROST_NOVA]);
  start_zone(1);
  with_powers({true, true, false}, {3, 3, 0});
  for (int p : {FROST_NOVA, ARMAGEDDON}) {
    ws->ShowTutorial();
    ASSERT_EQ(powers().tutorial_power(), p);
    click(button(p).button);
    ticks(70);
  }
  ws->ShowTutorial();
  EXPECT_EQ(powers().tutorial_power(), -1);
  // Still so after a restart.
  restart();
  start_zone(1);
  with_powers({true, true, false}, {3, 3, 0});
  ws->ShowTutorial();
  EXPECT_EQ(powers().tutorial_power(), -1);
  EXPECT_TRUE(power_tutorial_displayed(FROST_NOVA));
  EXPECT_FALSE(power_tutorial_displayed(INVINCIBILITY));
}

}  // namespace
}  // namespace vorlash
