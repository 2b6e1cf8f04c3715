// Trigger enter/stay/exit events across steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "tests/physics/scene_helpers.hpp"

namespace physics_test {
namespace {

using engine::TriggerEvent;
using engine::TriggerPhase;

// The parts of a trigger event that most tests here compare. User data is left out, so a test that
// needs it reads the events directly.
struct Seen {
  TriggerPhase phase;
  ColliderId trigger;
  ColliderId other;
  bool operator==(const Seen&) const = default;
};

// Advances the triggers by one step and copies the events out, so results of several steps can be
// kept side by side and compared later.
std::vector<Seen> step(PhysicsWorld& w) {
  std::vector<Seen> out;
  for (const TriggerEvent& e : w.step_triggers()) out.push_back({e.phase, e.trigger, e.other});
  return out;
}

// The radius of 0.1 is repeated as the query radius in the tests that check events against
// overlap_sphere; change them together.
ColliderId add_bullet(PhysicsWorld& w, Vec2 at, int layer = 0) {
  return w.create({.shape = ColliderShape::sphere(0.1f), .layer = layer, .is_trigger = true}, at);
}

// The body spans x from -0.5 to 0.5. The bullet is clear of it at -2, on its left face at -0.5,
// and clear again at 2. Exit is reported once, on the first step without overlap, and the step
// after that is silent.
TEST(Triggers, EnterThenStayThenExitAsABulletCrossesABody) {
  PhysicsWorld w;
  ColliderId body = w.create({.shape = ColliderShape::box({0.5f, 0.5f})}, {0, 0});
  ColliderId bullet = add_bullet(w, {-2, 0});
  const float xs[] = {-2, -0.5f, 0, 0.5f, 2, 3};
  std::vector<std::vector<Seen>> got;
  for (float x : xs) {
    w.set_position(bullet, {x, 0});
    got.push_back(step(w));
  }
  using P = TriggerPhase;
  std::vector<std::vector<Seen>> expected = {
      {}, {{P::Enter, bullet, body}}, {{P::Stay, bullet, body}}, {{P::Stay, bullet, body}}, {{P::Exit, bullet, body}},
      {}};
  EXPECT_EQ(got, expected);
}

// Both balls lie inside the zone, and a has the lower slot, so its exit comes first. The remove
// and the disable happen between steps and must surface as exits in the next one, or whoever
// tracks the pair would wait for an end that never comes.
TEST(Triggers, RemovedOrDisabledCollidersEndTheirPairsWithExit) {
  PhysicsWorld w;
  ColliderId zone = w.create({.shape = ColliderShape::box({2, 2}), .is_trigger = true, .user_data = 11});
  ColliderId a = w.create({.shape = ColliderShape::sphere(0.3f), .user_data = 21});
  ColliderId b = w.create({.shape = ColliderShape::sphere(0.3f), .user_data = 22}, {1, 0});
  ASSERT_EQ(step(w).size(), 2u);
  w.remove(a);
  w.set_enabled(b, false);
  // Read directly rather than through step(), because the user data is checked as well. The value
  // 21 has to outlive the removal of a.
  std::span<const TriggerEvent> events = w.step_triggers();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].phase, TriggerPhase::Exit);
  EXPECT_EQ(events[0].other, a);
  EXPECT_EQ(events[0].other_user_data, 21u) << "the owner of a removed collider is still named";
  EXPECT_EQ(events[0].trigger_user_data, 11u);
  EXPECT_EQ(events[1].phase, TriggerPhase::Exit);
  EXPECT_EQ(events[1].other, b);
  EXPECT_TRUE(step(w).empty());
  w.set_enabled(b, true);
  // Being switched on again starts a new pair, so the phase is Enter and not Stay. Removing the
  // zone itself then ends the pair from the trigger's side.
  EXPECT_EQ(step(w), (std::vector<Seen>{{TriggerPhase::Enter, zone, b}}));
  w.remove(zone);
  EXPECT_EQ(step(w), (std::vector<Seen>{{TriggerPhase::Exit, zone, b}}));
}

