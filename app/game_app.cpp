/*
 * Registers the game's templates and scenes, brings the game up around its menu scene, and answers
 * the key and report requests. Registration comes before the start, which loads the menu by its
 * scene number. The start then builds the world system, the configuration source and the language
 * tables in its last phase, and what follows relies on them. Most state is static and shared
 * through GI: the start fills it and the report functions read it. Printing a key sets up only the
 * small part of it that a remote request needs.
 */
#include "app/game_app.hpp"

#include <algorithm>
#include <cstdio>

#include "app/desktop_services.hpp"
#include "app/offer_stats.hpp"
#include "combat/weapon.hpp"
#include "enemies/enemy.hpp"
#include "enemies/enemy_report.hpp"
#include "enemies/enemy_templates.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/platform/engine.hpp"
#include "engine/routine/scheduler.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/text.hpp"
#include "fx/damage_text.hpp"
#include "fx/visual_effects.hpp"
#include "fx/visual_effects_player.hpp"
#include "game/gi.hpp"
#include "game/purchasing_manager.hpp"
#include "game/records/record_json.hpp"
#include "game/run_outcome.hpp"
#include "game/save/persistent_run_data.hpp"
#include "game/save/save_system.hpp"
#include "game/startup_templates.hpp"
#include "player/player.hpp"
#include "player/player_template.hpp"
#include "player/trace_writer.hpp"
#include "ui/hud/perk_icons.hpp"
#include "ui/hud/power_icons.hpp"
#include "ui/hud/run_screens.hpp"
#include "ui/hud/run_ui.hpp"
#include "ui/i18n/i18n.hpp"
#include "ui/menu/main_menu.hpp"
#include "ui/menu/menu_report.hpp"
#include "ui/menu/menu_sprites.hpp"
#include "ui/menu/settings_screen.hpp"
#include "ui/menu/shop_screen.hpp"
#include "ui/menu/tutorial.hpp"
#include "world/builtin/builtin_content.hpp"
#include "world/remote_config.hpp"
#include "world/templates/room_templates.hpp"
#include "world/world_report.hpp"
#include "world/world_system.hpp"
#include "world/zone_start.hpp"

