// The three start-up phases around loading the menu scene, as the program runs them: a fresh data
// directory, the host object and its services, the first loading bracket opened and closed by the
// menu.
#include <filesystem>

#include "app/game_app.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/paths.hpp"
#include "game/save/save_system.hpp"
#include "game/startup_templates.hpp"
#include "services/ad_manager.hpp"
#include "services/analytics.hpp"
#include "services/attribution_events.hpp"
#include "services/session_start_data.hpp"
#include "startup_fixture.hpp"
#include "tests/support/service_doubles.hpp"
#include "ui/i18n/i18n.hpp"
#include "ui/menu/main_menu.hpp"
#include "world/remote_config.hpp"

using vorlash::GI;

namespace {

class StartupPhasesTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    dir = std::filesystem::temp_directory_path() / ("vorlash_startup_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    engine::set_persistent_data_path(dir.string());
    vorlash::set_save_directory(dir.string());
    vorlash::RemoteConfigService::settings = {};
    vorlash::register_startup_templates();
    engine::SceneManager::register_scene(0, "menu", vorlash::build_menu_scene);
  }
  void TearDown() override {
    StartupTest::TearDown();
    engine::Log::set_output_enabled(true);
    engine::set_persistent_data_path("");
    std::filesystem::remove_all(dir);
  }
  void boot() {
    GI::game_init_before_splash_screen();
    GI::game_init_before_scene_load();
    engine::SceneManager::load_scene_now(0);
    GI::game_init_after_scene_load(vorlash::app::game_systems());
  }
  std::filesystem::path dir;
  vorlash::test_support::BoundServiceDoubles services;
};

TEST_F(StartupPhasesTest, AFreshStartBootsThroughTheMenuAndClosesTheFirstBracket) {
  engine::LogCapture log;
  boot();
  EXPECT_FALSE(engine::Log::output_enabled());
  EXPECT_TRUE(log.contains("Sessions today: 1. Total sessions: 1"));
  EXPECT_EQ(GI::totalSessions, 1);
  ASSERT_EQ(services.notifications.channels.size(), 1u);
  EXPECT_EQ(services.notifications.channels[0].id, "vlh_notf_channel");
  EXPECT_EQ(services.notifications.channels[0].name, "Vorlash");
  EXPECT_EQ(services.notifications.channels[0].description, "Vorlash notification channel");
  EXPECT_EQ(services.notifications.displayed_clears, 1);

  // Phase 3: the host and its services, and the first bracket.
  ASSERT_TRUE(GI::go);
  EXPECT_TRUE(GI::go->survives_scene_loads());
  EXPECT_EQ(GI::world_system, GI::go->get_component<vorlash::WorldSystem>());
  EXPECT_NE(GI::attribution_sdk, nullptr);
  EXPECT_NE(GI::attribution_events, nullptr);
  EXPECT_NE(GI::analytics_session_start, nullptr);
  EXPECT_NE(dynamic_cast<vorlash::RemoteConfigService*>(GI::remote_config), nullptr);
  EXPECT_TRUE(vorlash::AdManager::initialized);
  EXPECT_EQ(vorlash::I18N::get_localized_string("[zone]"), "ZONE ");
  EXPECT_EQ(GI::loading_count, 1);

  ASSERT_TRUE(tick_until([] { return GI::loading_screen.get() != nullptr; }, 60));
  EXPECT_TRUE(GI::is_loading);
  ASSERT_TRUE(tick_until([] { return !GI::is_loading && !GI::loading_screen; }, 900));
  EXPECT_EQ(GI::loading_count, 0);
  EXPECT_EQ(GI::Last_world_index, 20);
  EXPECT_EQ(count_named("audio_player"), 1u);
  EXPECT_EQ(count_named("vfx_player"), 1u);
  EXPECT_EQ(GI::ux_mode, vorlash::UX_Mode::GO_TO_TUTORIAL);
  // The new save's starting currencies, from the tuning in force.
  EXPECT_EQ(GI::gold, 500);
  EXPECT_EQ(GI::crystals, 150);
  EXPECT_EQ(GI::config.recharge_life_time, 1800);
  // The session counted on the user card, and the session start sent once the load was over (no
  // probe address: offline, without a request).
  EXPECT_EQ(vorlash::Analytics::user_property(vorlash::AnalyticUserProperty::cumulative_sessions), 1);
  ASSERT_TRUE(tick_until([&] { return !services.attribution.events("tp_session_start").empty(); }, 10));
  const nlohmann::json start = services.attribution.events("tp_session_start")[0];
  EXPECT_EQ(start["device_status"], "offline");
  EXPECT_EQ(start["resume_app"], false);
  EXPECT_GT(start["load_duration_mili"].get<double>(), 0);
  // The perk hints quote the tuning, so they are built once it has loaded.
  EXPECT_TRUE(log.contains("Perks: hints built for the tuning in force"));
}

TEST_F(StartupPhasesTest, TheHostAndTheLoadingScreenSurviveAMenuReload) {
  boot();
  ASSERT_TRUE(tick_until([] { return GI::loading_screen.get() != nullptr; }, 60));
  engine::SceneManager::load_scene_now(0);
  EXPECT_TRUE(GI::go);
  EXPECT_TRUE(GI::loading_screen);
  // The second menu start finds no bracket left to close, and leaves one it did not open alone.
  vorlash::LoadingBracket other = vorlash::LoadingBracket::open();
  ticks(30);
  EXPECT_TRUE(GI::is_loading);
  EXPECT_EQ(GI::loading_count, 1);
  other.close();
  ASSERT_TRUE(tick_until([] { return !GI::is_loading && !GI::loading_screen; }, 1200));
  EXPECT_EQ(GI::loading_count, 0);
}

}  // namespace