// Nothing moves in this test: the bullet lies inside both the hero and the enemy throughout, so
// each event comes from a switch. Silencing a pair that is already touching ends it with Exit, and
// allowing it again begins it with Enter.
TEST(Triggers, LayerMatrixAndPairSwitchSilenceAPair) {
  PhysicsWorld w;
  ColliderId bullet = add_bullet(w, {0, 0}, 12);
  ColliderId hero = add_hero(w, {0, -0.5f});
  ColliderId enemy = w.create({.shape = ColliderShape::sphere(0.5f), .layer = engine::kLayerEnemy}, {0, 0});
  w.set_layer_collision(12, engine::kLayerPlayer, false);
  EXPECT_EQ(step(w), (std::vector<Seen>{{TriggerPhase::Enter, bullet, enemy}}));
  w.ignore_collision(bullet, enemy);
  EXPECT_EQ(step(w), (std::vector<Seen>{{TriggerPhase::Exit, bullet, enemy}}));
  w.set_layer_collision(12, engine::kLayerPlayer, true);
  // Only the hero appears: the enemy pair is still ignored and its exit has already been reported.
  EXPECT_EQ(step(w), (std::vector<Seen>{{TriggerPhase::Enter, bullet, hero}}));
}

// The bullets are made in the order right, left, middle, so sorting by x would give a different
// list. Events go by the trigger's slot and then by the other's. The solid body is always the
// other side here, although it holds the lowest slot.
TEST(Triggers, EventsComeInSlotOrderWhateverThePositions) {
  PhysicsWorld w;
  ColliderId body = w.create({.shape = ColliderShape::box({10, 1})});
  ColliderId right = add_bullet(w, {5, 0});
  ColliderId left = add_bullet(w, {-5, 0});
  ColliderId middle = add_bullet(w, {0, 0});
  // Triggers overlapping each other form one pair, led by the lower slot.
  ColliderId twin = add_bullet(w, {0.05f, 0});
  using P = TriggerPhase;
  EXPECT_EQ(step(w), (std::vector<Seen>{{P::Enter, right, body},
                                        {P::Enter, left, body},
                                        {P::Enter, middle, body},
                                        {P::Enter, middle, twin},
                                        {P::Enter, twin, body}}));
}

// The bullets are 0.31 apart and at seven heights, so some touch a solid and some fall in the gaps
// or pass above.
TEST(Triggers, ManyBulletsGiveTheSameEventsAsABruteForceCheck) {
  PhysicsWorld w;
  std::vector<ColliderId> solids;
  for (int i = 0; i < 12; ++i) solids.push_back(add_box(w, {i * 2.f, -1}, {i * 2.f + 1.5f, 0.5f}));
  std::vector<ColliderId> bullets;
  for (int i = 0; i < 80; ++i) {
    bullets.push_back(add_bullet(w, {i * 0.31f, (i % 7) * 0.2f - 0.4f}, engine::kLayerEnemy));
  }
  // Bullets close to one another would otherwise form pairs of their own, which the count below
  // does not include.
  w.set_layer_collision(engine::kLayerEnemy, engine::kLayerEnemy, false);
  size_t expected = 0;
  for (ColliderId b : bullets) {
    for (ColliderId s : solids) {
      // Room for 16 with only 12 solids, so the query is never cut short. It returns all solids
      // near the bullet, and comparing with s counts each pair once.
      std::array<ColliderId, 16> out{};
      size_t n = w.overlap_sphere(w.position(b), 0.1f, kGroundMask, out);
      for (size_t i = 0; i < n; ++i) expected += out[i] == s;
    }
  }
  // Guards against a layout in which nothing touches, where the final comparison would pass
  // without testing anything.
  ASSERT_GT(expected, 10u);
  EXPECT_EQ(step(w).size(), expected);
}