namespace vorlash::app {

void register_game() {
  register_startup_templates();
  register_damage_text_template();
  register_world_templates();
  register_enemy_templates();
  register_player_template();
  register_player_with_run_ui();
  register_perk_icons();
  register_power_icons();
  register_menu_sprites();
  register_shop_template();
  GI::application_version = VORLASH_VERSION;
  register_condition_icons();
  // start_game loads this scene by number, so it must be registered by then.
  engine::SceneManager::register_scene(kMenuScene, "menu", build_menu_scene);
  register_run_scene([] { build_room_tutorial(); });
}

namespace {

// As the menu's play button would: once the menu has started, since its start picks the zone to
// play from the save and would undo an earlier choice.
engine::Routine start_zone_after_menu(int zone) {
  co_await engine::next_frame();
  // Checked after the one-frame wait rather than at start-up. Without a life the routine ends and
  // no zone is started.
  if (!has_life_for_new_run()) {
    engine::Log::errorf("No life left: zone {} does not start (a run needs at least one life)", zone);
    co_return;
  }
  resume_or_start_zone(zone);
}

}  // namespace

// Hands over functions rather than finished components, because the host object is known only when
// they are called. The captureless lambdas depend on nothing that could go away before then.
Startup_Systems game_systems() {
  Startup_Systems systems;
  systems.add_world_system = [](engine::Object& host) -> WorldServices* { return host.add_component<WorldSystem>(); };
  systems.add_configuration_source = [](engine::Object& host) -> ContentSource* {
    return host.add_component<RemoteConfigService>();
  };
  systems.build_localisation = [] { I18N::init_i18n_data(); };
  return systems;
}

int builtin_zone_count() {
  // Needs no running engine: main uses the count to check the options before it starts one.
  // Without a built-in list the count is 0. The list is parsed again on each call.
  std::optional<std::string> text = builtin_text("worlds", GI::config);
  return text ? static_cast<int>(parse_worlds(*text).w.size()) : 0;
}

namespace {

// A line across the top of every screen for the whole process: the player must know that
// nothing they do is kept.
void show_no_saving_notice(const std::string& reason) {
  engine::Log::errorf("Save: the game runs without saving: {}", reason);
  engine::Object* root = engine::create_object("no_saving_notice");
  // Keeps the notice when the menu scene gives way to a run.
  engine::dont_destroy_on_load(root);
  root->add_component<engine::ui::Canvas>()->sort_order = 1100;  // above the loading screen
  std::string text = I18N::get_localized_string("[no_saving]") + reason;
  // The same text twice: the black copy, moved by 3 units on both axes, is the shadow of the
  // coloured one.
  engine::ui::create_label(&root->transform(), "notice_shadow", {3, -497}, 34, engine::Color::rgb(0, 0, 0), text, 1800);
  engine::ui::create_label(&root->transform(), "notice", {0, -500}, 34, engine::Color::rgb(255, 120, 90), text, 1800);
}

}  // namespace

void start_game(std::optional<int> zone, const std::string& room, DesktopServices* services) {
  // Static, so it can be set before a world system exists to use it.
  WorldSystem::first_room = room;
  GI::game_init_before_splash_screen();
  // Null is allowed, as the default argument shows; the missed reminders are then left alone.
  if (services) services->deliver_missed_reminders();
  GI::game_init_before_scene_load();
  engine::SceneManager::load_scene_now(kMenuScene);
  // The functions from game_systems supply the world system and the language tables, so the steps
  // below that use GI::world_system or a localised text must stay after this call.
  GI::game_init_after_scene_load(game_systems());
  // The save is in: paid orders the last session left pending are granted before the store
  // delivers anything new.
  PurchasingManager::start(services ? services->store_prefix() : ServiceSettings{}.store_prefix);
  // The notice looks up a localised text, which is why it waits for the last start-up phase
  // although the reason was known earlier.
  if (!no_saving_reason.empty()) show_no_saving_notice(no_saving_reason);
  // Tests whether a zone was given, not its number, so zone 0 is started like the others.
  if (zone) {
    // The zone replaces the saved run; the menu must not resume that one as well.
    GI::persistentRunData.current_health = 0;
    // The routine runs on the world system, so that component has to exist by now.
    engine::start_routine(GI::world_system, start_zone_after_menu(*zone));
  }
  // After --zone has replaced the saved run, so a death noted in that run is dropped.
  create_run_screens();
}

namespace {

// Holds the request's routine; the answer slot outlives it.
class KeyRequest : public engine::Component {};

// The key and the slot are taken by value, so the routine holds its own copies across the wait.
// `done` is only a pointer to the caller's flag. It is set when the wait is over, whether or not
// the slot received a text.
engine::Routine ask(RemoteConfig* source, std::string key, std::shared_ptr<Json_Container_For_Corotines> slot,
                    bool* done) {
  co_await source->get_data(std::move(key), slot);
  *done = true;
}

}  // namespace

int print_key(const std::string& key, const std::optional<std::string>& remote_flag) {
  // Stored before the choice below, which looks at the resulting address and not at the flag, so
  // an address from the environment counts too.
  RemoteConfigService::settings = remote_settings_from(remote_flag);
  auto slot = std::make_shared<Json_Container_For_Corotines>();
  // Without a remote address the built-in text answers directly and no engine is started.
  if (RemoteConfigService::settings.url.empty()) {
    answer_from_builtin(key, *slot);
  } else {
    engine::EngineConfig config;
    // The fetch is a routine and needs an engine to tick it, but no window.
    config.headless = true;
    engine::Engine eng(config);
    if (!eng.start()) return 1;
    engine::Object* host = engine::create_object("GI");
    // Sets by hand the two GI pointers that matter here, in place of the game's start-up phases.
    GI::go = host;
    auto* service = host->add_component<RemoteConfigService>();
    GI::remote_config = service;
    auto* holder = host->add_component<KeyRequest>();
    bool done = false;
    engine::start_routine(holder, ask(service, key, slot, &done));
    // The service gives up on its own after its time-out; the frame cap is only a backstop.
    eng.run([&] { return done || engine::Time::frame_count() > 100000; });
    // Reached without an answer only through the frame cap; the built-in text then stands in for
    // the remote one.
    if (!done) answer_from_builtin(key, *slot);
    // Cleared while the engine still lives: it is destroyed at the end of this block, and the
    // static pointers would otherwise outlast the objects they name.
    GI::go = {};
    GI::remote_config = nullptr;
  }
  // A missing result and an empty one are treated alike.
  if (slot->result && !slot->result->empty()) {
    const std::string& text = *slot->result;
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    return 0;
  }
  // With no text to print, the list of known keys decides: a known key gives status 0 and no
  // output, an unknown one a message and status 1.
  const auto& known = builtin_keys();
  if (std::find(known.begin(), known.end(), key) != known.end()) return 0;
  std::fprintf(stderr, "vorlash: --print-key: there is no configuration key '%s'\n", key.c_str());
  return 1;
}

namespace {

// "remote" once fetched values answer; otherwise why the built-in texts answer.
const char* remote_config_state() {
  // The service stays on the host after it handed over to the built-in source; it knows why.
  const auto* service = dynamic_cast<const RemoteConfigService*>(GI::remote_config);
  // The cast gives null once another source has taken over, so the service is looked for on the
  // host object instead.
  if (!service && GI::go) service = GI::go->get_component<RemoteConfigService>();
  // No service anywhere: a source that is still set is reported as built-in, no source as "none".
  if (!service) return GI::remote_config ? "built-in (fetch failed)" : "none";
  switch (service->state()) {
    case RemoteConfigService::State::Ready: return "remote";
    case RemoteConfigService::State::Dead: return "built-in (no usable address)";
    case RemoteConfigService::State::Replaced: return "built-in (fetch failed)";
    case RemoteConfigService::State::TimedOut: return "built-in (timed out)";
    // For the states not named above, the service's own gave_up tells a finished time-out from a
    // fetch still under way.
    default: return service->gave_up() ? "built-in (timed out)" : "fetching";
  }
}

}  // namespace

bool title_interactive() {
  return engine::SceneManager::active_scene() == kMenuScene && MainMenu::Sgt && GI::loading_count == 0 &&
         !GI::scene_change_bracket.is_open();
}

nlohmann::ordered_json game_report() {
  // An ordered_json keeps the keys in the order they are added, so the order of these lines is the
  // order in the report.
  nlohmann::ordered_json gi;
  gi["loading_count"] = GI::loading_count;
  gi["max_loading_count"] = GI::max_loading_count;
  gi["is_loading"] = GI::is_loading;
  gi["loading_screen"] = static_cast<bool>(GI::loading_screen);
  gi["first_load_of_this_instance"] = GI::first_load_of_this_instance;
  gi["todaySessions"] = GI::todaySessions;
  gi["totalSessions"] = GI::totalSessions;
  gi["current_screen"] = GI::current_screen;
  gi["previous_screen"] = GI::previous_screen;
  gi["lives"] = GI::lives;
  gi["gold"] = GI::gold;
  gi["crystals"] = GI::crystals;
  gi["player_level"] = GI::player_level;
  gi["player_xp"] = GI::player_xp;
  gi["world_to_play"] = GI::world_to_play;
  gi["last_unlocked_world"] = GI::last_unlocked_world;
  gi["Last_world_index"] = GI::Last_world_index;
  gi["ux_mode"] = static_cast<int>(GI::ux_mode);
  // Reads 0 while there is no world system.
  gi["loading_addressables"] = GI::world_system ? GI::world_system->loading_addressables : 0;
  gi["remote_config"] = remote_config_state();
  gi["saving"] = saving_enabled() ? std::string("on") : "off: " + no_saving_reason;
  const SaveTally& saves = save_tally();
  // The last error is null unless a save has failed, so a reader need not interpret an empty text.
  gi["saves"] = {{"written", saves.written},
                 {"failed", saves.failed},
                 {"last_error", saves.failed > 0 ? nlohmann::ordered_json(saves.last_error) : nullptr}};
  return gi;
}

nlohmann::ordered_json run_report() {
  nlohmann::ordered_json run;
  run["state"] = RunOutcome::state_name(RunOutcome::state);
  run["rooms_cleared"] = RunOutcome::rooms_cleared;
  // An empty cause is reported as null, which a default-built json value is.
  run["cause"] = RunOutcome::cause.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(RunOutcome::cause);
  return run;
}

// Takes the engine's part by value and adds to it, so a caller done with its copy can move it in.
// A key already present under one of these names would be replaced.
nlohmann::ordered_json full_report(nlohmann::ordered_json engine_part) {
  engine_part["run"] = run_report();
  engine_part["gi"] = game_report();
  engine_part["world"] = world_report();
  engine_part["player"] = player_report();
  engine_part["enemies"] = enemies_report();
  engine_part["combat"] = combat_report();
  engine_part["perks"] = perks_report();
  engine_part["menu"] = menu_report();
  engine_part["tutorial"] = tutorial_report();
  return engine_part;
}

}  // namespace vorlash::app
