#pragma once
// The command line of `vorlash`. Settings come from flags and VORLASH_* environment variables.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "bot/bot_policies.hpp"
#include "bot/purchase_script.hpp"

namespace vorlash::app {

// Smaller than this nothing of the screen is readable; larger no display or texture takes it.
constexpr int kMinWindowSide = 64;
constexpr int kMaxWindowSide = 16384;
constexpr int kMaxBotRuns = 100000;
constexpr int kMaxSoakRooms = 1000000;

struct WindowSize {
  int width = 0, height = 0;
};

// Pixels kept clear at each edge of the screen, as a phone's notch and rounded corners do.
struct SafeAreaInsets {
  float left = 0, top = 0, right = 0, bottom = 0;
};

struct Options {
  bool headless = false;
  std::optional<uint64_t> frames;  // stop after this many ticks
  float dt = 1.f / 60.f;           // seconds per tick
  uint64_t seed = 0;
  bool seed_given = false;
  std::string data_dir;           // empty: the platform's per-user folder
  std::string screenshot;         // PNG of the last frame
  uint64_t screenshot_every = 0;  // > 0: also a numbered PNG every this many ticks
  std::string report;             // JSON summary
  std::string scene;              // "sandbox" for the engine sandbox
  std::optional<int> zone;        // start this zone directly (0 = tutorial)
  std::string room;               // start the zone holding this room, with this room first
  // Perk stacks granted at run start, by Upgrade value (from --perks).
  std::vector<std::pair<int32_t, int32_t>> perks;
  std::optional<std::string> remote_config;
  std::string print_key;
  std::string dump_save;
  std::string input;                    // recorded input to replay
  std::string trace;                    // per-tick JSON lines of the hero
  std::string record;                   // write what the player does, in the --input format
  std::optional<WindowSize> window;     // --window: the window, or headless the off-screen frame
  std::string perk_policy = "wait";     // "first": every offer takes its first option by pointer
  std::optional<uint64_t> offer_stats;  // draw this many offers, print their counts and exit
  std::optional<std::string> ads;       // --ads: how the house ads fill
  bool deliver_reminders = false;       // show the due reminders and exit
  bool fullscreen = false;
  bool verbose = false;
  int64_t clock_offset = 0;                 // seconds added to the UTC clock
  std::string menu_screen;                  // the menu opens on this screen (its reported name)
  std::vector<BuyItem> buy;                 // --buy: pressed in the menu in turn
  std::optional<SafeAreaInsets> safe_area;  // pixels the screen's edges keep clear
  // The autoplay player.
  bool bot = false;
  PerkChoice bot_perks;
  RevivePolicy bot_revive = RevivePolicy::Never;
  PowerPolicy bot_powers = PowerPolicy::Never;
  BotSkill bot_skill = BotSkill::Skilled;
  TalentPolicy bot_talents;
  std::optional<int> runs;  // runs to play (default 1)
  bool bot_fresh = false;
  int soak_rooms = 0;   // > 0: runs until this many rooms are cleared, the zones in turn
  std::string balance;  // one JSON line per run, then one per zone
  int campaign = 0;     // > 0: this many runs through the menus, as a player plays a career
  ZonePolicy campaign_zone = ZonePolicy::Furthest;
  std::string career;  // a campaign's JSON lines: one per run, then the summary
  bool help = false;
  bool version = false;
};

struct ParseResult {
  Options options;
  std::string error;  // non-empty: print it and exit with status 2
};

ParseResult parse_options(const std::vector<std::string>& args);
// "NAME" or "NAME:stacks", comma-separated, names as in Upgrade. Empty on success, else why not.
std::string parse_perks(const std::string& list, std::vector<std::pair<int32_t, int32_t>>& out);
// What parsing cannot see: files that must be readable or writable, the zone range, the remote
// address (flag or environment). Empty when the run can start; else one line naming the flag.
// `zone_count` is the number of zones in the built-in zone list.
std::string check_options(const Options& options, int zone_count);
std::string usage();
// "vorlash VERSION" and a newline, the first line as tools that read --version expect it.
std::string version_text();

}  // namespace vorlash::app
