// What a frame of a busy room costs to draw in a real window: the first room of a zone (1: the
// forest, 6: the graveyard, 11: the dungeon, 17: the frost) with its enemies, the hero running and
// jumping, the HUD and the on-screen controls, at 1280x720. Beside it the floor of the same
// renderer in the same run: clear and present alone, and one opaque full-screen layer, both in
// the game's window and in a plain SDL window with SDL's default buffers. Times are the process's
// CPU time (a software rasteriser's threads count too) without the renderer's own counting;
// wall_ms is how long a frame takes from its start to its present. What drives the cost there:
// the pixels filled (overdraw) and the tiles that triangle edges cross (edge_tiles), so a long
// thin strip can cost more than a screenful of pixels.
//
// Needs an X display; on a machine without a GPU driver run it under a virtual one, larger than
// the window so that the window keeps its 1280x720 (it is fitted inside the screen otherwise):
//   xvfb-run -a -s '-screen 0 1920x1080x24' build/bench/vorlash_bench --benchmark_filter=Render
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>

#include "app/game_app.hpp"
#include "bot/perk_picker.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/engine.hpp"
#include "engine/platform/paths.hpp"
#include "engine/render/sdl_renderer.hpp"
#include "engine/scene/scene_manager.hpp"
#include "game/active_level.hpp"
#include "game/gi.hpp"
#include "game/hero.hpp"
#include "game/save/save_system.hpp"

namespace {

double clock_seconds(clockid_t clock = CLOCK_PROCESS_CPUTIME_ID) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Mean CPU milliseconds of `frames` calls of `draw`.
double cpu_ms_per_frame(int frames, const std::function<void()>& draw) {
  double start = clock_seconds();
  for (int i = 0; i < frames; ++i) draw();
  return (clock_seconds() - start) * 1e3 / frames;
}

// A frame of nothing but the clear and `layers` opaque full-screen quads.
void floor_frame(SDL_Renderer* r, engine::Vec2 out, int layers) {
  const SDL_Color c{100, 150, 200, 255};
  const SDL_Vertex quad[6] = {{{0, 0}, c, {0, 0}},     {{out.x, 0}, c, {0, 0}},     {{0, out.y}, c, {0, 0}},
                              {{out.x, 0}, c, {0, 0}}, {{out.x, out.y}, c, {0, 0}}, {{0, out.y}, c, {0, 0}}};
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(r, 40, 60, 90, 255);
  SDL_RenderClear(r);
  for (int l = 0; l < layers; ++l) SDL_RenderGeometry(r, nullptr, quad, 6, nullptr, 0);
  SDL_RenderPresent(r);
}

// The floor of one opaque full-screen layer as a plain SDL program gets it, in a window of its own
// with SDL's default buffers (a depth buffer among them, which the game's window goes without).
// -1 when no window opens.
double sdl_default_floor_layer_ms(int width, int height) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return -1;
  SDL_GL_ResetAttributes();
  SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, 0);
  SDL_Renderer* r = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
  double ms = -1;
  if (r) {
    SDL_RenderSetVSync(r, 0);
    engine::Vec2 out{static_cast<float>(width), static_cast<float>(height)};
    cpu_ms_per_frame(20, [&] { floor_frame(r, out, 1); });  // warm up
    ms = cpu_ms_per_frame(200, [&] { floor_frame(r, out, 1); });
    SDL_DestroyRenderer(r);
  }
  if (window) SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return ms;
}

