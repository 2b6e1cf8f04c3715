// vorlash: the game in a window, or headless for tests and bots.
#include <SDL.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/options.hpp"
#include "app/report.hpp"
#include "app/sandbox.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/platform/engine.hpp"
#include "engine/platform/paths.hpp"
#include "engine/scene/scene_manager.hpp"

namespace {

constexpr int kSandboxScene = 100;

int run(const vorlash::app::Options& options) {
  using namespace engine;
  // --- Initialisation ---
  Log::set_forced_output(options.verbose);
  Random::seed(options.seed_given ? options.seed : 1);
  set_persistent_data_path(resolve_data_directory(options.data_dir));

  EngineConfig config;
  config.headless = options.headless;
  config.tick_seconds = options.dt;
  config.fullscreen = options.fullscreen;
  Engine eng(config);
  if (!eng.start()) {
    std::fprintf(stderr, "vorlash: could not start (see the log above); try --headless\n");
    return 1;
  }
  vorlash::app::register_sandbox_scene(kSandboxScene);
  SceneManager::load_scene_now(kSandboxScene);

  // --- The loop ---
  eng.run([&] { return options.frames && Time::frame_count() >= *options.frames; });

  // --- Shutdown ---
  int status = 0;
  if (!options.screenshot.empty() && !eng.screenshot(options.screenshot)) status = 1;
  if (!options.report.empty() && !vorlash::app::write_report(options.report, vorlash::app::engine_report()))
    status = 1;
  return status;
}

}  // namespace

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
  return run(parsed.options);
}
