// vorlash: the game in a window, or headless for tests and bots.
#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/bindings.hpp"
#include "app/deliver_reminders.hpp"
#include "app/desktop_services.hpp"
#include "app/game_app.hpp"
#include "app/offer_stats.hpp"
#include "app/options.hpp"
#include "app/report.hpp"
#include "app/sandbox.hpp"
#include "app/screenshot_strip.hpp"
#include "app/soak_watch.hpp"
#include "bot/auto_player.hpp"
#include "bot/perk_picker.hpp"
#include "bot/purchase_script.hpp"
#include "engine/core/date_time.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input_script.hpp"
#include "engine/platform/engine.hpp"
#include "engine/platform/paths.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/ui/safe_area.hpp"
#include "game/desktop_settings.hpp"
#include "game/save/save_dump.hpp"
#include "game/save/save_system.hpp"
#include "player/hero_icon.hpp"
#include "player/player.hpp"
#include "player/trace_writer.hpp"
#include "ui/menu/main_menu.hpp"
#include "ui/menu/menu_screen.hpp"
#include "world/remote_config.hpp"

namespace {

// Kept apart from 0 and 1, the scene numbers of the menu and the run.
constexpr int kSandboxScene = 100;

// Set during static initialisation, so the title time also covers reading the options. The steady
// clock is not affected when the system time is changed.
const auto process_start = std::chrono::steady_clock::now();

// From the system's entropy, kept below 2^53 so that a report read as doubles still names it.
uint64_t entropy_seed() {
  std::random_device device;
  // Each draw gives 32 bits: one fills the upper half, the other the lower. The mask then keeps
  // the low 53 bits, so the largest seed is 9007199254740991.
  uint64_t bits = (static_cast<uint64_t>(device()) << 32) ^ device();
  return bits & ((uint64_t{1} << 53) - 1);
}

// Plays one whole session, from the data directory to the exit status. The order of the locals
// matters: they are destroyed in reverse, so the engine goes before the services and the services
// before the process bindings. A start refused for its data directory or service settings returns
// 2, an unbound interface its own status, and an engine that does not start 1. After the loop,
// failures are collected into one status.
int run(const vorlash::app::Options& options, std::optional<engine::InputScript> input) {
  using namespace engine;
  // --- Initialisation ---
  Log::set_forced_output(options.verbose);
  // Made before the services, whose own bindings come later; the check further down needs both
  // sets.
  vorlash::app::ProcessBindings bindings;
  // A folder the player named must work; only the per-user default may fall back to not saving.
  DataDirectory data = resolve_data_directory(options.data_dir);
  if (!data.error.empty() && data.source != DataDirectory::Source::Default) {
    const char* source = data.source == DataDirectory::Source::Flag ? "--data-dir" : kDataDirEnv;
    std::fprintf(stderr, "vorlash: %s %s: %s\n", source, data.asked.c_str(), data.error.c_str());
    return 2;
  }
  // The save directory, the desktop settings, the services and the window placement all come after
  // this, so the path has to be settled first.
  set_persistent_data_path(data.path);
  if (!data.moved_from.empty()) Log::infof("SAVE: moved the data folder {} to {}", data.moved_from, data.path);
  vorlash::set_save_directory(data.path);
  // An error can get this far only for the per-user default. start_game shows the reason on
  // screen.
  if (!data.error.empty()) vorlash::app::no_saving_reason = data.error;
  // Without --seed every launch plays its own game; the seed is logged and reported so that any
  // run can be played again with --seed.
  uint64_t seed = options.seed_given ? options.seed : entropy_seed();
  // The choice above goes by seed_given and not by the value, so --seed 0 is a real seed. The
  // bot's configuration takes the same number, so one logged seed covers both.
  Random::seed(seed);
  Log::infof("RANDOM: seed {} (play this run again with --seed {})", seed, seed);
  vorlash::RemoteConfigService::settings = vorlash::remote_settings_from(options.remote_config);
  DateTime::set_clock_offset(options.clock_offset);
  if (options.safe_area)
    ui::SafeArea::set_insets(
        {options.safe_area->left, options.safe_area->top, options.safe_area->right, options.safe_area->bottom});
  // The index is used without a test, so the name must be one that menu_screen_index knows; main
  // runs check_options before the options get here.
  if (!options.menu_screen.empty()) vorlash::MainMenu::first_screen = *vorlash::menu_screen_index(options.menu_screen);
  vorlash::DesktopSettings::load();
  std::string services_error;
  std::unique_ptr<vorlash::app::DesktopServices> services =
      vorlash::app::DesktopServices::create({.data_dir = data.path, .ads = options.ads}, services_error);
  if (!services) {
    std::fprintf(stderr, "vorlash: %s\n", services_error.c_str());
    return 2;
  }
  // Placed after the process bindings and the services, because each of them binds part of the
  // interfaces. Any earlier, those still to come would be reported as unbound.
  if (int status = vorlash::app::check_bindings(); status != 0) {
    std::fprintf(stderr, "vorlash: the program cannot start with an interface left unbound (named above)\n");
    return status;
  }

  EngineConfig config;
  config.headless = options.headless;
  config.tick_seconds = options.dt;
  config.fullscreen = options.fullscreen;
  if (options.window) {
    // One size goes to both the window and the offscreen output, so it also holds in a headless
    // run.
    config.window_width = config.offscreen_width = options.window->width;
    config.window_height = config.offscreen_height = options.window->height;
    config.window_size_given = true;
  }
  // Without a data path no placement file is set; the joined text would be "/window.json", in the
  // root folder.
  if (!persistent_data_path().empty()) config.placement_file = persistent_data_path() + "/window.json";
  Engine eng(config);
  if (!eng.start()) {
    std::fprintf(stderr, "vorlash: could not start (see the log above); try --headless\n");
    return 1;
  }
  // The launcher's icon, so the task bar shows the same hero.
  if (!options.headless) eng.set_window_icon(vorlash::hero_icon_image(64));
  if (options.scene == "sandbox") {
    vorlash::app::register_sandbox_scene(kSandboxScene);
    SceneManager::load_scene_now(kSandboxScene);
  } else {
    // Done before start_game, which may start a run. The stacks are added up, so a perk listed
    // once with 2 and once with 3 is granted 5 times.
    for (auto [perk, stacks] : options.perks)
      vorlash::Player::granted_at_run_start[static_cast<size_t>(perk)] += stacks;
    vorlash::app::register_game();
    vorlash::app::start_game(options.zone, options.room, services.get());
  }
  // The policy's name must be a known one, since the result is used without a test. The sandbox
  // gets no picker.
  if (options.scene != "sandbox") vorlash::install_perk_picker(*vorlash::perk_policy_from_name(options.perk_policy));
  // The input script is moved out here and must not be used below.
  vorlash::install_hero_io(eng, std::move(input), options.trace, options.record);

  if (options.screenshot_every > 0)
    vorlash::app::install_screenshot_strip(eng, options.screenshot, options.screenshot_every);

  std::unique_ptr<vorlash::AutoPlayer> bot;
  std::unique_ptr<vorlash::app::SoakWatch> soak;
  if (options.bot) {
    // Soaking takes precedence over a campaign, and a campaign over --runs, when the number of
    // runs is chosen; with none of them it is 1. The first start is played only when neither a
    // zone nor a campaign is given. A soak keeps its runs only for --balance, which writes them
    // out at the end.
    const bool soaking = options.soak_rooms > 0;
    const bool campaign = options.campaign > 0;
    vorlash::AutoPlayConfig bot_config{.zone = options.zone.value_or(0),
                                       .first_start = !options.zone && !campaign,
                                       .runs = soaking    ? vorlash::app::kMaxBotRuns
                                               : campaign ? options.campaign
                                                          : options.runs.value_or(1),
                                       .fresh = options.bot_fresh,
                                       .seed = seed,
                                       .dt = options.dt,
                                       .perks = options.bot_perks,
                                       .revive = options.bot_revive,
                                       .powers = options.bot_powers,
                                       .skill = options.bot_skill,
                                       .talents = options.bot_talents,
                                       .soak_rooms = options.soak_rooms,
                                       .zone_count = vorlash::app::builtin_zone_count(),
                                       .campaign = campaign,
                                       .zone_policy = options.campaign_zone,
                                       .keep_runs = !soaking || !options.balance.empty()};
    bot = std::make_unique<vorlash::AutoPlayer>(std::move(bot_config));
    if (soaking) {
      soak = std::make_unique<vorlash::app::SoakWatch>(vorlash::save_path(), options.soak_rooms);
      soak->start();
    }
    // The engine has a single hook for the start of a tick, so the earlier one is copied and
    // called first; plain assignment would drop it. The purchase script and the title timer below
    // chain in the same way. The raw pointers stay valid because their owners live until this
    // function returns.
    auto before = eng.on_tick_begin;
    eng.on_tick_begin = [before, player = bot.get(), watch = soak.get()](uint64_t frame) {
      if (before) before(frame);
      // Read before the bot's tick, to be compared with the count after it.
      const int rooms = player->rooms_cleared();
      if (watch) watch->tick();
      player->tick();
      // Reports each room by its number even if one tick clears several: a count going from 4 to 6
      // reports 5 and 6. Nothing is reported when the count stays the same or drops, or when there
      // is no soak.
      for (int room = rooms + 1; watch && room <= player->rooms_cleared(); ++room) watch->room_cleared(room);
    };
  }

  std::unique_ptr<vorlash::PurchaseScript> buyer;
  if (!options.buy.empty()) {
    // Chained after the bot, so in each tick the script acts once the bot has moved.
    buyer = std::make_unique<vorlash::PurchaseScript>(options.buy);
    auto before = eng.on_tick_begin;
    eng.on_tick_begin = [before, script = buyer.get()](uint64_t frame) {
      if (before) before(frame);
      script->tick();
    };
  }

  // Wall time from the program's start to the first tick that finds the title taking input.
  std::optional<double> title_ms;
  // With --zone the menu is left at once, and the sandbox has none; in both cases the title time
  // stays unset and out of the report.
  if (options.scene != "sandbox" && !options.zone) {
    auto before = eng.on_tick_begin;
    eng.on_tick_begin = [before, &title_ms](uint64_t frame) {
      if (before) before(frame);
      // The unset test comes first: the first time found is kept, and the title is not asked about
      // again.
      if (!title_ms && vorlash::app::title_interactive())
        title_ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - process_start).count();
    };
  }

