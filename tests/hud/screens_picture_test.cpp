// Pictures of the in-run screens over a real room at a wide and a squarer screen, drawn off screen
// by the game's renderer. They are written to the build folder for people to look at; the test
// checks that each screen covers what it should at both shapes.
#include <filesystem>

#include "tests/hud/run_screens_fixture.hpp"
#include "ui/hud/level_up_screen.hpp"
#include "ui/hud/perk_icons.hpp"
#include "ui/hud/power_icons.hpp"
#include "ui/hud/run_ui.hpp"
#include "ui/i18n/i18n.hpp"

namespace vorlash {
namespace {

struct Shape {
  int width;
  int height;
};

class ScreensPictureTest : public RunScreensTest, public ::testing::WithParamInterface<Shape> {
 protected:
  void SetUp() override {
    RunScreensTest::SetUp();
    forget_run_ui();  // the screens of a rig an earlier test built are gone
    register_power_icons();
    register_perk_icons();  // the pause screen's row of the hero's perks
    // The same game on an engine whose off-screen frames have this test's shape.
    shut_down();
    boot();
    eng.reset();
    Shape s = GetParam();
    eng = std::make_unique<engine::Engine>(
        engine::EngineConfig{.headless = true, .offscreen_width = s.width, .offscreen_height = s.height});
    eng->start();
    engine::SceneManager::reset();
    engine::AssetStore::instance().clear();
    register_world_templates();
    register_enemy_templates();
    register_player_template();
    register_run_scene();
    engine::SceneManager::register_scene(0, "menu", [] {});
    engine::Object* host = engine::create_object("GI");
    ws = host->add_component<WorldSystem>();
    GI::go = host;
    create_run_screens();
  }
  std::string picture(const std::string& name) {
    Shape s = GetParam();
    std::filesystem::path dir = std::filesystem::path(VORLASH_BINARY_DIR) / "screens";
    std::filesystem::create_directories(dir);
    std::string path =
        (dir / (name + "_" + std::to_string(s.width) + "x" + std::to_string(s.height) + ".png")).string();
    EXPECT_TRUE(eng->screenshot(path)) << path;
    return path;
  }
};

TEST_P(ScreensPictureTest, EachScreenAtThisShape) {
  start_zone(7);
  GI::unlocked_powers = {true, true, false};
  GI::power_uses_left = {2, 0, 0};
  for (Upgrade u : {RICOCHET, MULTISHOT, GATLING, TRIPLE_JUMP, GUIDED_MISSILES, FIRE_CIRCLE, DASH, HOLY_ESSENCE})
    hero().run_upgrades[u] = 1 + (u % 3);
  engine::Bound<PowerBar>::get().show(true);
  ticks(2);
  picture("power_bar");

  ws->ShowTutorial();
  ticks(1);
  picture("power_tutorial");
  click(powers().powerButtons[FROST_NOVA]->button);
  click(powers().powerButtons[ARMAGEDDON]->button);
  ASSERT_TRUE(powers().shop_open());
  picture("power_shop");
  powers().close_power_shop();

  pause_game(true);
  ticks(1);
  press_on(*pause().PerkIcons_list[2].PerkInstance.get());
  picture("pause");
  release_on(*pause().PerkIcons_list[2].PerkInstance.get());
  I18N::init_i18n_data();
  click(pause().returnButton);
  ASSERT_TRUE(pause().confirming());
  picture("give_up_question");
  pause_game(false);
  ticks(1);

  GI::config.ad_revive_rate = 1;
  GI::crystals = 120;
  hero().health = 0;
  engine::Bound<RunStops>::get().open_revive(true);
  seconds(1.5f);
  std::string path = picture("revive");
  GI::crystals = 0;
  revive().update_crystal_amount();
  click(revive().ReviveButton);
  ASSERT_TRUE(revive().notice_shown());
  picture("revive_without_crystals");

  // Every button of the open screen lies inside the frame.
  engine::Rect frame = engine::ui::Canvas::canvas_rect();
  for (const engine::ui::Button* b : {revive().ReviveButton, revive().AdReviveButton, revive().QuitButton}) {
    engine::Rect r = b->object().get_component<engine::ui::RectTransform>()->rect();
    EXPECT_GE(r.min.x, frame.min.x);
    EXPECT_GE(r.min.y, frame.min.y);
    EXPECT_LE(r.max.x, frame.max.x);
    EXPECT_LE(r.max.y, frame.max.y);
  }
  EXPECT_TRUE(std::filesystem::file_size(path) > 1000);
}

TEST_P(ScreensPictureTest, TheRouletteTheAngelsOfferAndTheHudAtThisShape) {
  // The hero rig with its HUD and level-up screen, the perk icons and the texts, as the game has them.
  engine::ScopedBinding<OfferScreens> real_offers(run_screen_bindings().offers);
  engine::ScopedBinding<RunHud> real_hud(run_screen_bindings().hud);
  register_player_with_run_ui();
  register_perk_icons();
  I18N::init_i18n_data();
  GI::last_unlocked_world = 1;
  resume_or_start_zone(1);
  ASSERT_TRUE(tick_until([] {
    return run_ui().level_up_menu && run_ui().level_up_menu->state() == LevelUpScreen::State::Choosing;
  })) << "the zone's first room offers its starting perk";
  picture("starting_perk_roulette");
  click(*run_ui().level_up_menu->slots[0].root);
  ASSERT_TRUE(tick_until([] { return !run_ui().level_up_menu->is_open(); }));
  seconds(3);  // the room plays on under the HUD
  picture("hud_mid_room");
  engine::Bound<OfferScreens>::get().open_angel();
  ASSERT_TRUE(tick_until([] { return run_ui().level_up_menu->state() == LevelUpScreen::State::Choosing; }));
  EXPECT_EQ(run_ui().level_up_menu->option_count, 2) << "the angel offers two";
  EXPECT_TRUE(std::filesystem::file_size(picture("angel_offer")) > 1000);
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreensPictureTest, ::testing::Values(Shape{1920, 1080}, Shape{1440, 1080}),
                         [](const ::testing::TestParamInfo<Shape>& i) {
                           return std::to_string(i.param.width) + "x" + std::to_string(i.param.height);
                         });

}  // namespace
}  // namespace vorlash
