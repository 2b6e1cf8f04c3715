// Per-frame physics cost of a busy room: 48 static boxes (floor pieces, walls, platforms), 30 walking
// capsules, 300 small trigger balls flying about. Each benchmark iteration is one frame's worth.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <vector>

#include "engine/physics/physics_world.hpp"

namespace {

using engine::ColliderId;
using engine::ColliderShape;
using engine::PhysicsWorld;
using engine::Vec2;

constexpr float kDt = 1.f / 60.f;
// The probes ask for ground and platform layers alone, so walkers and bullets add nothing to the
// counts.
constexpr uint32_t kCollisionMask = engine::layer_bit(engine::kLayerGround) | engine::layer_bit(engine::kLayerPlatform);

// Index i ties the vectors together: walkers[i] goes with walker_dir[i] and walker_vy[i],
// bullets[i] with bullet_velocity[i], so each group must grow in step. walkers[0] is the hero, the
// rest are enemies.
struct BusyRoom {
  PhysicsWorld world;
  std::vector<ColliderId> walkers;
  std::vector<float> walker_dir;
  std::vector<float> walker_vy;
  std::vector<ColliderId> bullets;
  std::vector<Vec2> bullet_velocity;
  std::array<ColliderId, 2> probe{};
  int frame = 0;

  BusyRoom() {
    // Turns two corners into half extents and a centre: the first floor piece, {0, -1} to {2, 0},
    // becomes half size {1, 0.5} at {1, -0.5}.
    auto box = [&](Vec2 min, Vec2 max, int layer) {
      world.create({.shape = ColliderShape::box((max - min) * 0.5f), .layer = layer}, (min + max) * 0.5f);
    };
    for (int i = 0; i < 30; ++i) box({i * 2.f, -1}, {i * 2.f + 2, 0}, engine::kLayerGround);  // floor in pieces
    box({-1, 0}, {0, 20}, engine::kLayerGround);
    box({60, 0}, {61, 20}, engine::kLayerGround);
    for (int i = 0; i < 16; ++i) {
      world.create({.shape = ColliderShape::box({0.5f, 0.1f}), .layer = engine::kLayerPlatform},
                   {3.f + i * 3.5f, 2.f + (i % 3) * 2.f}, {3, 1});
    }
    // Enemies do not block one another; without this the 29 of them would turn round at each other
    // instead of at walls.
    world.set_layer_collision(engine::kLayerEnemy, engine::kLayerEnemy, false);
    // The collider centre sits half the capsule's height above its position, so position() gives
    // the feet, which the probes and rays below rely on.
    for (int i = 0; i < 30; ++i) {
      walkers.push_back(world.create({.shape = ColliderShape::capsule(0.4f, 1.2f),
                                      .center = {0, 0.6f},
                                      .layer = i == 0 ? engine::kLayerPlayer : engine::kLayerEnemy},
                                     {1.f + i * 1.9f, 0.f + (i % 4) * 2.2f}));
      walker_dir.push_back(i % 2 ? 1.f : -1.f);
      walker_vy.push_back(-0.5f);
    }
    for (int i = 0; i < 300; ++i) {
      bullets.push_back(world.create({.shape = ColliderShape::sphere(0.1f), .layer = 12, .is_trigger = true},
                                     {float(i % 60), 0.5f + float(i % 9)}));
      // Fixed angles instead of random ones: every bullet flies at speed 12 and each run of the
      // benchmark sees the same paths.
      float angle = float(i) * 0.37f;
      bullet_velocity.push_back({std::cos(angle) * 12, std::sin(angle) * 12});
    }
    // Bullets ignore each other; otherwise 300 of them could form up to 44850 pairs and swamp the
    // trigger step.
    world.set_layer_collision(12, 12, false);
  }

  void move_walkers() {
    for (size_t i = 0; i < walkers.size(); ++i) {
      engine::MoveResult r = world.move_controller(walkers[i], {walker_dir[i] * 6.67f * kDt, walker_vy[i] * kDt});
      // A grounded walker keeps a small downward speed, so its next move still presses on the
      // floor and can report it. In the air it gains about 0.27 of downward speed per frame.
      walker_vy[i] = r.below ? -0.5f : walker_vy[i] - 16 * kDt;
      if (r.sides) walker_dir[i] = -walker_dir[i];
      Vec2 p = world.position(walkers[i]);
      // A walker that drops below the floor is put back at height 8, so the load stays the same
      // however long the timing runs.
      if (p.y < -5) world.set_position(walkers[i], {p.x, 8});
    }
  }

