// What a frame of the menu costs to draw in a real window, beside the busy room of
// render_bench.cpp: each of the six screens (0 main, 1 campaign, 2 talents, 3 shop, 4 settings,
// 5 lives refill), the results panel over the main screen (6) and the new-level panel (7), at
// 1280x720. Times are the process's CPU time per frame, as the room's are.
//
// Needs an X display, as the room's benchmark does:
//   xvfb-run -a -s '-screen 0 1920x1080x24' build/bench/vorlash_bench --benchmark_filter=Render
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "app/game_app.hpp"
#include "engine/core/date_time.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/platform/engine.hpp"
#include "engine/platform/paths.hpp"
#include "engine/render/sdl_renderer.hpp"
#include "game/gi.hpp"
#include "game/save/persistent_run_data.hpp"
#include "game/save/save_system.hpp"
#include "ui/menu/main_menu.hpp"
#include "ui/menu/new_level_screen.hpp"
#include "ui/menu/well_done_screen.hpp"

namespace {

double cpu_seconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// A player some zones in, with a life recharging.
void write_save() {
  using vorlash::GI;
  vorlash::load_or_create_save();
  GI::ux_mode = vorlash::UX_Mode::NORMAL;
  GI::last_unlocked_world = GI::world_to_play = 8;
  GI::lives = 3;
  GI::player_level = 2;
  GI::player_xp = 300;
  GI::last_life_time = engine::DateTime::utc_now();
  vorlash::save_save();
  GI::reset_static_state();
}

void BM_RenderMenu(benchmark::State& state) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("needs an X display: run under xvfb-run -s '-screen 0 1920x1080x24'");
    return;
  }
  auto data_dir = std::filesystem::temp_directory_path() / "vorlash_menu_bench";
  std::filesystem::remove_all(data_dir);
  std::filesystem::create_directories(data_dir);
  engine::Log::set_forced_output(false);
  engine::Random::seed(1);
  engine::set_persistent_data_path(data_dir.string());
  vorlash::set_save_directory(data_dir.string());
  write_save();

  engine::Engine eng(
      engine::EngineConfig{.headless = false, .window_width = 1280, .window_height = 720, .window_size_given = true});
  if (!eng.start()) {
    state.SkipWithError("no window");
    return;
  }
  auto* sdl = dynamic_cast<engine::SdlRenderer*>(eng.renderer());
  if (!sdl) {
    state.SkipWithError("the window has no SDL renderer");
    return;
  }
  sdl->set_vsync(false);
  vorlash::app::register_game();
  vorlash::app::start_game();
  for (int i = 0; i < 600 && !(vorlash::MainMenu::Sgt && !vorlash::GI::is_loading && !vorlash::GI::loading_screen); ++i)
    eng.tick();
  vorlash::MainMenu* menu = vorlash::MainMenu::Sgt;
  if (!menu) {
    state.SkipWithError("the menu did not come up");
    return;
  }
  const auto screen = static_cast<int>(state.range(0));
  if (screen < 6) {
    vorlash::GI::player_level = std::max(vorlash::GI::player_level, 1);
    menu->change_to_screen(screen);
  } else if (screen == 6) {
    vorlash::GI::persistentRunData.accumulated_xp = 40;
    menu->wellDone->show();
  } else {
    menu->NewLevel->show();
  }
  for (int i = 0; i < 120; ++i) {
    eng.tick();
    eng.render(1);
  }
  sdl->set_counting(true);
  sdl->reset_stats();
  const uint64_t rasterised_before = sdl->text_cache().rasterisations();
  double draw_seconds = 0;
  for (auto _ : state) {
    eng.tick();
    double start = cpu_seconds(), counted_before = sdl->stats().counting_seconds;
    eng.render(1);
    double spent = cpu_seconds() - start - (sdl->stats().counting_seconds - counted_before);
    draw_seconds += spent;
    state.SetIterationTime(spent);
  }
  const engine::SdlRenderer::Stats& s = sdl->stats();
  double frames = static_cast<double>(std::max<uint64_t>(s.frames, 1));
  engine::Vec2 out = sdl->output_size();
  state.counters["frame_ms"] = draw_seconds * 1e3 / frames;
  state.counters["overdraw"] = s.pixels / frames / (out.x * out.y);
  state.counters["edge_tiles"] = static_cast<double>(s.edge_tiles) / frames;
  state.counters["triangles"] = static_cast<double>(s.triangles) / frames;
  state.counters["copies"] = static_cast<double>(s.copies) / frames;
  state.counters["geometry_calls"] = static_cast<double>(s.geometry_calls) / frames;
  // A still screen draws its texts from the cache; a line rasterised each frame is a fault.
  state.counters["rasterised"] = static_cast<double>(sdl->text_cache().rasterisations() - rasterised_before) / frames;
  std::filesystem::remove_all(data_dir);
}
BENCHMARK(BM_RenderMenu)
    ->ArgName("screen")
    ->DenseRange(0, 7)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(300);

}  // namespace
