// Per-tick cost of a busy room: the hero on a floor with platforms among 20 enemies of the real
// kinds (walkers, fliers, shooters of every pattern) and 300 enemy projectiles in flight, headless
// with the null renderer. The boss room adds a boss among them and the hero's 24-shot volleys
// (GATLING, REAR_SHOT, DIAGONAL_SHOT). Both count the heap allocations of the ticks they time
// (goal: none once warm) and report them per tick.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "combat/bullet.hpp"
#include "combat/weapon.hpp"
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
#include "player/player.hpp"
#include "player/player_template.hpp"
#include "tests/support/allocation_counter.hpp"

namespace {

void block(engine::Vec2 at, engine::Vec2 size, int layer) {
  engine::Object* o = engine::create_object("block");
  o->layer = layer;
  o->tag = layer == engine::kLayerGround ? "Ground" : "Platform";
  o->transform().set_position({at.x, at.y, 0});
  o->add_component<engine::BoxCollider>(size);
}

struct BusyRoom {
  bool boss = false;
  bool volleys = false;
};

void run_busy_room(benchmark::State& state, BusyRoom room) {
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
  // With volleys the hero stands at the room's end, so that its shots cross the room.
  vorlash::build_player_rig({room.volleys ? -28.f : 0.f, 0.02f, 0}, nullptr);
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
    std::string kind = room.boss && i == 10 ? "e_cactrollen_boss" : kinds[i % 10];
    float x = -25.f + 2.5f * static_cast<float>(i);
    auto* e = engine::AssetStore::instance()
                  .instantiate_now(kind, {x, kind == "e_bat" || kind.find("bat") != std::string::npos ? 6.f : 0.02f, 0})
                  ->get_component<vorlash::Enemy>();
    e->setup_characteristics(10, 1e9f, 1, 0.05f, 1);
    vorlash::GI::level.enemys.push_back(e);
  }
  eng.tick();
  // After the first tick, whose run start sets the hero's perks from the run record.
  if (room.volleys)
    for (vorlash::Upgrade perk : {vorlash::GATLING, vorlash::REAR_SHOT, vorlash::DIAGONAL_SHOT})
      vorlash::GI::player->run_upgrades[perk] = 1;
  // Room for the shots of many volleys in the air: misses fly for seconds.
  if (room.volleys && vorlash::Player::current() && vorlash::Player::current()->weapon)
    vorlash::Player::current()->weapon->prewarm(256);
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
  // Warm: the pools and the physics' pair lists grow to the room's needs in the first seconds.
  for (int i = 0; i < 1200; ++i) {
    top_up();
    eng.tick();
  }
  long allocations = 0, hero_shots = 0;
  int64_t ticks = 0;
  const int32_t volleys_before = vorlash::Player::current() ? vorlash::Player::current()->shots_count : 0;
  for (auto _ : state) {
    state.PauseTiming();
    top_up();
    state.ResumeTiming();
    long before = test_support::allocation_count();
    eng.tick();
    allocations += test_support::allocation_count() - before;
    ++ticks;
    if (room.volleys) {
      state.PauseTiming();
      engine::World::current().for_each_component<vorlash::Bullet>(
          [&](vorlash::Bullet& b) { hero_shots += !b.in_pool; });
      state.ResumeTiming();
    }
  }
  state.counters["allocs_per_tick"] =
      static_cast<double>(allocations) / static_cast<double>(std::max<int64_t>(ticks, 1));
  if (room.volleys) {
    const double n = static_cast<double>(std::max<int64_t>(ticks, 1));
    state.counters["hero_shots_in_flight"] = static_cast<double>(hero_shots) / n;
    const vorlash::Player* hero = vorlash::Player::current();
    const int32_t volleys = hero ? hero->shots_count - volleys_before : 0;
    state.counters["volleys_per_s"] = static_cast<double>(volleys) / (n / 60);
    state.counters["shots_per_volley"] = hero && hero->weapon ? hero->weapon->last_volley_count : 0;
  }
  engine::AssetStore::instance().clear();
}

void BM_BusyRoomWithEnemiesTick(benchmark::State& state) { run_busy_room(state, {}); }
BENCHMARK(BM_BusyRoomWithEnemiesTick);

void BM_BossRoomWithVolleysTick(benchmark::State& state) { run_busy_room(state, {.boss = true, .volleys = true}); }
BENCHMARK(BM_BossRoomWithVolleysTick);

}  // namespace
