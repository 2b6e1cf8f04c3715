// The pause screen in the headless game: what opens it, that the room stands still behind it,
// what it shows, the sound switches against the save file, and giving up the run.
#include <filesystem>

#include "combat/perk_catalogue.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/navigation.hpp"
#include "fx/audio.hpp"
#include "game/run_outcome.hpp"
#include "game/save/save_file.hpp"
#include "game/save/save_system.hpp"
#include "tests/hud/run_screens_fixture.hpp"
#include "ui/hud/screen_kit.hpp"
#include "ui/i18n/i18n.hpp"

namespace vorlash {
namespace {

// A perk's title as the screens show it.
std::string title_of(int32_t perk) { return I18N::get_localized_string(Upgrade_System::name(perk)); }

using engine::Key;
using engine::PadButton;
using engine::Time;

class PauseScreenTest : public RunScreensTest {
 public:
  using RunScreensTest::tap_key;
  using RunScreensTest::tap_pad;
  using RunScreensTest::ticks;
};

TEST_F(PauseScreenTest, EscapeStartAndFocusLossOpenItAndTheRoomStandsStill) {
  start_zone(1);
  struct Opener {
    const char* name;
    std::function<void(PauseScreenTest&)> open;
  };
  const Opener openers[] = {
      {"Escape", [](PauseScreenTest& t) { t.tap_key(Key::Escape); }},
      {"Start",
       [](PauseScreenTest& t) {
         engine::Input::queue_pad_connection(true);
         t.tap_pad(PadButton::Start);
       }},
      {"focus loss",
       [](PauseScreenTest& t) {
         engine::World::current().broadcast_application_focus(false);
         t.ticks(1);
         engine::World::current().broadcast_application_focus(true);
       }},
  };
  for (const Opener& o : openers) {
    SCOPED_TRACE(o.name);
    ASSERT_FALSE(pause().is_shown());
    o.open(*this);
    ASSERT_TRUE(pause().is_shown());
    EXPECT_TRUE(Time::is_paused());
    double game_time = Time::time();
    engine::Vec3 at = hero().transform().position();
    engine::Input::queue_key(Key::D, true);  // walking is refused while paused
    seconds(1);
    engine::Input::queue_key(Key::D, false);
    EXPECT_EQ(Time::time(), game_time);
    EXPECT_EQ(hero().transform().position(), at);
    EXPECT_TRUE(pause().is_shown());
    // Escape again, and the resume button, both go back to the room.
    if (o.name[0] == 'E')
      tap_key(Key::Escape);
    else
      click(pause().resumeButton);
    EXPECT_FALSE(pause().is_shown());
    EXPECT_FALSE(Time::is_paused());
    ticks(1);
  }
}

TEST_F(PauseScreenTest, ShowsWhereTheRunStandsAndThePerksOnRarityBoxes) {
  start_zone(7);
  GI::current_level = 4;
  hero().run_upgrades[MORE_DAMAGE] = 4;  // a stat perk: not listed
  hero().run_upgrades[RICOCHET] = 2;
  hero().run_upgrades[GATLING] = 1;
  hero().run_upgrades[HOLY_ESSENCE] = 3;
  tap_key(Key::Escape);
  ASSERT_TRUE(pause().is_shown());
  EXPECT_EQ(pause().World_text.text->text, "World 2 - Zone 2");
  EXPECT_EQ(pause().World_text.shadow->text, "World 2 - Zone 2");
  EXPECT_EQ(pause().Room_text.text->text, "ROOM 4");
  EXPECT_TRUE(pause().returnButton->object().active_self());
  ASSERT_EQ(pause().PerkIcons_list.size(), 3u);
  const Upgrade listed[] = {RICOCHET, GATLING, HOLY_ESSENCE};
  const int counts[] = {2, 1, 3};
  for (size_t i = 0; i < 3; ++i) {
    const PauseScreen::PerkIcon& icon = pause().PerkIcons_list[i];
    EXPECT_EQ(icon.upgrade, listed[i]);
    EXPECT_EQ(icon.Level_text->text, std::to_string(counts[i]));
    EXPECT_EQ(icon.Level_text_shadow->text, std::to_string(counts[i]));
    auto* box = icon.PerkInstance.get()->get_component<engine::ui::Image>();
    EXPECT_EQ(box->color, PauseScreen::box_color(Upgrade_System::rarity(listed[i])));
  }
  // The key focus tells what a perk does: it starts on the first icon and the arrows and the d-pad
  // move it; off the icons the hint goes.
  EXPECT_NE(pause().PerkDescription_text->text.find(title_of(RICOCHET)), std::string::npos);
  tap_key(Key::Right);
  EXPECT_NE(pause().PerkDescription_text->text.find(title_of(GATLING)), std::string::npos);
  engine::Input::queue_pad_connection(true);
  tap_pad(PadButton::DpadRight);
  EXPECT_NE(pause().PerkDescription_text->text.find(title_of(HOLY_ESSENCE)), std::string::npos);
  tap_key(Key::Down);
  EXPECT_EQ(pause().PerkDescription_text->text, "");
  // So does touching an icon, until the finger lifts.
  const engine::Object& gatling = *pause().PerkIcons_list[1].PerkInstance.get();
  press_on(gatling);
  EXPECT_NE(pause().PerkDescription_text->text.find(title_of(GATLING)), std::string::npos);
  release_on(gatling);
  EXPECT_EQ(pause().PerkDescription_text->text, "");
  // Each showing rebuilds the icons from the hero's perks.
  tap_key(Key::Escape);
  EXPECT_TRUE(pause().PerkIcons_list.empty());
  hero().run_upgrades[GATLING] = 2;
  tap_key(Key::Escape);
  ASSERT_EQ(pause().PerkIcons_list.size(), 3u);
  EXPECT_EQ(pause().PerkIcons_list[1].perk_Count, 2);
}

TEST_F(PauseScreenTest, TutorialSaysSoAndOffersNoGivingUp) {
  start_zone(0);
  pause_game(true);
  ASSERT_TRUE(pause().is_shown());
  EXPECT_EQ(pause().World_text.text->text, "TUTORIAL");
  EXPECT_FALSE(pause().returnButton->object().active_self());
}

TEST_F(PauseScreenTest, SoundSwitchesChangeTheSavedVolumes) {
  start_zone(1);
  tap_key(Key::Escape);
  auto saved = [] {
    std::string why;
    std::optional<Save_Data> d = read_save_file(save_path(), why);
    EXPECT_TRUE(d.has_value()) << why;
    return d.value_or(Save_Data{});
  };
  EXPECT_FALSE(pause().SFXButtonOff.get()->active_self());
  click(pause().sfxButton);
  EXPECT_EQ(Audio::SFXVolume, 0);
  EXPECT_TRUE(pause().SFXButtonOff.get()->active_self());
  EXPECT_EQ(saved().SFXVolume, 0);
  click(pause().musicButton);
  EXPECT_EQ(saved().MusicVolume, 0);
  EXPECT_TRUE(pause().MusicButtonOff.get()->active_self());
  // Back on at the volume it had before.
  click(pause().musicButton);
  EXPECT_FLOAT_EQ(saved().MusicVolume, 0.8f);
  EXPECT_FALSE(pause().MusicButtonOff.get()->active_self());
  EXPECT_EQ(saved().SFXVolume, 0);
  // The next showing reads the marks from the volumes.
  tap_key(Key::Escape);
  tap_key(Key::Escape);
  EXPECT_TRUE(pause().SFXButtonOff.get()->active_self());
  EXPECT_FALSE(pause().MusicButtonOff.get()->active_self());
}

TEST_F(PauseScreenTest, GivingUpTwiceCostsOneLifeAndBanksNothing) {
  start_zone(1);
  GI::lives = 4;
  int gold = GI::gold, xp = GI::player_xp, won = GI::wonRuns, runs = GI::totalRuns;
  hero().sc = 120;
  hero().accumulated_xp = 300;
  tap_key(Key::Escape);
  click(pause().returnButton);
  ASSERT_TRUE(pause().confirming()) << "GIVE UP asks first";
  EXPECT_EQ(GI::lives, 4);
  const engine::ui::Button* quit = pause().quitToMenuButton;
  engine::Vec2 at = quit->object().get_component<engine::ui::RectTransform>()->rect().center();
  for (int i = 0; i < 2; ++i) {
    engine::Input::queue_pointer({engine::PointerPhase::Down, 0, at});
    engine::Input::queue_pointer({engine::PointerPhase::Up, 0, at});
  }
  pause().on_return_to_menu_button_pressed();  // and the key on the focused button
  ticks(2);
  ASSERT_TRUE(tick_until([] { return engine::SceneManager::active_scene() == 0; }, 300));
  EXPECT_EQ(GI::lives, 3);
  EXPECT_EQ(GI::gold, gold);
  EXPECT_EQ(GI::player_xp, xp);
  EXPECT_EQ(GI::totalRuns, runs + 1);
  EXPECT_EQ(GI::wonRuns, won);
  EXPECT_EQ(GI::persistentRunData.current_health, 0);
  EXPECT_FALSE(pause().is_shown());
}

// By keys alone: GIVE UP asks "Quit to Menu?" with the focus on going on; Escape takes the
// question back, RESUME GAME goes back to the room, QUIT TO MENU gives the run up.
TEST_F(PauseScreenTest, GivingUpAsksFirstAndTheKeysAnswer) {
  using engine::ui::Navigation;
  I18N::init_i18n_data();
  start_zone(1);
  GI::lives = 4;
  auto onto_give_up = [&] {
    tap_key(Key::Escape);
    ASSERT_TRUE(pause().is_shown());
    for (int i = 0; i < 4 && Navigation::focused() != pause().returnButton; ++i) tap_key(Key::Right);
    ASSERT_EQ(Navigation::focused(), pause().returnButton);
    tap_key(Key::Enter);
    ASSERT_TRUE(pause().confirming());
    EXPECT_EQ(pause().confirmText.text->text, "Quit to Menu?\nAll progress will be lost");
    EXPECT_EQ(hud::caption_of(pause().quitToMenuButton->object())->text, "QUIT TO MENU");
    EXPECT_EQ(hud::caption_of(pause().resumeGameButton->object())->text, "RESUME GAME");
    EXPECT_EQ(Navigation::focused(), pause().resumeGameButton) << "the focus starts on going on";
  };
  onto_give_up();
  tap_key(Key::Escape);
  EXPECT_FALSE(pause().confirming()) << "Escape takes the question back";
  EXPECT_TRUE(pause().is_shown());
  EXPECT_EQ(Navigation::focused(), pause().returnButton);
  tap_key(Key::Enter);
  ASSERT_TRUE(pause().confirming());
  tap_key(Key::Enter);  // RESUME GAME
  EXPECT_FALSE(pause().is_shown());
  EXPECT_FALSE(Time::is_paused()) << "back in the room";
  EXPECT_EQ(GI::lives, 4);
  ticks(2);
  onto_give_up();
  tap_key(Key::Left);
  ASSERT_EQ(Navigation::focused(), pause().quitToMenuButton);
  tap_key(Key::Enter);
  ASSERT_TRUE(tick_until([] { return engine::SceneManager::active_scene() == 0; }, 300));
  EXPECT_EQ(GI::lives, 3);
  EXPECT_EQ(RunOutcome::state, RunState::abandoned);
  EXPECT_EQ(RunOutcome::cause, RunOutcome::kGaveUp);
}

TEST_F(PauseScreenTest, TheResumedRunOfARestartOpensPaused) {
  start_zone(1);
  // Play the first room to its exit so the run is saved in progress.
  for (auto& e : GI::level.enemys)
    if (e) engine::destroy(&e->object());
  GI::level.enemys.clear();
  ticks(2);
  engine::Object* exit = engine::World::current().find("level_exit");
  ASSERT_NE(exit, nullptr);
  engine::Vec3 p = exit->transform().position();
  hero().teleport_player({p.x, p.y - 0.5f, 0});
  ASSERT_TRUE(tick_until(
      [] { return GI::persistentRunData.rooms_completed >= 0 && GI::persistentRunData.room_zero_completed; }, 300));
  ASSERT_TRUE(tick_until(
      [] { return GI::loading_count == 0 && GI::player && engine::SceneManager::active_scene() == kRunScene; }, 600));
  ticks(5);
  ASSERT_GT(GI::persistentRunData.current_health, 0);
  EXPECT_FALSE(pause().is_shown());

  restart();
  resume_or_start_zone(std::nullopt);
  ASSERT_TRUE(tick_until([] { return RunScreens::pause_screen()->is_shown(); }, 900));
  EXPECT_TRUE(Time::is_paused());
  EXPECT_NE(GI::player.get(), nullptr);
}

}  // namespace
}  // namespace vorlash