  void move_bullets() {
    for (size_t i = 0; i < bullets.size(); ++i) {
      Vec2 p = world.position(bullets[i]) + bullet_velocity[i] * kDt;
      // Only the velocity turns; the bullet stays outside for one frame. At x = -0.1 with a step
      // of -0.2 it is back at 0.1 next frame.
      if (p.x < 0 || p.x > 60) bullet_velocity[i].x = -bullet_velocity[i].x;
      if (p.y < 0 || p.y > 10) bullet_velocity[i].y = -bullet_velocity[i].y;
      world.set_position(bullets[i], p);
    }
  }

  size_t probe_all() {
    size_t found = 0;
    for (ColliderId id : walkers) {
      Vec2 feet = world.position(id);
      found += world.overlap_sphere(feet + Vec2{0, 0.05f}, 0.15f, kCollisionMask, probe);
      // The second probe sits half a unit to the right and below the feet, where the floor would
      // end at a ledge.
      found += world.overlap_sphere(feet + Vec2{0.5f, -0.5f}, 0.2f, kCollisionMask, probe);
    }
    return found;
  }

  size_t line_of_sight_all() {
    size_t blocked = 0;
    Vec2 hero = world.position(walkers[0]) + Vec2{0, 0.6f};
    for (size_t i = 1; i < walkers.size(); ++i) {
      Vec2 from = world.position(walkers[i]) + Vec2{0, 0.8f};
      Vec2 to_hero = hero - from;
      // The length caps the ray at the hero, so a wall behind him cannot count as blocking.
      auto hit = world.raycast(from, to_hero, to_hero.length(), 384);
      blocked += hit && world.layer(hit->collider) == engine::kLayerGround;
    }
    return blocked;
  }

  // Ten untimed frames move the bodies off their starting grid and give the trigger step earlier
  // overlaps to compare with.
  void warm_up() {
    for (int i = 0; i < 10; ++i) {
      move_walkers();
      move_bullets();
      world.step_triggers();
    }
  }
};

void BM_PhysicsControllerMoves30(benchmark::State& state) {
  BusyRoom room;
  room.warm_up();
  for (auto _ : state) room.move_walkers();
  state.SetItemsProcessed(state.iterations() * 30);
}
BENCHMARK(BM_PhysicsControllerMoves30);

void BM_PhysicsGroundAndLedgeProbes60(benchmark::State& state) {
  BusyRoom room;
  room.warm_up();
  for (auto _ : state) benchmark::DoNotOptimize(room.probe_all());
  // Two probes for each of 30 walkers. Nothing moves in the loop, so every iteration asks the same
  // questions.
  state.SetItemsProcessed(state.iterations() * 60);
}
BENCHMARK(BM_PhysicsGroundAndLedgeProbes60);

void BM_PhysicsLineOfSightRays29(benchmark::State& state) {
  BusyRoom room;
  room.warm_up();
  for (auto _ : state) benchmark::DoNotOptimize(room.line_of_sight_all());
  state.SetItemsProcessed(state.iterations() * 29);
}
BENCHMARK(BM_PhysicsLineOfSightRays29);

void BM_PhysicsTriggerStep300Bullets(benchmark::State& state) {
  BusyRoom room;
  room.warm_up();
  for (auto _ : state) {
    room.move_bullets();
    // The bullets move inside the timed loop so that overlaps change, which makes their moves part
    // of this figure.
    benchmark::DoNotOptimize(room.world.step_triggers().size());
  }
}
BENCHMARK(BM_PhysicsTriggerStep300Bullets);

void BM_PhysicsBusyRoomFrame(benchmark::State& state) {
  BusyRoom room;
  room.warm_up();
  for (auto _ : state) {
    // Moves come first so that the probes, rays and triggers work on this frame's positions.
    room.move_walkers();
    room.move_bullets();
    benchmark::DoNotOptimize(room.probe_all());
    benchmark::DoNotOptimize(room.line_of_sight_all());
    benchmark::DoNotOptimize(room.world.step_triggers().size());
  }
}
BENCHMARK(BM_PhysicsBusyRoomFrame);

}  // namespace