void BM_RenderBusyRoom(benchmark::State& state) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("needs an X display: run under xvfb-run -s '-screen 0 1920x1080x24'");
    return;
  }
  auto data_dir = std::filesystem::temp_directory_path() / "vorlash_render_bench";
  std::filesystem::remove_all(data_dir);
  std::filesystem::create_directories(data_dir);
  engine::Log::set_forced_output(false);
  engine::Random::seed(1);
  engine::set_persistent_data_path(data_dir.string());
  vorlash::set_save_directory(data_dir.string());

  // Measured first: the engine's window asks for other buffers.
  double default_layer_ms = sdl_default_floor_layer_ms(1280, 720);
  if (default_layer_ms < 0) {
    state.SkipWithError("no window for the floor of SDL's defaults");
    return;
  }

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
  engine::Vec2 out = sdl->output_size();

  // The floor: what SDL itself costs on this renderer with nothing of the game in the frame, clear
  // and present alone and with one opaque full-screen layer.
  SDL_Renderer* raw = sdl->sdl_renderer();
  const int floor_frames = 200;
  double clear_ms = cpu_ms_per_frame(floor_frames, [&] { floor_frame(raw, out, 0); });
  double layer_ms = cpu_ms_per_frame(floor_frames, [&] { floor_frame(raw, out, 1); });

  vorlash::app::register_game();
  // Level-up screens are chosen as a tester would; left open, the first would stand over the room
  // for the whole run.
  vorlash::install_perk_picker(vorlash::PerkPolicy::First);
  vorlash::app::start_game(static_cast<int>(state.range(0)));
  auto room_ready = [] {
    return engine::SceneManager::active_scene() == 1 && vorlash::GI::player && vorlash::GI::loading_count == 0 &&
           !vorlash::GI::level.enemys.empty();
  };
  for (int i = 0; i < 3000 && !room_ready(); ++i) eng.tick();
  if (!room_ready()) {
    state.SkipWithError("the room did not load");
    return;
  }
  engine::Time::set_time_scale(1);
  int frame = 0;
  bool right = false;
  auto play_tick = [&] {
    ++frame;
    if (frame % 90 == 1) {
      engine::Input::queue_key(right ? engine::Key::D : engine::Key::A, false);
      right = !right;
      engine::Input::queue_key(right ? engine::Key::D : engine::Key::A, true);
    }
    if (frame % 40 == 0) engine::Input::queue_key(engine::Key::W, true);
    if (frame % 40 == 8) engine::Input::queue_key(engine::Key::W, false);
    // Kept alive: a room under the game-over screen is not the busy room being measured.
    if (vorlash::GI::player) vorlash::GI::player->health = vorlash::GI::player->max_health();
    eng.tick();
  };
  // Long enough for the level-up screen the run opens with to be chosen and gone.
  for (int i = 0; i < 360; ++i) {
    play_tick();
    eng.render(1);
  }

  sdl->set_counting(true);
  sdl->reset_stats();
  double draw_seconds = 0, thread_seconds = 0, wall_seconds = 0, shapes = 0, culled = 0;
  for (auto _ : state) {
    play_tick();
    double start = clock_seconds(), thread_start = clock_seconds(CLOCK_THREAD_CPUTIME_ID);
    double wall_start = clock_seconds(CLOCK_MONOTONIC), counted_before = sdl->stats().counting_seconds;
    eng.render(0.5f);
    // Without the counting, which the game does not do.
    double counting = sdl->stats().counting_seconds - counted_before;
    double spent = clock_seconds() - start - counting;
    wall_seconds += clock_seconds(CLOCK_MONOTONIC) - wall_start - counting;
    draw_seconds += spent;
    thread_seconds += clock_seconds(CLOCK_THREAD_CPUTIME_ID) - thread_start - counting;
    state.SetIterationTime(spent);
    shapes += static_cast<double>(eng.scene_renderer().last_shapes());
    culled += static_cast<double>(eng.scene_renderer().last_culled());
  }
  const engine::SdlRenderer::Stats& s = sdl->stats();
  double frames = static_cast<double>(std::max<uint64_t>(s.frames, 1));
  double frame_ms = draw_seconds * 1e3 / frames;
  state.counters["frame_ms"] = frame_ms;
  // The part of it spent on the drawing thread itself (building shapes, handing them to SDL); the
  // rest is the rasteriser's threads.
  state.counters["draw_thread_ms"] = thread_seconds * 1e3 / frames;
  state.counters["counting_ms"] = s.counting_seconds * 1e3 / frames;
  // How long the frame took to draw, start to present.
  state.counters["wall_ms"] = wall_seconds * 1e3 / frames;
  state.counters["floor_clear_ms"] = clear_ms;
  state.counters["floor_layer_ms"] = layer_ms;
  state.counters["x_floor_layer"] = frame_ms / layer_ms;
  state.counters["sdl_default_floor_layer_ms"] = default_layer_ms;
  state.counters["x_sdl_default_floor_layer"] = frame_ms / default_layer_ms;
  state.counters["width"] = out.x;
  state.counters["height"] = out.y;
  state.counters["overdraw"] = s.pixels / frames / (out.x * out.y);
  state.counters["blended"] = s.blended_pixels / frames / (out.x * out.y);
  state.counters["geometry_calls"] = static_cast<double>(s.geometry_calls) / frames;
  state.counters["triangles"] = static_cast<double>(s.triangles) / frames;
  state.counters["edge_tiles"] = static_cast<double>(s.edge_tiles) / frames;
  state.counters["copies"] = static_cast<double>(s.copies) / frames;
  state.counters["shapes"] = shapes / frames;
  state.counters["culled"] = culled / frames;
  engine::Input::reset();
  std::filesystem::remove_all(data_dir);
}
BENCHMARK(BM_RenderBusyRoom)
    ->ArgName("zone")
    ->Arg(1)
    ->Arg(6)
    ->Arg(11)
    ->Arg(17)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(600);

}  // namespace
