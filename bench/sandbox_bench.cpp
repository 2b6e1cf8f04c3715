// Frame cost of the engine sandbox run headless: objects, routines, physics, triggers, destroy.
#include <benchmark/benchmark.h>

#include "app/sandbox.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/engine.hpp"
#include "engine/scene/scene_manager.hpp"

namespace {

void BM_SandboxTick(benchmark::State& state) {
  engine::EngineConfig config;
  config.headless = true;
  engine::Engine eng(config);
  eng.start();
  vorlash::app::register_sandbox_scene(100);
  engine::SceneManager::load_scene_now(100);
  for (int i = 0; i < 60; ++i) eng.tick();  // settle
  bool right = true;
  int64_t frame = 0;
  for (auto _ : state) {
    // Walk back and forth and jump now and then, so the controller does real work.
    if (frame % 120 == 0) {
      engine::Input::queue_key(right ? engine::Key::A : engine::Key::D, false);
      engine::Input::queue_key(right ? engine::Key::D : engine::Key::A, true);
      right = !right;
    }
    engine::Input::queue_key(engine::Key::W, frame % 45 == 0);
    eng.tick();
    ++frame;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SandboxTick);

}  // namespace
