// The three start-up phases the program calls once each.
#include "engine/core/log.hpp"
#include "engine/scene/world.hpp"
#include "game/config/player_config.hpp"
#include "game/gi.hpp"
#include "game/pending_death.hpp"
#include "game/played_time.hpp"
#include "game/power_tutorials.hpp"
#include "game/save/persistent_run_data.hpp"
#include "game/save/save_system.hpp"
#include "game/startup_systems.hpp"
#include "game/world_services.hpp"
#include "services/ad_manager.hpp"
#include "services/ads/ad_sdk_bootstrap.hpp"
#include "services/analytics.hpp"
#include "services/attribution_events.hpp"
#include "services/notifications.hpp"
#include "services/session_start_data.hpp"

namespace vorlash {

// The order matters: config and run data are made fresh before the save is loaded, because doing
// it afterwards would wipe anything the load had put in them. The notes are settled once the save
// is in memory.
void GI::game_init_before_splash_screen() {
  // The screen never sleeping is the window's default on the desktop (SDL keeps the screen saver off).
  config = Player_Config();
  persistentRunData = PersistentRunData();
  load_or_create_save();
  settle_pending_death_note();
  settle_power_tutorials_note();
  // Sent after the load and both notes, so the services get the balances the session really starts
  // with.
  Analytics::SetUserCardProperty(AnalyticUserProperty::current_sc_wallet, static_cast<int64_t>(gold));
  Analytics::SetUserCardProperty(AnalyticUserProperty::current_hc_wallet, static_cast<int64_t>(crystals));
  Analytics::SetUserCardProperty(AnalyticUserProperty::current_lives, static_cast<int64_t>(lives));
  increase_sessions_count();
  VorlashNotifications::create_notification_channels();
  VorlashNotifications::cancel_all_displayed_notications();
}

// Does nothing, but stays as the second of the three calls.
void GI::game_init_before_scene_load() {}

// Builds the host object first, since the services are added to it as components. The systems
// handed in supply the world system, the configuration source and the localisation, so this code
// need not know how they are made.
void GI::game_init_after_scene_load(const Startup_Systems& systems) {
  engine::Log::set_output_enabled(false);

  engine::Object* host = engine::create_object("GI");
  go = host;
  world_system = systems.add_world_system(*host);  // marks the host to survive scene loads
  attribution_sdk = host->add_component<AttributionSdk>();
  attribution_events = host->add_component<AttributionEvents>();
  analytics_session_start = host->add_component<SessionStartData>();
  host->add_component<AdSdkBootstrap>();
  host->add_component<Played_Time_Counter>();
  remote_config = systems.add_configuration_source(*host);

  // These requests go through world_system, so it must be set by now. The audio and effects
  // players are spawned, while the loading screen and the shop are only fetched ahead.
  world_system->start_spawn_addressable_routine("audio_player", {0, 0, 0});
  world_system->prefetch_addr_routine("loading_screen", engine::AssetKind::Template);
  world_system->start_spawn_addressable_routine("vfx_player", {0, 0, 0});
  world_system->prefetch_addr_routine("Shop", engine::AssetKind::Template);
  AdManager::Initialize();
  Analytics::CatchAdImpressions();
  systems.build_localisation();
  // Kept in GI and not in a local, so the bracket outlives this function; reset_static_state
  // abandons one that is still there.
  scene_change_bracket = LoadingBracket::open();
}

}  // namespace vorlash
