#pragma once
// The game as a program: its scenes, the start-up around loading the menu scene, the --print-key
// command and the game's part of the --report summary.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "game/startup_systems.hpp"

namespace vorlash::app {

constexpr int kMenuScene = 0;

// Registers every template and the two scenes (0 menu, 1 run). Call once after the engine starts.
void register_game();
// What start-up phase 3 puts on the host from the tiers above the game instance: the world
// system, the remote configuration service and the localisation tables.
Startup_Systems game_systems();
// Start-up phase 1, phase 2, load scene 0, phase 3 (the engine then ticks the game). With `zone`,
// that zone starts at once as the menu's play button would; without it the menu resumes a run in
// progress on its own.
// With `room` (a room of that zone), the run starts with that room. With `services`, reminders
// missed while the game was not running are shown after phase 1.
class DesktopServices;
void start_game(std::optional<int> zone = std::nullopt, const std::string& room = {},
                DesktopServices* services = nullptr);
// Prints the text of the configuration source in force for `key` on stdout: the remote one when
// `remote_flag` (or VORLASH_REMOTE_CONFIG_URL) names it and it answers, the built-in one otherwise.
// 0 when the key is known (a known key may have no text: placement keys only log), 1 when not.
int print_key(const std::string& key, const std::optional<std::string>& remote_flag);
// Zones in the built-in zone list (the tutorial included).
int builtin_zone_count();
// Set before start_game when the data directory cannot be used: why the game does not save. The
// start then shows it on screen for the whole run.
inline std::string no_saving_reason;
// The title menu is up and takes input: its scene active, nothing loading, the start-up bracket
// closed.
bool title_interactive();
// The game instance's part of the report.
nlohmann::ordered_json game_report();
// How the run stands or ended: state (menu, playing, won, lost, abandoned), rooms_cleared in
// the run, and the cause of its end (null while none ended).
nlohmann::ordered_json run_report();
// The whole report of a game run: the engine's part plus "run", "gi", "world" and "player".
nlohmann::ordered_json full_report(nlohmann::ordered_json engine_part);

}  // namespace vorlash::app