  // --- The loop ---
  eng.run([&] { return (options.frames && Time::frame_count() >= *options.frames) || (bot && bot->done()); });

  // --- Shutdown ---
  services->finish();
  // Each failure below prints or sets what it must and carries on, so that one failed output does
  // not cost the others. Nothing sets the status back to 0.
  int status = 0;
  if (bot && bot->out_of_lives()) {
    std::fprintf(stderr,
                 "vorlash: --bot: no life left after %zu of %d runs; a run needs at least one life "
                 "(--bot-fresh gives each run a new save)\n",
                 bot->runs_played(), bot->config().runs);
    status = 1;
  }
  if (soak && !soak->ok()) {
    std::fprintf(stderr, "vorlash: --soak-rooms: %s\n", soak->failure().c_str());
    status = 1;
  }
  // Only a bot's runs are written, and they are there even for a soak because keep_runs was set
  // for this option.
  if (bot && !options.balance.empty()) {
    std::string error;
    if (!vorlash::write_balance(options.balance, bot->runs(), error)) {
      std::fprintf(stderr, "vorlash: %s\n", error.c_str());
      status = 1;
    }
  }
  if (bot && !options.career.empty()) {
    vorlash::CareerTotals totals = bot->career_totals();
    // Taken after the loop, so it is the standing at the end of the last run.
    totals.end = vorlash::career_standing();
    std::string error;
    if (!vorlash::write_career(options.career, bot->career(), totals, error)) {
      std::fprintf(stderr, "vorlash: %s\n", error.c_str());
      status = 1;
    }
  }
  if (!options.screenshot.empty() && !eng.screenshot(options.screenshot)) status = 1;
  if (!options.report.empty()) {
    // The sandbox never registers the game, so its report starts from the engine's part alone.
    nlohmann::ordered_json report = vorlash::app::engine_report();
    if (options.scene != "sandbox") report = vorlash::app::full_report(std::move(report));
    engine::Vec2 out = eng.output_size();
    report["camera"] = vorlash::app::camera_report(out.x, out.y);
    if (soak) report["soak"] = soak->report();
    if (buyer) report["buy"] = {{"bought", buyer->bought()}, {"not_bought", buyer->not_bought()}};
    report["services"] = services->report();
    // Rounded to a tenth of a millisecond: 1234.56 becomes 12345.6, then 12346, then 1234.6. The
    // key is absent when the title was never found ready.
    if (title_ms) report["title_ms"] = std::round(*title_ms * 10) / 10;
    if (!vorlash::app::write_report(options.report, report)) status = 1;
  }
  // Last, so that it is the line a script or a tester reads: a run that played on while nothing
  // it did was kept has not succeeded.
  if (const vorlash::SaveTally& saves = vorlash::save_tally(); saves.failed > 0 && (options.headless || bot)) {
    // Only headless and bot runs fail for this; a person playing in a window does not get this
    // status. The total is the sum of both counts, so 2 failed and 8 written read "2 of 10".
    std::fprintf(stderr,
                 "vorlash: %d of %d saves failed (the last: %s); what was played after the last save that was written "
                 "is not kept\n",
                 saves.failed, saves.failed + saves.written, saves.last_error.c_str());
    status = 1;
  }
  return status;
}

}  // namespace

