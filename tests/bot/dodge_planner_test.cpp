// The dodge planner's look ahead against the plain one (play a tick, test every mover, repeat):
// the answer, and which mover touches first, must be the same for any shots, bodies and lobs
// around the hero, whatever part of them the planner leaves out as too far away.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "bot/dodge_planner.hpp"

namespace vorlash {
namespace {

int plain_first_touch(const DodgeSituation& s, const DodgeMove& move, bool release_first, int ticks, const Mover** by) {
  HeroState h = s.hero;
  bool was_jump = s.was_jump;
  for (int i = 0; i < ticks; ++i) {
    TickInput in = dodge_input(move, i, release_first);
    step_hero(*s.room, s.motion, h, in, was_jump);
    was_jump = in.jump;
    float t = static_cast<float>(i + 1) * s.motion.dt;
    for (const Mover& m : s.movers)
      if (touches(m, t, {h.feet.x, h.feet.y}, s.shape)) {
        *by = &m;
        return i;
      }
  }
  return -1;
}

TEST(DodgePlanner, LookAheadAgreesWithThePlainOneOnRandomRooms) {
  HeroMotion motion;
  NavRoom room =
      NavRoom::from_boxes({{-30, -2, 30, 0}, {-30, 0, -29, 20}, {29, 0, 30, 20}}, {{-6, 2.5f, 6, 2.8f}}, motion);
  std::mt19937 rng(17);
  auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
  int touched = 0, cases = 0;
  for (int round = 0; round < 400; ++round) {
    std::vector<Mover> movers;
    int n = std::uniform_int_distribution<int>(0, 30)(rng);
    for (int k = 0; k < n; ++k) {
      Mover m{.at = {uniform(-20, 20), uniform(-1, 10)}, .v = {uniform(-15, 15), uniform(-10, 10)}};
      switch (k % 3) {
        case 0: m.radius = uniform(0.05f, 0.6f); break;
        case 1:
          m.radius = uniform(0.3f, 1.5f);
          m.body = true;
          break;
        default:
          m.curve = true;
          m.radius = uniform(0.1f, 2.f);
          m.p0 = m.at;
          m.p1 = {uniform(-20, 20), uniform(4, 14)};
          m.p2 = {uniform(-20, 20), 0};
          m.u = uniform(0, 1);
          m.rate = uniform(0.2f, 2);
      }
      movers.push_back(m);
    }
    HeroState hero;
    hero.feet.x = uniform(-10, 10);
    hero.feet.y = round % 4 == 0 ? uniform(0.5f, 4) : 0;
    hero.dp.x = uniform(-6, 6);
    hero.grounded = hero.feet.y == 0;
    DodgeSituation s{&room, motion, hero, round % 5 == 0, movers, {}};
    for (const DodgeMove& move : dodge_moves(round % 2 ? 1 : -1)) {
      for (int ticks : {1, 7, 8, 9, 24, 40}) {
        const Mover* want_by = nullptr;
        const Mover* got_by = nullptr;
        int want = plain_first_touch(s, move, s.was_jump, ticks, &want_by);
        int got = first_touch(s, move, 0, s.was_jump, ticks, &got_by);
        ASSERT_EQ(got, want) << "round " << round << ", ticks " << ticks;
        ASSERT_EQ(got_by, want_by) << "round " << round << ", ticks " << ticks;
        ++cases;
        touched += want >= 0;
      }
    }
  }
  // Both kinds of answer were asked for plenty.
  EXPECT_GT(touched, cases / 10);
  EXPECT_LT(touched, cases - cases / 10);
}

}  // namespace
}  // namespace vorlash
