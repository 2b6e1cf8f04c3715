// Per-tick cost of a busy room: the hero on a floor with platforms among 20 enemies of the real
// kinds (walkers, fliers, shooters of every pattern) and 300 enemy projectiles in flight, headless.
#include <benchmark/benchmark.h>

#include <string>

#include "enemies/bullet_enemy.hpp"
#include "enemies/enemy.hpp"
#include "enemies/enemy_templates.hpp"
#include "engine/assets/asset_store.hpp"
#include "engine/core/random.hpp"
#include "engine/physics/components/collider.hpp"
#include "engine/platform/engine.hpp"
#include "engine/scene/world.hpp"
#include "game/active_level.hpp"
#include "game/gi.hpp"
#include "game/hero.hpp"
#include "player/player_template.hpp"

namespace {

void block(engine::Vec2 at, engine::Vec2 size, int layer) {
  engine::Object* o = engine::create_object("block");
  o->layer = layer;
  o->tag = layer == engine::kLayerGround ? "Ground" : "Platform";
  o->transform().set_position({at.x, at.y, 0});
  o->add_component<engine::BoxCollider>(size);
}

void BM_BusyRoomWithEnemiesTick(benchmark::State& state) {
  vorlash::GI::reset_static_state();
  vorlash::GI::level.clear_room_lists();
  engine::Engine eng(engine::EngineConfig{.headless = true});
  eng.start();
  engine::AssetStore::instance().clear();
  engine::Random::seed(5);
  vorlash::register_enemy_templates();
  block({0, -1}, {80, 2}, engine::kLayerGround);
  block({-30, 5}, {2, 12}, engine::kLayerGround);
  block({30, 5}, {2, 12}, engine::kLayerGround);
  for (float x : {-15.f, -5.f, 5.f, 15.f}) block({x, 3}, {6, 0.3f}, engine::kLayerPlatform);
  vorlash::build_player_rig({0, 0.02f, 0}, nullptr);
  vorlash::GI::player->conditions[vorlash::INVINCIBLE] = -1;  // the room must go on being busy
  const char* kinds[] = {"e_bat",
                         "e_bat_triple",
                         "e_bat_radial",
                         "e_spider",
                         "e_forest_snake",
                         "e_bud",
                         "e_metalon_green",
                         "e_forest_bee",
                         "e_graveyard_morguerso_guided",
                         "e_dungeon_cactrollen"};
  for (int i = 0; i < 20; ++i) {
    std::string kind = kinds[i % 10];
    float x = -25.f + 2.5f * static_cast<float>(i);
    auto* e = engine::AssetStore::instance()
                  .instantiate_now(kind, {x, kind == "e_bat" || kind.find("bat") != std::string::npos ? 6.f : 0.02f, 0})
                  ->get_component<vorlash::Enemy>();
    e->setup_characteristics(10, 1e9f, 1, 0.05f, 1);
    vorlash::GI::level.enemys.push_back(e);
  }
  eng.tick();
  // Keep 300 projectiles in flight: long-lived slow shots across the room.
  auto* owner = dynamic_cast<vorlash::Enemy*>(vorlash::GI::level.enemys[0].get());
  auto top_up = [&] {
    int live = 0;
    engine::World::current().for_each_component<vorlash::BulletEnemy>(
        [&](vorlash::BulletEnemy& b) { live += !b.in_pool; });
    for (; live < 300; ++live) {
      vorlash::BulletEnemy* b = owner->get_free_bullet();
      b->profile.bullet_speed = 1.5f;
      b->profile.bullet_life = 20;
      float a = engine::Random::range(0.f, 360.f);
      b->init(*owner, {engine::Random::range(-25.f, 25.f), engine::Random::range(1.f, 9.f), 0},
              engine::rotate_z({1, 0, 0}, a), {}, true);
    }
  };
  for (int i = 0; i < 120; ++i) {
    top_up();
    eng.tick();
  }
  for (auto _ : state) {
    state.PauseTiming();
    top_up();
    state.ResumeTiming();
    eng.tick();
  }
  engine::AssetStore::instance().clear();
}
BENCHMARK(BM_BusyRoomWithEnemiesTick);

}  // namespace
