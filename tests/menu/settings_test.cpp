// The settings screen worked by pointer and keys: the sound switches and volumes (kept in the
// save), the keys of every action rebound by pressing the new key and then played with, the
// effect strengths, contrast and interface size (kept in settings.json), the services' switches,
// and the same screen over the paused room.
#include <fstream>

#include "bot/perk_picker.hpp"
#include "fx/audio.hpp"
#include "fx/comfort.hpp"
#include "game/controls.hpp"
#include "game/desktop_settings.hpp"
#include "services/settings/service_settings.hpp"
#include "tests/menu/menu_fixture.hpp"
#include "tests/support/service_doubles.hpp"
#include "ui/hud/hud.hpp"
#include "ui/hud/pause_screen.hpp"
#include "ui/hud/run_screens.hpp"
#include "ui/hud/run_ui.hpp"
#include "ui/menu/settings_screen.hpp"
#include "world/zone_start.hpp"

namespace {

using engine::Key;
using vorlash::Action;
using vorlash::DesktopSettings;
using vorlash::GI;

// Reads through stream buffer iterators, which skip no blanks, so the text comes back whole. A
// file that does not open gives an empty string.
std::string read_file(const std::filesystem::path& p) {
  std::ifstream in(p);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The tests here follow one change through several places: the live value in Audio, Comfort or
// Controls, the caption on the button, and what reached the disk, read back with saved() or
// from_file().
class SettingsTest : public MenuTest {
 protected:
  void open_settings() {
    write_player_save();
    start();
    click(button(menu().object(), "settings_button"));
    ASSERT_TRUE(screen().is_shown());
  }
  static vorlash::SettingsScreen& screen() { return *menu().settings_screen; }
  // The action's enum value is used as the row, so key_buttons has to stay in the order of Action.
  // The second index is the slot, counted from 0.
  static engine::ui::Button* key_button(Action a, size_t slot) {
    return screen().key_buttons[static_cast<size_t>(a)][slot].get();
  }
  // The words sit on a child of the button, not on the button itself. Direct children are searched
  // in order and the first Text wins; with no Text among them the result is empty, the same as for
  // a Text that holds nothing.
  static std::string caption(const engine::ui::Button* b) {
    for (engine::Transform* child : b->transform().children())
      if (auto* t = child->object().get_component<engine::ui::Text>()) return t->text;
    return {};
  }
  // Parses settings.json afresh instead of asking DesktopSettings::current(), so a change that
  // stayed in memory does not pass. Each call also expects the file the game wrote to be read
  // without a complaint.
  DesktopSettings from_file() const {
    std::string problems;
    DesktopSettings s = DesktopSettings::from_json(read_file(data_dir / "settings.json"), problems);
    EXPECT_EQ(problems, "");
    return s;
  }
};

TEST_F(SettingsTest, TheSoundSwitchesAndVolumesTakeEffectAndAreSaved) {
  open_settings();
  click(screen().sfx_button.get());
  EXPECT_EQ(vorlash::Audio::SFXVolume, 0);
  EXPECT_TRUE(screen().SFXButtonOff->active_self()) << "the switch shows its off look";
  EXPECT_EQ(saved().SFXVolume, 0);
  // The volume itself is 0 by now, so the switch has to remember the earlier value somewhere else
  // to bring back 1.
  click(screen().sfx_button.get());
  EXPECT_EQ(vorlash::Audio::SFXVolume, 1) << "back to the volume it had";
  EXPECT_FALSE(screen().SFXButtonOff->active_self());
  // The music bar by keys: it takes the focus and its arrows step it.
  engine::ui::Navigation::focus(screen().music_slider->object().get_component<engine::ui::Button>());
  tap_key(Key::Left);
  tap_key(Key::Left);
  EXPECT_NEAR(vorlash::Audio::MusicVolume, 0.6f, 1e-4);
  EXPECT_NEAR(saved().MusicVolume, 0.6f, 1e-4);
  // Left has to be used up by the bar: if it also moved the focus, the next press would go to
  // another control.
  EXPECT_EQ(engine::ui::Navigation::focused(), screen().music_slider->object().get_component<engine::ui::Button>());
  for (int i = 0; i < 8; ++i) tap_key(Key::Left);
  // Compared without a tolerance: repeated float steps down could leave a tiny remainder, but the
  // bar has to land on exactly 0, the value the switch shows as off.
  EXPECT_EQ(vorlash::Audio::MusicVolume, 0);
  EXPECT_TRUE(screen().MusicButtonOff->active_self()) << "a volume of 0 is the switch's off";
}

TEST_F(SettingsTest, AKeyIsReboundByPressingTheNewOneAndAConflictIsSwapped) {
  open_settings();
  click(key_button(Action::Jump, 0));
  // The click only sets the slot waiting; the binding changes with the next key pressed.
  EXPECT_EQ(caption(key_button(Action::Jump, 0)), "PRESS A KEY");
  tap_key(Key::K);
  EXPECT_EQ(caption(key_button(Action::Jump, 0)), "K");
  EXPECT_EQ(vorlash::Controls::bindings.of(Action::Jump)[0], Key::K);
  EXPECT_EQ(from_file().keys.of(Action::Jump)[0], Key::K) << "written at once";

  // D runs right; binding it to run left gives run right the key run left had in that slot.
  click(key_button(Action::RunLeft, 1));
  // The key given in exchange goes to the slot that D came from, not to the slot number that was
  // clicked: slot 1 of run left takes D, and slot 0 of run right takes the left arrow.
  tap_key(Key::D);
  EXPECT_EQ(vorlash::Controls::bindings.of(Action::RunLeft)[1], Key::D);
  EXPECT_EQ(vorlash::Controls::bindings.of(Action::RunRight)[0], Key::Left);
  EXPECT_EQ(caption(key_button(Action::RunRight, 0)), "LEFT");

  // Escape keeps the old key and stays on the screen; Backspace empties the slot.
  click(key_button(Action::Pause, 0));
  tap_key(Key::Escape);
  EXPECT_EQ(vorlash::Controls::bindings.of(Action::Pause)[0], Key::Escape);
  // Escape is also what Pause was bound to, so this line tells that the waiting slot used the
  // press up. With no slot waiting, Escape closes the settings.
  EXPECT_TRUE(screen().is_shown());
  click(key_button(Action::Power1, 0));
  tap_key(Key::Backspace);
  // A slot is an optional key, so an emptied one holds no value and equals no key.
  EXPECT_FALSE(vorlash::Controls::bindings.of(Action::Power1)[0].has_value());
  EXPECT_EQ(caption(key_button(Action::Power1, 0)), "");
  EXPECT_TRUE(find(key_button(Action::Power1, 0)->object(), "empty_slot")->active_self()) << "a dash for no key";

  click(screen().reset_keys_button.get());
  // One comparison covers all the edits above: K on jump, the exchange between the run keys and
  // the emptied power slot.
  EXPECT_EQ(vorlash::Controls::bindings, vorlash::KeyBindings::defaults());
  EXPECT_EQ(from_file().keys, vorlash::KeyBindings::defaults());
}

TEST_F(SettingsTest, ReboundKeysPlayTheHero) {
  write_player_save();
  // Bound and saved without the screen and before start(), so the game has to pick the key up by
  // itself as it starts.
  DesktopSettings::current().keys.bind(Action::Jump, 0, Key::K);  // W gives way
  DesktopSettings::save();
  start();
  vorlash::resume_or_start_zone(1);
  ASSERT_TRUE(tick_until([] {
    return GI::player && engine::SceneManager::active_scene() == 1 && GI::loading_count == 0 && !GI::is_loading;
  }));
  // The run begins with time stopped for the choice of a perk. Setting the scale by hand passes
  // over that choice; without it the hero would not move and no key could make him jump.
  engine::Time::set_time_scale(1);  // past the starting perk
  ticks(120);
  vorlash::Player& hero = *vorlash::Player::current();
  // The wait lets an earlier jump end, so that its speed is not taken for a new one. The key is
  // held for two ticks and released in a third, and a positive dp.y after that means the hero is
  // rising.
  auto jumps = [&](Key key) {
    ticks(60);  // landed
    engine::Input::queue_key(key, true);
    eng->tick();
    eng->tick();
    engine::Input::queue_key(key, false);
    eng->tick();
    return hero.dp.y > 0;
  };
  EXPECT_FALSE(jumps(Key::W)) << "W no longer jumps";
  EXPECT_TRUE(jumps(Key::K));
  EXPECT_TRUE(jumps(Key::Space)) << "the other jump keys still do";
}

TEST_F(SettingsTest, EffectStrengthsContrastAndInterfaceSizeAreKeptInTheSettingsFile) {
  open_settings();
  click(screen().shake_button.get());
  EXPECT_EQ(vorlash::Comfort::shake, 0) << "full, then off";
  EXPECT_EQ(caption(screen().shake_button.get()), "OFF");
  // The button goes round from full to off to half, so the second click gives 0.5 and not full
  // strength again.
  click(screen().shake_button.get());
  EXPECT_EQ(vorlash::Comfort::shake, 0.5f);
  click(screen().flashes_button.get());
  EXPECT_EQ(vorlash::Comfort::flashes, 0);
  click(screen().contrast_button.get());
  EXPECT_TRUE(vorlash::Comfort::high_contrast);
  EXPECT_EQ(caption(screen().contrast_button.get()), "ON");

  const engine::Rect back_before = screen().back_button->object().get_component<engine::ui::RectTransform>()->rect();
  // Ten clicks are meant to run into the lower limit, so the clicks after it is reached must
  // change nothing.
  for (int i = 0; i < 10; ++i) click(screen().smaller_button.get());
  EXPECT_FLOAT_EQ(engine::ui::Canvas::interface_scale(), 0.75f) << "no smaller than three quarters";
  EXPECT_EQ(screen().ui_scale_value.get(), "75%");
  const engine::Rect back_after = screen().back_button->object().get_component<engine::ui::RectTransform>()->rect();
  EXPECT_NEAR(back_after.size().x, back_before.size().x * 0.75f, 0.5f) << "the menu is drawn smaller";

  // The whole struct is compared after load(), so the settings this test never touched have to
  // survive the way through the file as well.
  DesktopSettings file = from_file();
  EXPECT_EQ(file.shake, vorlash::Intensity::Half);
  EXPECT_EQ(file.flashes, vorlash::Intensity::Off);
  EXPECT_TRUE(file.high_contrast);
  EXPECT_FLOAT_EQ(file.ui_scale, 0.75f);
  shut_down();
  DesktopSettings::load();
  EXPECT_EQ(DesktopSettings::current(), file) << "a new process reads them back";
}

// The two switches of the services: thrown at once through the services' switchboard, and written
// where the services read them at their next start.
TEST_F(SettingsTest, ThePlayDataAndRemindersSwitchesReachTheServicesNowAndAtTheNextStart) {
  // Declared before its binding, since locals are destroyed in reverse order: the binding ends
  // while the switchboard it refers to still exists.
  vorlash::test_support::RecordingSwitchboard switchboard;
  vorlash::test_support::TestBinding<vorlash::ServiceSwitchboard> bound(switchboard);
  open_settings();
  EXPECT_EQ(caption(screen().play_data_button.get()), "ON");
  click(screen().play_data_button.get());
  click(screen().reminders_button.get());
  EXPECT_EQ(caption(screen().play_data_button.get()), "OFF");
  EXPECT_EQ(caption(screen().reminders_button.get()), "OFF");
  // The full list is compared, so each click has to throw its switch once, in order, and opening
  // the screen must throw nothing.
  EXPECT_EQ(switchboard.thrown,
            (std::vector<std::pair<std::string, bool>>{{"analytics_upload", false}, {"reminders", false}}));
  const vorlash::ServiceSwitches next_start = vorlash::read_service_switches(data_dir.string());
  EXPECT_FALSE(next_start.analytics_upload);
  EXPECT_FALSE(next_start.reminders);
  click(screen().reminders_button.get());
  EXPECT_TRUE(vorlash::read_service_switches(data_dir.string()).reminders);
  // Writing one switch has to carry the other along: play data was turned off earlier and must not
  // fall back to on when reminders are turned on.
  EXPECT_FALSE(from_file().analytics_upload) << "the other switch is kept";
}

TEST_F(SettingsTest, ASettingsFileWithAWrongValueKeepsTheRest) {
  struct Case {
    const char* name;
    const char* text;
    // Tells whether from_json has to leave a message in problems; the wording is not checked.
    bool reported;
    std::function<void(const DesktopSettings&)> check;
  } cases[] = {
      {"a scale out of range", R"({"ui_scale": 9, "shake": "half"})", true,
       [](const DesktopSettings& s) {
         // A scale out of range falls back to the default 1 and is not pulled to the nearest
         // limit, which for 9 would be 1.5.
         EXPECT_EQ(s.ui_scale, 1);
         EXPECT_EQ(s.shake, vorlash::Intensity::Half);
       }},
      {"a key the game does not bind", R"({"keys": {"jump": ["ENTER"], "pause": ["P"]}})", true,
       [](const DesktopSettings& s) {
         // One unusable key name leaves the whole action at its defaults, while the pause key in
         // the same object is still taken.
         EXPECT_EQ(s.keys.of(Action::Jump), vorlash::KeyBindings::defaults().of(Action::Jump));
         EXPECT_EQ(s.keys.of(Action::Pause)[0], Key::P);
       }},
      {"a key named twice", R"({"keys": {"jump": ["A", "A"]}})", false,
       [](const DesktopSettings& s) {
         // A key has one owner: naming A under jump takes it from run left. Naming it twice in one
         // list is no error, so nothing is reported.
         EXPECT_EQ(s.keys.action_of(Key::A), Action::Jump);
         EXPECT_FALSE(s.keys.of(Action::RunLeft)[0] == Key::A) << "one action per key";
       }},
      {"a switch that is not true or false", R"({"reminders": "no", "analytics_upload": false})", true,
       [](const DesktopSettings& s) {
         // The text "no" does not count as false. Reminders keep their default, on, while the
         // proper false beside it is honoured.
         EXPECT_TRUE(s.reminders);
         EXPECT_FALSE(s.analytics_upload);
       }},
      {"not JSON", "{{{", true, [](const DesktopSettings& s) { EXPECT_EQ(s, DesktopSettings{}); }},
  };
  for (const Case& c : cases) {
    std::string problems;
    DesktopSettings s = DesktopSettings::from_json(c.text, problems);
    c.check(s);
    EXPECT_EQ(!problems.empty(), c.reported) << c.name << ": " << problems;
  }
}

TEST_F(SettingsTest, ThePauseScreenOpensTheSettingsAndEscapeComesBackToIt) {
  write_player_save();
  start();
  vorlash::resume_or_start_zone(1);
  ASSERT_TRUE(tick_until([] {
    return GI::player && engine::SceneManager::active_scene() == 1 && GI::loading_count == 0 && !GI::is_loading;
  }));
  engine::Time::set_time_scale(1);
  ticks(30);
  tap_key(Key::Escape);
  vorlash::PauseScreen& pause = *vorlash::RunScreens::pause_screen();
  ASSERT_TRUE(pause.is_shown());
  click(pause.settingsButton);
  vorlash::SettingsScreen& settings = *vorlash::RunScreens::settings_screen();
  ASSERT_TRUE(settings.is_shown());
  click(settings.contrast_button.get());
  EXPECT_TRUE(vorlash::Comfort::high_contrast);
  // Each Escape may close only the topmost screen: this one takes the settings away and leaves the
  // pause screen and the stopped time, the next one resumes.
  tap_key(Key::Escape);
  EXPECT_FALSE(settings.is_shown());
  EXPECT_TRUE(pause.is_shown()) << "back on the pause screen, still paused";
  EXPECT_TRUE(engine::Time::is_paused());
  tap_key(Key::Escape);
  EXPECT_FALSE(pause.is_shown()) << "and Escape again resumes";
}

TEST_F(SettingsTest, TheInterfaceSizeSetOverThePausedRoomGrowsTheHud) {
  write_player_save();
  start();
  // Installed before the zone starts so that the opening perk is chosen without a click. That is
  // why the wait below can also ask for time to be running.
  vorlash::install_perk_picker(vorlash::PerkPolicy::First);
  vorlash::resume_or_start_zone(1);
  ASSERT_TRUE(tick_until([] {
    return GI::player && engine::SceneManager::active_scene() == 1 && !GI::is_loading && !engine::Time::is_paused();
  }));
  // Looks the bar up and measures it at each call, because the layout changes between the two
  // measurements.
  auto bar_rect = [] {
    return vorlash::run_ui().hud->health_bar->object().get_component<engine::ui::RectTransform>()->rect();
  };
  const engine::Rect before = bar_rect();
  tap_key(Key::Escape);
  click(vorlash::RunScreens::pause_screen()->settingsButton);
  vorlash::SettingsScreen& settings = *vorlash::RunScreens::settings_screen();
  for (int i = 0; i < 12; ++i) click(settings.larger_button.get());
  EXPECT_EQ(settings.ui_scale_value.get(), "150%") << "no larger than half as large again";
  tap_key(Key::Escape);
  // The first Escape closes the settings and this one the pause screen; the ticks after it let the
  // HUD be laid out at its new size.
  tap_key(Key::Escape);
  ticks(2);
  const engine::Rect after = bar_rect();
  // As far as the HUD's clusters stay apart: 1920 of the 1740 units they need.
  const float grown = 1920.f / 1740.f;
  // The setting reads 150%, yet the HUD grows only by 1920 / 1740, about 1.103: a bar 300 units
  // wide would become about 331, not 450.
  EXPECT_NEAR(after.size().x, before.size().x * grown, 1) << "the health bar is drawn larger";
  // Measured from the canvas's left edge, which need not be at 0. The gap to the edge grows by the
  // same factor as the bar.
  EXPECT_NEAR(after.min.x - engine::ui::Canvas::canvas_rect().min.x,
              (before.min.x - engine::ui::Canvas::canvas_rect().min.x) * grown, 1)
      << "and stays in its corner";
  // The scale is static and does not belong to this test's engine, so it is put back by hand.
  engine::ui::Canvas::set_interface_scale(1);
}

// The label ends before the last dot. In "2.0 (17)" that drops "0 (17)" and leaves "2"; "7" has no
// dot and gives an empty label.
TEST(SettingsVersion, TheVersionLabelDropsTheLastPart) {
  struct Case {
    const char* version;
    const char* label;
  } cases[] = {{"1.4.2", "1.4"}, {"2.0 (17)", "2"}, {"7", ""}, {"0.1.0", "0.1"}};
  for (const Case& c : cases) EXPECT_EQ(vorlash::SettingsScreen::version_label(c.version), c.label) << c.version;
}

}  // namespace