// Settles everything that can be decided from the command line before the game is touched. Errors
// in the options give status 2, help and version print and give 0, and the one-shot commands
// return their own status. Only what is left goes on to a session.
int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  auto parsed = vorlash::app::parse_options(args);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "vorlash: %s\n", parsed.error.c_str());
    return 2;
  }
  if (parsed.options.help) {
    std::fputs(vorlash::app::usage().c_str(), stdout);
    return 0;
  }
  if (parsed.options.version) {
    std::fputs(vorlash::app::version_text().c_str(), stdout);
    return 0;
  }
  const vorlash::app::Options& options = parsed.options;
  // Help and version are answered before this, so they work even beside options that do not fit
  // together.
  if (std::string error = vorlash::app::check_options(options, vorlash::app::builtin_zone_count()); !error.empty()) {
    std::fprintf(stderr, "vorlash: %s\n", error.c_str());
    return 2;
  }
  // The first of these commands that was asked for wins and the rest are ignored. None of them
  // gets as far as the process bindings or the services.
  if (options.offer_stats) return vorlash::app::print_offer_stats(options);
  if (options.deliver_reminders) return vorlash::app::deliver_reminders(options.data_dir);
  if (!options.dump_save.empty()) return vorlash::dump_save(options.dump_save, std::cout, std::cerr);
  if (!options.print_key.empty()) {
    // The placement keys answer nothing and only log what is loaded; that line is the answer here.
    engine::Log::set_forced_output(true);
    return vorlash::app::print_key(options.print_key, options.remote_config);
  }
  // Read whole before anything starts: a bad line must stop the program before it has written a
  // thing, not a minute into the replay.
  std::optional<engine::InputScript> input;
  if (!options.input.empty()) {
    std::string why;
    input = engine::InputScript::load(options.input, &why);
    if (!input) {
      std::fprintf(stderr, "vorlash: --input %s: %s\n", options.input.c_str(), why.c_str());
      return 2;
    }
  }
  // The script is empty when --input was not given. It is moved, as nothing here needs it
  // afterwards.
  return run(options, std::move(input));
}
