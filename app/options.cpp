/*
 * Turns command-line arguments into an Options value, or into one line saying why they cannot be
 * used, and holds the help and version texts. Parsing has two stages: parse_options walks the
 * arguments and runs one handler per flag, then, with the whole line read, refuses combinations
 * that do not go together. check_options works on the filled result, because it needs the number
 * of zones and touches the file system. Where a function or handler returns a reason as a string,
 * an empty one means success. The small number parsers take a text only when all of it is used up.
 */
#include "app/options.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <optional>

#include <fmt/format.h>

#include "bot/perk_picker.hpp"
#include "engine/core/embedded.hpp"
#include "game/upgrade.hpp"
#include "services/ads/house_ad_network.hpp"
#include "services/remote_config/remote_config_settings.hpp"
#include "ui/menu/menu_screen.hpp"

namespace vorlash::app {
namespace {

// from_chars skips no white space, takes no leading plus and, for unsigned types, no minus, and it
// reports a number too large for T instead of wrapping it. Comparing ptr with end refuses trailing
// characters: "12x" stops at the x and fails, although `out` holds 12 by then. Callers must
// therefore ignore `out` after a false.
template <class T>
bool parse_number(const std::string& text, T& out) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

// The test for an empty text is needed because strtof then leaves `end` at the start, which is
// also the end, and the length comparison alone would pass. strtof also reads "inf" and "nan" and
// turns an overflow into infinity; isfinite refuses all of these. Like parse_number, it may write
// `out` and still return false.
bool parse_float(const std::string& text, float& out) {
  char* end = nullptr;
  out = std::strtof(text.c_str(), &end);
  return !text.empty() && end == text.c_str() + text.size() && std::isfinite(out);
}

// Empty when `path` can be written now: a file that exists and opens for writing, or one we may
// create. A file made only to find out is removed again, so a failed start leaves nothing behind.
std::string why_not_writable(const std::string& path) {
  struct stat st;
  // `st` is filled only when stat succeeds, so its mode may be read only after `existed` has been
  // tested.
  const bool existed = ::stat(path.c_str(), &st) == 0;
  if (existed && S_ISDIR(st.st_mode)) return "it is a directory";
  // Opening with O_APPEND and without O_TRUNC leaves the contents of an existing file as they
  // were, so this trial costs the user nothing even when a later check stops the start.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  // errno has to be read before any other call can change it.
  if (fd < 0) return fmt::format("cannot write it: {}", std::strerror(errno));
  ::close(fd);
  // Only a file that this function made is removed; without the test on `existed` a user's earlier
  // report or recording would be deleted.
  if (!existed) ::unlink(path.c_str());
  return {};
}

std::string why_not_readable(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return fmt::format("cannot read it: {}", std::strerror(errno));
  // A directory needs its own test, because opening one with O_RDONLY succeeds and would pass for
  // a readable file.
  if (S_ISDIR(st.st_mode)) return "it is a directory";
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return fmt::format("cannot read it: {}", std::strerror(errno));
  ::close(fd);
  return {};
}

// The zone that holds a built-in room: "tN" is a tutorial room, "W_N" room N of world W, ten rooms
// to a zone. The zone's own record has the last word when the run starts.
std::optional<int> zone_of_room(const std::string& key) {
  // The embedded record must exist, so a well-formed key for a room that is not built in gives no
  // zone. Keys with a slash are refused first, which keeps the lookup directly under
  // content/rooms/.
  if (key.empty() || key.find('/') != std::string::npos || !engine::embedded_file("content/rooms/" + key + ".json"))
    return std::nullopt;
  // The first letter is enough here, since the lookup above has already shown that the room
  // exists.
  if (key[0] == 't') return 0;
  int world = 0, room = 0;
  auto sep = key.find('_');
  if (sep == std::string::npos || !parse_number(key.substr(0, sep), world) ||
      !parse_number(key.substr(sep + 1), room) || world < 1 || room < 1)
    return std::nullopt;
  // Each world spans five zones, and integer division groups its rooms by ten, with zones counted
  // from 1. Room 10 of world 1 gives 0 + 9/10 + 1 = 1, room 11 gives 0 + 10/10 + 1 = 2, and "3_27"
  // gives 2*5 + 26/10 + 1 = 13. Zone 0 is left to the tutorial.
  return (world - 1) * 5 + (room - 1) / 10 + 1;
}

// "L,T,R,B": four numbers of pixels, none negative.
bool parse_insets(const std::string& text, SafeAreaInsets& out) {
  // The order of these pointers is the order of the numbers in the text; swapping two would swap
  // the edges without any error.
  float* fields[] = {&out.left, &out.top, &out.right, &out.bottom};
  size_t start = 0;
  for (size_t i = 0; i < 4; ++i) {
    // The first three fields end at a comma and the last one takes the rest. With fewer than three
    // commas find returns npos and the text is refused; with more, the extra comma lands in the
    // last field and parse_float refuses it.
    size_t end = i < 3 ? text.find(',', start) : text.size();
    if (end == std::string::npos) return false;
    float& field = *fields[i];
    // The number goes straight into the result, so a failure at the third field leaves the first
    // two already written. The --safe-area handler passes a local value for that reason.
    if (!parse_float(text.substr(start, end - start), field) || field < 0 || field > kMaxWindowSide) return false;
    // Steps over the comma. For "80,0,80,40" the fields start at 0, 3, 5 and 8.
    start = end + 1;
  }
  return true;
}

// "1280x720": two whole numbers joined by an x.
bool parse_size(const std::string& text, WindowSize& out) {
  // Splits at the first x of either case: "1280x720" splits at index 4. A second x would fall into
  // the height and make parse_number fail. The limits on the sides are left to the --window
  // handler, so a zero or negative side can still return true here.
  size_t x = text.find_first_of("xX");
  if (x == std::string::npos) return false;
  return parse_number(text.substr(0, x), out.width) && parse_number(text.substr(x + 1), out.height);
}

}  // namespace

// Makes the checks that parse_options cannot make from the arguments alone, and returns the
// message of the first that fails. Checking the outputs may briefly create files, so this does
// more than read its arguments.
std::string check_options(const Options& o, int zone_count) {
  // A zone that came from --room is checked here too, because its handler fills the same field.
  // Zones count from 0, so with 21 zones the last valid one is 20.
  if (o.zone && *o.zone >= zone_count)
    return fmt::format("--zone {} is not a zone; zones run from 0 (the tutorial) to {}", *o.zone, zone_count - 1);
  if (!o.input.empty())
    if (std::string why = why_not_readable(o.input); !why.empty()) return fmt::format("--input {}: {}", o.input, why);
  // Pairs each output path with its flag, so that the message can name what the user typed. The
  // pointers refer into `o` and are used only within this call.
  const std::pair<const char*, const std::string*> outputs[] = {
      {"--record", &o.record},         {"--trace", &o.trace},     {"--report", &o.report},
      {"--screenshot", &o.screenshot}, {"--balance", &o.balance}, {"--career", &o.career}};
  for (const auto& [flag, path] : outputs) {
    // An empty path means the flag was not given.
    if (path->empty()) continue;
    if (std::string why = why_not_writable(*path); !why.empty()) return fmt::format("{} {}: {}", flag, *path, why);
  }
  // An empty flag switches the remote source off; anything else must be an address we fetch.
  RemoteConfigSettings remote = remote_settings_from(o.remote_config);
  if (!remote.url.empty() && check_remote_address(remote.url) != DependencyStatus::Available) {
    // The address may come from the environment, so the message names the flag only when the flag
    // was given; otherwise the user would look for a mistake in the wrong place.
    const char* source = o.remote_config ? "--remote-config" : kRemoteConfigUrlEnv;
    return fmt::format("{} needs an http:// or https:// address, not '{}'", source, redacted_url(remote.url));
  }
  return {};
}

// The text is one literal joined from adjacent strings and is not formatted, so the braces in the
// JSON samples need no doubling. It also means that limits such as 100000 runs or 48 talents are
// typed by hand here while the handlers use named constants: when a constant, a flag or a default
// changes, this text has to be changed with it.
std::string usage() {
  return "Usage: vorlash [options]\n"
         "\n"
         "Runs the game in a window, or headless for tests and bots.\n"
         "\n"
         "  --headless             no window and no audio device; ticks run as fast as possible,\n"
         "                         but start-up waits in real time for the remote configuration\n"
         "  --frames N             stop after N ticks of play\n"
         "  --dt S                 seconds per tick (default 1/60)\n"
         "  --seed N               seed of the random source (default: from the system's entropy;\n"
         "                         the seed is logged and written as \"seed\" in the --report)\n"
         "  --data-dir DIR         where the save file and service files live (or VORLASH_DATA_DIR;\n"
         "                         default: $XDG_DATA_HOME/vorlash, else ~/.local/share/vorlash);\n"
         "                         it must be a directory we can write into. When the per-user\n"
         "                         default cannot be used the game runs without saving\n"
         "  --screenshot FILE      write a PNG of the last frame (also headless)\n"
         "  --screenshot-every N   with --screenshot, also a PNG every N ticks (1 to 1000000), named\n"
         "                         after FILE with the tick before its extension (fight.png:\n"
         "                         fight_000060.png, fight_000120.png, ...), to look through a fight\n"
         "  --report FILE          write a JSON summary of the run; its \"run\" says how the run\n"
         "                         stands or ended: state (menu, playing, won, lost, abandoned),\n"
         "                         rooms_cleared and cause\n"
         "  --scene sandbox        start the engine sandbox instead of the game\n"
         "  --zone N               start zone N at once (0 = tutorial, up to the last built-in zone)\n"
         "  --room KEY             start the zone that holds room KEY (1_1, t2, ...) with that room first\n"
         "  --perks LIST           perks the hero has from the run's start: NAME or NAME:stacks,\n"
         "                         comma-separated, names as the perks are called (GATLING, REAR_SHOT)\n"
         "  --remote-config URL    remote configuration address, http:// or https:// (or\n"
         "                         VORLASH_REMOTE_CONFIG_URL); an empty URL switches it off. Start-up\n"
         "                         waits at most 3 s for it, then uses the built-in texts\n"
         "  --print-key KEY        print the configuration text for KEY and exit\n"
         "  --dump-save FILE       print a save file as JSON and exit (1 with the reason when the\n"
         "                         game would not load it)\n"
         "  --input FILE           replay recorded input (\"FRAME down|up KEY\", \"FRAME pointer down|move|up X Y\",\n"
         "                         \"FRAME pad down|up BUTTON\", \"FRAME pad axis LEFTX|LEFTY V\", \"FRAME pad "
         "added|removed\")\n"
         "  --trace FILE           write one JSON line per tick while a hero exists\n"
         "  --record FILE          record what you play, in the --input format\n"
         "  --window WxH           window size in pixels (default: fits the display, then as last\n"
         "                         left); with --headless the size of the frame --screenshot draws\n"
         "  --buy ITEMS            once the menu's main screen takes input, press the real buttons that\n"
         "                         buy each item in turn (comma-separated): talent, goldpack1 to\n"
         "                         goldpack4, hcpack1 to hcpack6 (confirmed in the store's dialog),\n"
         "                         refill, refill-ad (the video watched to its end); what cannot be\n"
         "                         bought is logged (BUY: ...) and the rest goes on\n"
         "  --perk-policy P        who chooses on the level-up screen: wait (the player, default) or\n"
         "                         first (the first option of every offer, pressed by pointer; the\n"
         "                         merchant's perk when an advertisement is ready, else skipped);\n"
         "                         under --bot the bot chooses by --bot-perks instead\n"
         "  --offer-stats N        draw N level-up offers for the hero of --perks in the zone of\n"
         "                         --zone (default 1), print {\"offers\": N, \"counts\": {PERK: times}}\n"
         "                         and exit\n"
         "  --ads MODE             how the house ads fill (or VORLASH_ADS): fill (default; ready\n"
         "                         after VORLASH_AD_LOAD_SECONDS, 0.5 s), none (never ready), fail\n"
         "                         (ready, but every show fails) or slow (6 s to load, longer than a\n"
         "                         run's end waits for its advertisement)\n"
         "  --deliver-reminders    show the reminders of the --data-dir that are due, then exit (the\n"
         "                         desktop's user timer runs this at a reminder's time)\n"
         "  --fullscreen           start in fullscreen (F11 toggles)\n"
         "  --menu-screen NAME     open the menu on one of its screens: main_screen, campaign,\n"
         "                         talents, shop, settings or refill_lives\n"
         "  --clock-offset S       move the UTC clock by S seconds (may be negative): lives recharge,\n"
         "                         advertisement cool-downs and new days come without waiting\n"
         "  --safe-area L,T,R,B    keep L, T, R and B pixels clear at the screen's left, top, right and\n"
         "                         bottom edges, as a phone's notch and corners do\n"
         "  --verbose              keep log output on stderr\n"
         "  --bot                  the autoplay player plays whole runs of the --zone through keys and\n"
         "                         pointer events, then the program ends. It plays in the save of the\n"
         "                         --data-dir (give it a scratch folder); a room it cannot finish in\n"
         "                         3 minutes of game time abandons the run (nothing banked). Without\n"
         "                         --zone it plays the first start: on a new save it agrees to the\n"
         "                         terms and plays the tutorial and its results; each run after it\n"
         "                         plays the furthest zone unlocked\n"
         "  --runs N               runs to play one after another, each a new run of the zone; run i\n"
         "                         plays with seed + i (default 1, at most 100000)\n"
         "  --bot-fresh            each run from a new save state instead of the one carried over;\n"
         "                         without it the bot stops (status 1) at a run that finds no life\n"
         "  --soak-rooms N         play runs until N rooms are cleared (1 to 1000000), the zones in\n"
         "                         turn from --zone to the last and round from zone 1 again; every\n"
         "                         room record is read first; after every room the save is read back\n"
         "                         with the game's loader and the memory is noted (the --report's\n"
         "                         \"soak\"); an unreadable save ends the program with status 1.\n"
         "                         Give it --bot-fresh, or the save's lives end it\n"
         "  --bot-perks P          perk choice on the level-up screen, pressed by pointer: first\n"
         "                         (default), random, or score:NAME for the score table\n"
         "                         content/bot/NAME.json (perk names to numbers, highest taken); the\n"
         "                         merchant is always passed by\n"
         "  --bot-revive P         on the revive screen: never (default, quit), crystals (when the purse\n"
         "                         holds the price), always (the advertisement when offered, else\n"
         "                         crystals when they suffice)\n"
         "  --bot-powers P         never (default), when-hurt (below half health), on-boss (in the\n"
         "                         zone's last room); keys 1, 2, 3, at most one power a room\n"
         "  --bot-talents P        between runs: always (on the talents screen, UPGRADE pressed as\n"
         "                         long as the gold buys the next talent, each roulette skipped),\n"
         "                         save-for-N (saves until the gold pays for the next N talents, N\n"
         "                         from 1 to 48, then buys the N in one visit) or never (default)\n"
         "  --bot-skill S          how the bot fights: skilled (default: plans its dodges and where to\n"
         "                         stand) or novice (as a newcomer plays: reacts 0.25 s late, jumps or\n"
         "                         runs from what comes at it without weighing its moves, and walks\n"
         "                         only toward the nearest enemy and then the exit)\n"
         "  --balance FILE         one JSON line per run (zone, seed, result, rooms_cleared, game_time,\n"
         "                         damage_taken, deaths, revives, perks, talents: the talent levels\n"
         "                         it started with, gold, xp), then one per zone\n"
         "                         (zone, runs, clear_rate, median_game_time, median_damage_taken,\n"
         "                         most_picked, least_picked)\n"
         "  --campaign N           with --bot: play N runs in a row through the menus as a player\n"
         "                         does, from the save of the --data-dir: the terms and the tutorial\n"
         "                         of a first start, the campaign map's zone, the run, the results,\n"
         "                         the experience bar and its level-up panels. With no life left the\n"
         "                         UTC clock moves on to the next recharge (it also moves on by each\n"
         "                         run's game time). Run i plays with seed + i\n"
         "  --campaign-zone P      the zone each campaign run plays: furthest (default: the furthest\n"
         "                         zone reached) or retry-lost (the zone of a lost run again)\n"
         "  --career FILE          with --campaign: one JSON line per run (run, zone, result,\n"
         "                         rooms_cleared, game_time, and when it ended player_level as shown,\n"
         "                         gold, crystals; talents played with; lives_before, lives_after,\n"
         "                         waited_for_lives in seconds), then a summary (runs, game_time,\n"
         "                         furthest_zone, talents_bought, crystals_spent, waited_for_lives,\n"
         "                         zones and worlds with runs_played, runs_to_clear,\n"
         "                         game_time_to_clear and player_level at the clear, null if never;\n"
         "                         final: gold, crystals, lives, player_level and talents at the end)\n"
         "  --help                 show this text\n"
         "  --version              print the version and exit\n"
         "\n"
         "Settings of the services (environment): VORLASH_ANALYTICS_URL, where analytics and\n"
         "attribution events are posted in batches once the terms of service are accepted (none: they\n"
         "stay in analytics.jsonl and attribution.jsonl of the data directory); VORLASH_PROBE_URL, the\n"
         "connectivity probe (default: the upload address); VORLASH_AD_APP_KEY,\n"
         "VORLASH_AD_UNIT_REWARDED, VORLASH_AD_UNIT_INTERSTITIAL and VORLASH_AD_PLATFORM, the ad\n"
         "service's key, units and name; VORLASH_EVENT_LOG_KB, the size at which an event file is\n"
         "rotated (default 256); VORLASH_STORE_PREFIX, the application prefix of the store's product\n"
         "identifiers (default com.quenmoor.vorlash). settings.json in the data directory holds the\n"
         "player's switches \"analytics_upload\" and \"reminders\" (true or false); store.json the local\n"
         "store's \"currency_code\" and \"prices\" of hcpack1 to hcpack6 (written from the defaults at the\n"
         "first start); store_ledger.json its paid orders and purchases.json the game's record of them.\n"
         "\n"
         "Flags are checked before the game starts: a bad value, a missing or empty value (a value that\n"
         "begins with -- counts as missing), an unreadable or malformed input, an unwritable output or\n"
         "an unusable data directory exits with status 2 and one line saying why. A headless or bot\n"
         "run whose saves failed ends with status 1 and a last line saying so.\n";
}

// Ends with a newline, so it can be printed as it is.
std::string version_text() { return fmt::format("vorlash {}\n", VORLASH_VERSION); }

// Fills `out` with one pair of perk and stacks per item and returns an empty string, or the reason
// for the first bad item. "GATLING:2,REAR_SHOT" gives GATLING with 2 and REAR_SHOT with 1. A name
// given twice yields two pairs, so a reader of the list has to add them up, as print_offer_stats
// does. On failure `out` keeps the pairs read before the bad item.
std::string parse_perks(const std::string& list, std::vector<std::pair<int32_t, int32_t>>& out) {
  out.clear();
  size_t start = 0;
  // The comparison includes list.size(), so an empty list or a trailing comma still yields one
  // last, empty item, which goes through the name lookup instead of being dropped unnoticed. After
  // the final item `start` becomes size + 1 and the loop ends.
  while (start <= list.size()) {
    size_t end = list.find(',', start);
    if (end == std::string::npos) end = list.size();
    std::string item = list.substr(start, end - start);
    std::string name = item, count = "1";
    // Splits at the first colon. In "GATLING:2:3" the count becomes "2:3", which stops at its
    // second colon and is refused below.
    if (size_t colon = item.find(':'); colon != std::string::npos) {
      name = item.substr(0, colon);
      count = item.substr(colon + 1);
    }
    auto perk = vorlash::upgrade_from_name(name);
    if (!perk) return fmt::format("'{}' is not a perk", name);
    int32_t stacks = 0;
    auto [p, ec] = std::from_chars(count.data(), count.data() + count.size(), stacks);
    // Requires the whole count to be a number: "2x" leaves p before the end, and "GATLING:" gives
    // an empty count, for which from_chars reports an error.
    if (ec != std::errc() || p != count.data() + count.size() || stacks < 1 || stacks > 99)
      return fmt::format("'{}' needs a stack count from 1 to 99, not '{}'", name, count);
    out.emplace_back(*perk, stacks);
    start = end + 1;
  }
  return {};
}

// Reads `args` from index 0, so the program's own name must be left out or it would be reported as
// an unknown option. At the first problem it returns with r.error set and r.options only partly
// filled; a caller has to look at r.error before using the options.
ParseResult parse_options(const std::vector<std::string>& args) {
  ParseResult r;
  Options& o = r.options;
  using Handler = std::function<std::string(const std::string&)>;
  // Makes the handler for a flag whose text is stored unchecked. The lambda refers to the Options
  // member itself and not to the parameter, so it stays valid after string_into has returned.
  auto string_into = [](std::string& field) -> Handler {
    return [&field](const std::string& v) {
      field = v;
      return std::string();
    };
  };
  // Maps each flag that takes a value to its handler, which stores the value and returns an empty
  // string, or returns the error line. The handlers hold references to this call's `o`, so they
  // must not be kept beyond it. When a flag is repeated, its handler runs again and the later
  // value replaces the earlier one.
  const std::map<std::string, Handler> with_value = {
      {"--frames",
       [&](const std::string& v) {
         // Being unsigned, n makes parse_number refuse "-1" instead of turning it into a huge
         // count. The local keeps o.frames unset unless the parse succeeds.
         uint64_t n;
         if (!parse_number(v, n)) return fmt::format("--frames needs a whole number, not '{}'", v);
         o.frames = n;
         return std::string();
       }},
      {"--dt",
       [&](const std::string& v) {
         // Zero is refused and exactly 1 is allowed. parse_float has already turned away nan,
         // which would slip through both comparisons.
         if (!parse_float(v, o.dt) || o.dt <= 0 || o.dt > 1)
           return fmt::format("--dt needs seconds in (0, 1], not '{}'", v);
         return std::string();
       }},
      {"--seed",
       [&](const std::string& v) {
         if (!parse_number(v, o.seed)) return fmt::format("--seed needs a whole number, not '{}'", v);
         // Kept apart from the number, since any seed, 0 included, is a valid choice.
         // print_offer_stats uses it to decide between the given seed and 1.
         o.seed_given = true;
         return std::string();
       }},
      {"--zone",
       [&](const std::string& v) {
         int z;
         // Only the lower bound is known here; check_options compares the zone with the number of
         // zones.
         if (!parse_number(v, z) || z < 0) return fmt::format("--zone needs a zone number (0 or more), not '{}'", v);
         o.zone = z;
         return std::string();
       }},
      {"--room",
       [&](const std::string& v) {
         auto zone = zone_of_room(v);
         if (!zone) return fmt::format("--room needs a built-in room key such as 1_1 or t2, not '{}'", v);
         o.room = v;
         // Storing the zone as well lets the later checks for --zone cover --room without naming
         // it.
         o.zone = *zone;
         return std::string();
       }},
      {"--perks",
       [&](const std::string& v) {
         // parse_perks clears the list first, so a second --perks replaces the first rather than
         // adding to it. Its reasons do not name the flag, hence the prefix.
         std::string why = parse_perks(v, o.perks);
         return why.empty() ? why : "--perks: " + why;
       }},
      {"--remote-config",
       [&](const std::string& v) {
         // An empty value is stored like any other: the field then counts as given, which differs
         // from the flag being absent, and check_options relies on that difference.
         o.remote_config = v;
         return std::string();
       }},
      {"--window",
       [&](const std::string& v) {
         WindowSize size;
         if (!parse_size(v, size)) return fmt::format("--window needs a size like 1280x720, not '{}'", v);
         // parse_size checks only the form, so "0x720" gets this far and is refused by the lower
         // limit.
         if (size.width < kMinWindowSide || size.height < kMinWindowSide || size.width > kMaxWindowSide ||
             size.height > kMaxWindowSide)
           return fmt::format("--window needs each side from {} to {} pixels, not '{}'", kMinWindowSide, kMaxWindowSide,
                              v);
         o.window = size;
         return std::string();
       }},
      {"--bot-perks",
       [&](const std::string& v) {
         std::string why;
         // The reason comes back through `why`, because the returned optional can only say that
         // there is no policy.
         auto choice = parse_perk_policy(v, why);
         if (!choice) return fmt::format("--bot-perks {}", why);
         o.bot_perks = std::move(*choice);
         return std::string();
       }},
      {"--bot-revive",
       [&](const std::string& v) {
         auto policy = parse_revive_policy(v);
         if (!policy) return fmt::format("--bot-revive needs never, crystals or always, not '{}'", v);
         o.bot_revive = *policy;
         return std::string();
       }},
      {"--bot-powers",
       [&](const std::string& v) {
         auto policy = parse_power_policy(v);
         if (!policy) return fmt::format("--bot-powers needs never, when-hurt or on-boss, not '{}'", v);
         o.bot_powers = *policy;
         return std::string();
       }},
      {"--bot-talents",
       [&](const std::string& v) {
         // The message takes its upper limit from kMaxSavedTalents, so it follows the constant
         // when that changes.
         auto policy = parse_talent_policy(v);
         if (!policy)
           return fmt::format("--bot-talents needs always, never or save-for-N (N from 1 to {}), not '{}'",
                              kMaxSavedTalents, v);
         o.bot_talents = *policy;
         return std::string();
       }},
      {"--bot-skill",
       [&](const std::string& v) {
         auto skill = parse_bot_skill(v);
         if (!skill) return fmt::format("--bot-skill needs skilled or novice, not '{}'", v);
         o.bot_skill = *skill;
         return std::string();
       }},
      {"--runs",
       [&](const std::string& v) {
         int n;
         // The minimum of 1 matters beyond this line: the combination checks below take a zero or
         // unset field to mean that the flag was not given. --campaign and --soak-rooms keep the
         // same rule.
         if (!parse_number(v, n) || n < 1 || n > kMaxBotRuns)
           return fmt::format("--runs needs a whole number from 1 to {}, not '{}'", kMaxBotRuns, v);
         o.runs = n;
         return std::string();
       }},
      {"--campaign",
       [&](const std::string& v) {
         int n;
         if (!parse_number(v, n) || n < 1 || n > kMaxBotRuns)
           return fmt::format("--campaign needs a number of runs from 1 to {}, not '{}'", kMaxBotRuns, v);
         o.campaign = n;
         return std::string();
       }},
      {"--campaign-zone",
       [&](const std::string& v) {
         auto policy = parse_zone_policy(v);
         if (!policy) return fmt::format("--campaign-zone needs furthest or retry-lost, not '{}'", v);
         o.campaign_zone = *policy;
         return std::string();
       }},
      {"--career", string_into(o.career)},
      {"--soak-rooms",
       [&](const std::string& v) {
         int n;
         if (!parse_number(v, n) || n < 1 || n > kMaxSoakRooms)
           return fmt::format("--soak-rooms needs a whole number from 1 to {}, not '{}'", kMaxSoakRooms, v);
         o.soak_rooms = n;
         return std::string();
       }},
      {"--menu-screen",
       [&](const std::string& v) {
         if (!is_menu_screen_name(v))
           return fmt::format(
               "--menu-screen needs main_screen, campaign, talents, shop, settings or refill_lives, not '{}'", v);
         o.menu_screen = v;
         return std::string();
       }},
      {"--buy",
       [&](const std::string& v) {
         std::string why;
         auto items = parse_buy_items(v, why);
         if (!items) return fmt::format("--buy: {}", why);
         o.buy = std::move(*items);
         return std::string();
       }},
      {"--clock-offset",
       [&](const std::string& v) {
         // A hundred years either way is more than any test of recharges and days needs.
         constexpr int64_t kLimit = int64_t{100} * 366 * 86400;
         // The limit is 100 * 366 * 86400 = 3,162,240,000 seconds, more than a 32-bit int can
         // hold; starting the product with int64_t{100} makes it a 64-bit calculation.
         if (!parse_number(v, o.clock_offset) || o.clock_offset < -kLimit || o.clock_offset > kLimit)
           return fmt::format("--clock-offset needs whole seconds from {} to {}, not '{}'", -kLimit, kLimit, v);
         return std::string();
       }},
      {"--safe-area",
       [&](const std::string& v) {
         SafeAreaInsets insets;
         // Parsed into a local, so that a text with a bad third number does not leave half of its
         // insets in the options.
         if (!parse_insets(v, insets))
           return fmt::format("--safe-area needs four pixel counts L,T,R,B such as 80,0,80,40, not '{}'", v);
         o.safe_area = insets;
         return std::string();
       }},
      {"--balance", string_into(o.balance)},
      {"--data-dir", string_into(o.data_dir)},
      {"--screenshot", string_into(o.screenshot)},
      {"--screenshot-every",
       [&](const std::string& v) {
         // Zero is refused, so a value above 0 later tells that the flag was given.
         if (!parse_number(v, o.screenshot_every) || o.screenshot_every < 1 || o.screenshot_every > 1'000'000)
           return fmt::format("--screenshot-every needs a whole number of ticks from 1 to 1000000, not '{}'", v);
         return std::string();
       }},
      {"--report", string_into(o.report)},
      {"--scene",
       [&](const std::string& v) {
         if (v != "sandbox") return fmt::format("--scene knows only 'sandbox', not '{}'", v);
         o.scene = v;
         return std::string();
       }},
      {"--perk-policy",
       [&](const std::string& v) {
         // The name is only tried here and then stored as text, so whoever uses it has to turn it
         // into a policy again. --ads below works the same way.
         if (!perk_policy_from_name(v)) return fmt::format("--perk-policy knows 'wait' and 'first', not '{}'", v);
         o.perk_policy = v;
         return std::string();
       }},
      {"--offer-stats",
       [&](const std::string& v) {
         uint64_t n;
         // The upper limit bounds the drawing loop of print_offer_stats, which makes one draw per
         // count.
         if (!parse_number(v, n) || n == 0 || n > 100'000'000)
           return fmt::format("--offer-stats needs a count from 1 to 100000000, not '{}'", v);
         o.offer_stats = n;
         return std::string();
       }},
      {"--ads",
       [&](const std::string& v) {
         if (!parse_ad_fill(v)) return fmt::format("--ads needs fill, none, fail or slow, not '{}'", v);
         o.ads = v;
         return std::string();
       }},
      {"--print-key", string_into(o.print_key)},
      {"--dump-save", string_into(o.dump_save)},
      {"--input", string_into(o.input)},
      {"--trace", string_into(o.trace)},
      {"--record", string_into(o.record)},
  };
  // Flags without a value. Both spellings of help point at the same bool.
  const std::map<std::string, bool*> flags = {
      {"--headless", &o.headless}, {"--fullscreen", &o.fullscreen}, {"--verbose", &o.verbose},
      {"--bot", &o.bot},           {"--bot-fresh", &o.bot_fresh},   {"--deliver-reminders", &o.deliver_reminders},
      {"--help", &o.help},         {"--version", &o.version},       {"-h", &o.help}};

  std::string bot_flag;       // the last flag that only the autoplay player reads
  std::string campaign_flag;  // the last flag that only a campaign reads
  // Remembers that the flag was typed, whatever its value, so that even an explicit "wait"
  // conflicts with --bot.
  bool perk_policy_given = false;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i], value;
    bool inline_value = false;
    // Splits --flag=value at the first '=', so further ones stay in the value. Arguments without
    // two leading dashes are not split; "-h=1" stays whole and ends as an unknown option.
    if (auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = arg.substr(eq + 1);
      arg = arg.substr(0, eq);
      inline_value = true;
    }
    // Noted as the flags go by and judged only after the loop, so --bot may stand before or after
    // them. The prefix "--bot-" does not match --bot itself, while "--campaign" also takes in
    // --campaign-zone.
    if (arg.rfind("--bot-", 0) == 0 || arg == "--runs" || arg == "--balance" || arg == "--soak-rooms" ||
        arg.rfind("--campaign", 0) == 0 || arg == "--career")
      bot_flag = arg;
    if (arg == "--campaign-zone" || arg == "--career") campaign_flag = arg;
    if (arg == "--perk-policy") perk_policy_given = true;
    // A switch written with a value, such as --headless=1, is not accepted here; it falls through
    // to the table of valued flags, is not found there and is reported as unknown.
    if (auto f = flags.find(arg); f != flags.end() && !inline_value) {
      *f->second = true;
      continue;
    }
    auto h = with_value.find(arg);
    if (h == with_value.end()) {
      // Quotes args[i] and not `arg`, which may have lost its "=value" part by now.
      r.error = fmt::format("unknown option '{}' (see --help)", args[i]);
      return r;
    }
    if (!inline_value) {
      // A value that looks like the next flag is that flag: the value was left out. Were it taken,
      // `--record --seed 5` would write a file called --seed. A path that does begin so is given as
      // ./--name or --record=--name.
      if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
        r.error = i + 1 >= args.size()
                      ? fmt::format("{} needs a value (see --help)", arg)
                      : fmt::format("{} needs a value, not the flag {} (see --help)", arg, args[i + 1]);
        return r;
      }
      // Moves i past the value, or the loop would read it next as a flag. Only two dashes mark a
      // flag, so "--clock-offset -3600" passes its negative number.
      value = args[++i];
    }
    // Only the remote address takes an empty value (it switches the remote source off); anywhere
    // else an empty value would quietly mean the flag was not given.
    if (value.empty() && arg != "--remote-config") {
      r.error = fmt::format("{} needs a value, not an empty one (see --help)", arg);
      return r;
    }
    // Together with the next check this catches the pair in either order: here --room came first
    // and has filled o.room.
    if (arg == "--zone" && !o.room.empty()) {
      r.error = "--zone cannot be combined with --room (the room picks its zone)";
      return r;
    }
    // This has to run before the handler, because the --room handler sets o.zone itself; tested
    // afterwards, every --room would be refused.
    if (arg == "--room" && o.zone) {
      r.error = "--room cannot be combined with --zone (the room picks its zone)";
      return r;
    }
    // By now the value is present and, except for --remote-config, not empty, so the handlers need
    // no test of their own for that.
    if (std::string err = h->second(value); !err.empty()) {
      r.error = err;
      return r;
    }
  }
  // From here on the whole line has been read, so the order of the flags no longer matters. The
  // checks go one by one and the first that fails gives the message.
  if (!bot_flag.empty() && !o.bot) {
    r.error = fmt::format("{} is a setting of the autoplay player and needs --bot", bot_flag);
    return r;
  }
  // --career is noted under both names: without --bot it is refused by the check above, and with
  // --bot but no --campaign by this one.
  if (!campaign_flag.empty() && o.campaign == 0) {
    r.error = fmt::format("{} is a setting of a campaign and needs --campaign N", campaign_flag);
    return r;
  }
  // --room needs no term of its own, since it sets o.zone. The test is whether a zone was given,
  // not its number, so zone 0 counts as well.
  if (o.campaign > 0 && (o.zone || o.runs || o.soak_rooms > 0 || o.bot_fresh)) {
    r.error =
        "--campaign plays its runs through the menus from the save it finds, and cannot be combined with --zone, "
        "--room, --runs, --soak-rooms or --bot-fresh";
    return r;
  }
  // --room KEY satisfies this too, because it fills o.zone with the zone of that room.
  if (o.bot && o.soak_rooms > 0 && !o.zone) {
    r.error = "--soak-rooms needs --zone N (or --room KEY): the zone the soak starts in";
    return r;
  }
  // Both flags decide when the bot stops, one by runs and one by cleared rooms, so only one can
  // apply.
  if (o.soak_rooms > 0 && o.runs) {
    r.error = "--soak-rooms cannot be combined with --runs: it plays runs until its rooms are cleared";
    return r;
  }
  if (o.bot && perk_policy_given) {
    r.error = "--perk-policy cannot be combined with --bot: the bot chooses perks by --bot-perks";
    return r;
  }
  // Checked after the loop, so --screenshot may follow --screenshot-every on the line.
  if (o.screenshot_every > 0 && o.screenshot.empty()) {
    r.error = "--screenshot-every needs --screenshot FILE: the pictures are named after it";
    return r;
  }
  if (!o.menu_screen.empty() && (o.zone || o.scene == "sandbox" || o.campaign > 0)) {
    r.error = "--menu-screen opens the menu and cannot be combined with --zone, --room, --bot or --scene";
    return r;
  }
  // o.bot covers a campaign as well, since --campaign without --bot has already been refused
  // above.
  if (!o.buy.empty() && (o.zone || o.bot || o.scene == "sandbox")) {
    r.error = "--buy presses the menu's buttons and cannot be combined with --zone, --room, --bot or --scene";
    return r;
  }
  if (o.bot && o.scene == "sandbox") {
    r.error = "--bot plays the game and cannot be combined with --scene sandbox";
    return r;
  }
  // Reached only when every handler and every combination check has passed, with no error text set
  // along the way.
  return r;
}

}  // namespace vorlash::app
