// Per-tick cost of the hero: the rig (hero, camera, on-screen controls, health bar) running right
// on a floor with two platforms, headless.
#include <benchmark/benchmark.h>

#include "bot/nav_bot.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/components/collider.hpp"
#include "engine/platform/engine.hpp"
#include "engine/scene/world.hpp"
#include "game/gi.hpp"
#include "player/player.hpp"
#include "player/player_template.hpp"

namespace {

void box(engine::Vec2 at, engine::Vec2 size, int layer) {
  engine::Object* o = engine::create_object("block");
  o->layer = layer;
  o->transform().set_position({at.x, at.y, 0});
  o->add_component<engine::BoxCollider>(size);
}

void BM_HeroTick(benchmark::State& state) {
  engine::Engine eng(engine::EngineConfig{.headless = true});
  eng.start();
  box({0, -1}, {4000, 2}, engine::kLayerGround);
  box({-5, 1.5f}, {4, 0.3f}, engine::kLayerPlatform);
  box({5, 1.5f}, {4, 0.3f}, engine::kLayerPlatform);
  vorlash::build_player_rig({-1900, 0.02f, 0}, nullptr);
  engine::Input::queue_key(engine::Key::D, true);
  for (int i = 0; i < 10; ++i) eng.tick();
  int n = 0;
  for (auto _ : state) {
    if (++n % 60 == 0) engine::Input::queue_key(engine::Key::W, true);
    if (n % 60 == 5) engine::Input::queue_key(engine::Key::W, false);
    eng.tick();
  }
  engine::Input::reset();
}
BENCHMARK(BM_HeroTick);

}  // namespace

namespace {

// The hero driven by the navigation bot across a floor with a platform stair and back: the bot's
// decision plus the hero's tick, headless. The route is planned once before timing.
void BM_HeroWithNavBotTick(benchmark::State& state) {
  engine::Engine eng(engine::EngineConfig{.headless = true});
  eng.start();
  box({0, -1}, {60, 2}, engine::kLayerGround);
  box({-4, 2.5f}, {3, 0.3f}, engine::kLayerPlatform);
  box({0, 5}, {3, 0.3f}, engine::kLayerPlatform);
  vorlash::build_player_rig({-20, 0.02f, 0}, nullptr);
  for (int i = 0; i < 5; ++i) eng.tick();
  vorlash::NavBot bot({.max_ticks = 1 << 30});
  engine::Vec2 goals[] = {{0, 5.65f}, {20, 0.5f}, {-20, 0.5f}};
  int goal = 0;
  bot.begin_room(goals[0]);
  for (auto _ : state) {
    if (bot.status() != vorlash::NavStatus::Running) bot.begin_room(goals[++goal % 3]);
    bot.step();
    eng.tick();
  }
  engine::Input::reset();
}
BENCHMARK(BM_HeroWithNavBotTick);

}  // namespace