// The sweep keeps its order from step to step; bullets that overtake one another, vanish, come
// back in freed slots or arrive in a crowd must still give exactly the pairs a full check finds.
TEST(Triggers, KeptSweepOrderFindsEveryPairWhileThingsMoveComeAndGo) {
  PhysicsWorld w;
  std::vector<ColliderId> solids;
  for (int i = 0; i < 10; ++i) solids.push_back(add_box(w, {i * 3.f, -1}, {i * 3.f + 1.f, 1}));
  w.set_layer_collision(engine::kLayerEnemy, engine::kLayerEnemy, false);
  struct Bullet {
    ColliderId id;
    Vec2 velocity;
  };
  std::vector<Bullet> bullets;
  uint32_t seed = 12345;
  // A small generator of its own, so the run repeats exactly. Unsigned overflow wraps by
  // definition, and the upper 24 bits divided by 2^24 give a float from 0 up to but not including
  // 1, with no rounding.
  auto rnd = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / 16777216.f;
  };
  // Values inside braces are evaluated left to right, so x, y and speed draw from the generator in
  // a fixed order. Speeds lie between -0.4 and 0.4 per frame, enough for bullets to overtake one
  // another.
  auto spawn = [&](int n) {
    for (int i = 0; i < n; ++i) {
      ColliderId id = add_bullet(w, {rnd() * 30, rnd() * 2 - 1}, engine::kLayerEnemy);
      bullets.push_back({id, {(rnd() - 0.5f) * 0.8f, 0}});
    }
  };
  spawn(40);
  size_t pairs_seen = 0;
  for (int frame = 0; frame < 200; ++frame) {
    for (Bullet& b : bullets) w.set_position(b.id, w.position(b.id) + b.velocity);
    // Frames 3, 10, 17 and so on take three out and put two in, so slots are reused and the crowd
    // shrinks by one each time. By frame 100 that has happened 14 times, leaving 26 of the first
    // 40 before the hundred arrive.
    if (frame % 7 == 3) {  // a few leave from the middle of the list
      for (int k = 0; k < 3 && !bullets.empty(); ++k) {
        size_t at = static_cast<size_t>(rnd() * static_cast<float>(bullets.size())) % bullets.size();
        w.remove(bullets[at].id);
        bullets.erase(bullets.begin() + static_cast<std::ptrdiff_t>(at));
      }
      spawn(2);
    }
    if (frame == 100) spawn(100);  // a crowd at once
    // Enter and Stay together are the pairs touching now; Exit names a pair that has just ended
    // and must be left out.
    std::vector<std::pair<uint32_t, uint32_t>> live;
    for (const TriggerEvent& e : w.step_triggers())
      if (e.phase != TriggerPhase::Exit) live.emplace_back(e.trigger.index, e.other.index);
    std::vector<std::pair<uint32_t, uint32_t>> expected;
    for (const Bullet& b : bullets) {
      std::array<ColliderId, 16> out{};
      size_t n = w.overlap_sphere(w.position(b.id), 0.1f, kGroundMask, out);
      for (size_t i = 0; i < n; ++i) expected.emplace_back(b.id.index, out[i].index);
    }
    // Erasing and slot reuse leave the bullet list out of slot order, so both lists are sorted
    // before they are compared.
    std::sort(live.begin(), live.end());
    std::sort(expected.begin(), expected.end());
    ASSERT_EQ(live, expected) << "frame " << frame;
    pairs_seen += live.size();
  }
  EXPECT_GT(pairs_seen, 100u);
}

}  // namespace
}  // namespace physics_test

namespace physics_test {
namespace {

// Same inputs, same outputs: two worlds fed the same frames end bit-identical, events included.
TEST(Determinism, TwoRunsOfTheSameFramesAgreeExactly) {
  // Each call builds a fresh world, so nothing can carry over from the first run to the second.
  auto run = [] {
    PhysicsWorld w;
    for (int i = 0; i < 10; ++i) add_box(w, {i * 1.f, -1}, {i + 1.f, 0});
    // A wall at the end of the floor: 120 frames of 0.09 would carry a walker 10.8 units, so
    // blocked movement is part of the comparison too.
    add_box(w, {10, -1}, {11, 5});
    std::vector<ColliderId> walkers;
    for (int i = 0; i < 5; ++i) walkers.push_back(add_hero(w, {i * 1.7f, 0.3f * i}));
    std::vector<ColliderId> bullets;
    for (int i = 0; i < 20; ++i) bullets.push_back(add_bullet(w, {i * 0.5f, 0.5f}));
    std::vector<float> trace;
    for (int f = 0; f < 120; ++f) {
      for (size_t i = 0; i < walkers.size(); ++i) w.move_controller(walkers[i], {0.09f, -0.05f + 0.01f * float(i)});
      for (ColliderId b : bullets) w.set_position(b, w.position(b) + Vec2{0.07f, 0});
      // Packs an event into one number; the factor of 4 leaves room for a phase from 0 to 3 beside
      // the slot. Such small whole numbers are exact in a float.
      for (const TriggerEvent& e : w.step_triggers()) trace.push_back(float(e.phase) + float(e.other.index) * 4);
    }
    for (ColliderId id : walkers) {
      trace.push_back(w.position(id).x);
      trace.push_back(w.position(id).y);
    }
    return trace;
  };
  std::vector<float> first = run();
  // The final positions of five walkers give 10 numbers by themselves, so more than 10 proves that
  // at least one trigger event was recorded.
  EXPECT_GT(first.size(), 10u);
  EXPECT_EQ(first, run());
}

}  // namespace
}  // namespace physics_test
