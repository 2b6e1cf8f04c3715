// Whole zones played by the autoplay player headless, as `vorlash --headless --bot --bot-fresh
// --zone N --runs 3` plays them: the real start-up, menu, rooms and run ends, timed from the first
// tick to the last run's end. A career is thousands of rooms, so what counts is the game seconds
// played per wall second (goal: 2000 times real time on one core; pin the bench to one with
// `taskset -c N`), and the cost of one tick. Zone 1 is where careers start, the later ones hold
// more enemies, shots and boxes per room.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "app/desktop_services.hpp"
#include "app/game_app.hpp"
#include "bot/auto_player.hpp"
#include "bot/perk_picker.hpp"
#include "engine/assets/asset_store.hpp"
#include "engine/core/random.hpp"
#include "engine/platform/engine.hpp"
#include "engine/platform/paths.hpp"
#include "engine/scene/scene_manager.hpp"
#include "game/gi.hpp"
#include "game/save/save_system.hpp"

namespace {

constexpr int kRuns = 3;

void BM_BotPlaysZone(benchmark::State& state) {
  namespace fs = std::filesystem;
  const int zone = static_cast<int>(state.range(0));
  const fs::path data = fs::temp_directory_path() / ("vorlash_zone_bench_" + std::to_string(::getpid()));
  double game_seconds = 0, wall_seconds = 0;
  int64_t ticks = 0;
  for (auto _ : state) {
    fs::remove_all(data);
    fs::create_directories(data);
    vorlash::GI::reset_static_state();
    engine::set_persistent_data_path(data.string());
    vorlash::set_save_directory(data.string());
    engine::Random::seed(1);
    std::string error;
    std::unique_ptr<vorlash::app::DesktopServices> services =
        vorlash::app::DesktopServices::create({.data_dir = data.string()}, error);
    if (!services) {
      state.SkipWithError(error.c_str());
      return;
    }
    engine::Engine eng(engine::EngineConfig{.headless = true});
    eng.start();
    engine::SceneManager::reset();
    engine::AssetStore::instance().clear();
    vorlash::app::register_game();
    vorlash::app::start_game(zone, {}, services.get());
    vorlash::install_perk_picker(*vorlash::perk_policy_from_name("wait"));
    vorlash::AutoPlayer bot({.zone = zone, .runs = kRuns, .fresh = true, .seed = 1});
    eng.on_tick_begin = [&](uint64_t) { bot.tick(); };
    const auto began = std::chrono::steady_clock::now();
    int64_t n = 0;
    for (; !bot.done() && n < 5'000'000; ++n) eng.tick();
    wall_seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    ticks += n;
    for (const vorlash::BotRun& run : bot.runs()) game_seconds += run.game_time;
    eng.on_tick_begin = nullptr;
    engine::AssetStore::instance().clear();
    engine::SceneManager::reset();
    vorlash::GI::reset_static_state();
  }
  fs::remove_all(data);
  state.counters["game_s"] = game_seconds;
  state.counters["x_real_time"] = wall_seconds > 0 ? game_seconds / wall_seconds : 0;
  state.counters["us_per_tick"] = ticks > 0 ? 1e6 * wall_seconds / static_cast<double>(ticks) : 0;
}
BENCHMARK(BM_BotPlaysZone)
    ->ArgName("zone")
    ->Arg(1)
    ->Arg(6)
    ->Arg(11)
    ->Arg(16)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
