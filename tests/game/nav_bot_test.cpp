// The navigation bot's hero model against the real hero, and the bot driving the real hero through
// small built rooms by keys alone.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "bot/nav_bot.hpp"
#include "bot/nav_model.hpp"
#include "bot/nav_planner.hpp"
#include "tests/game/player_fixture.hpp"

namespace vorlash {
namespace {

class NavBotTest : public HeroTest {
 protected:
  HeroMotion motion() const { return HeroMotion::of(*hero, 1.f / 60.f); }

  // Plays `mv` on the real hero from where it stands and on the model; returns the largest
  // distance between their feet over the flight, and whether both came down.
  float replay(const Maneuver& mv, bool* both_landed = nullptr) {
    HeroMotion m = motion();
    NavRoom room = NavRoom::from_colliders(m);
    NavBot reader;
    HeroState start = reader.read_hero(*hero);
    std::vector<HeroState> trace;
    Flight f = fly(room, m, start, mv, 0, -1, false, &trace);
    float worst = 0;
    bool was_jump = false;
    int air = -1;
    HeroState s = start;
    bool real_landed = false;
    for (size_t t = 0; t + 1 < trace.size(); ++t) {
      TickInput in = mv.input(static_cast<int>(t), air, s, m);
      if (in.dir != 0) {
        key(in.dir < 0 ? engine::Key::A : engine::Key::D, true);
        key(in.dir < 0 ? engine::Key::D : engine::Key::A, false);
      } else {
        key(engine::Key::A, false);
        key(engine::Key::D, false);
      }
      if (in.jump != was_jump) key(engine::Key::W, in.jump);
      key(engine::Key::S, in.drop);
      was_jump = in.jump;
      tick();
      s = reader.read_hero(*hero);
      if (air >= 0)
        ++air;
      else if (!s.grounded)
        air = 0;
      const HeroState& p = trace[t + 1];
      if (std::getenv("NAV_DEBUG"))
        std::printf("t%zu in(%d,%d,%d) model %.3f %.3f %.3f %.3f g%d | real %.3f %.3f %.3f %.3f g%d\n", t, in.dir,
                    in.jump, in.drop, p.feet.x, p.feet.y, p.dp.x, p.dp.y, p.grounded, s.feet.x, s.feet.y, s.dp.x,
                    s.dp.y, s.grounded);
      worst = std::max({worst, std::fabs(p.feet.x - s.feet.x), std::fabs(p.feet.y - s.feet.y)});
      real_landed = air >= 0 && s.grounded;
    }
    if (both_landed) *both_landed = f.stand >= 0 && real_landed;
    key(engine::Key::A, false);
    key(engine::Key::D, false);
    key(engine::Key::W, false);
    key(engine::Key::S, false);
    tick();
    return worst;
  }
};

TEST_F(NavBotTest, MotionIsReadFromTheHero) {
  spawn();
  HeroMotion m = motion();
  EXPECT_FLOAT_EQ(m.jump_velocity, 8);
  EXPECT_FLOAT_EQ(m.half_gravity(), -16);
  EXPECT_NEAR(m.run_speed(), 6.67f, 0.01f);
  EXPECT_EQ(m.extra_jumps, 1);
  EXPECT_FLOAT_EQ(m.jump_height(), 2);
  EXPECT_FLOAT_EQ(m.reach_height(), 4);
  EXPECT_FLOAT_EQ(m.radius, 0.3f);
  EXPECT_FLOAT_EQ(m.height, 1.2f);
}

// The bot trusts its model for whole flights, so the model must follow the hero tick for tick.
TEST_F(NavBotTest, ModelFollowsTheHeroThroughFlights) {
  struct Case {
    const char* name;
    Maneuver mv;
  };
  Maneuver full;
  full.target_x = 3;
  Maneuver hop = full;
  hop.hold_first = 6;
  Maneuver twice = full;
  twice.hold_first = 17;
  twice.second_at = 18;
  twice.target_x = -4;
  Maneuver onto = full;  // up through the platform and onto it
  onto.target_x = 6;
  onto.hold_first = 17;
  onto.second_at = 18;
  Maneuver drop;
  drop.kind = Maneuver::Kind::Drop;
  drop.target_x = 6;
  for (const Case& c : {Case{"full", full}, Case{"hop", hop}, Case{"double", twice}, Case{"onto platform", onto}}) {
    SetUp();
    floor();
    platform(6, 2.5f, 3);
    spawn({0, 0.02f, 0});
    ASSERT_TRUE(settle());
    bool landed = false;
    EXPECT_LT(replay(c.mv, &landed), 0.03f) << c.name;
    EXPECT_TRUE(landed) << c.name;
    if (std::string(c.name) == "onto platform") {
      EXPECT_NEAR(pos().y, 2.65f, 0.02f);
      EXPECT_LT(replay(drop, &landed), 0.03f) << "drop";
      EXPECT_TRUE(landed) << "drop";
      EXPECT_NEAR(pos().y, 0, 0.02f);
    }
    TearDown();
  }
}

// The model moves by the hero's own motion step: a hero whose template keeps a longer jump buffer
// than the usual 0.2 s is followed tick for tick through a short hop, an air jump over a one-way
// platform's end and a press 0.3 s before landing, which both take as a jump on the landing tick.
TEST_F(NavBotTest, ModelMovesByTheHerosOwnRulesTickForTick) {
  floor();
  platform(3, 2.5f, 3);
  spawn({0, 0.02f, 0});
  ASSERT_TRUE(settle());
  hero->jump_buffer_time = 0.35f;
  const HeroMotion m = motion();
  ASSERT_FLOAT_EQ(m.jump_buffer_time, 0.35f);
  const NavRoom room = NavRoom::from_colliders(m);
  NavBot reader;
  auto keys = [](int t, int late_press) {
    TickInput in;
    in.dir = 1;
    in.jump = t < 4 || (t >= 10 && t < 30) || t == late_press;
    return in;
  };
  // Where the flight comes down without the late press.
  HeroState s = reader.read_hero(*hero);
  int land = -1;
  bool was_jump = false;
  for (int t = 0; t < 240 && land < 0; ++t) {
    TickInput in = keys(t, -1);
    if (step_hero(room, m, s, in, was_jump).landed && t > 5) land = t;
    was_jump = in.jump;
  }
  ASSERT_GT(land, 40);
  const int late = land - 18;

  HeroState model = reader.read_hero(*hero);
  was_jump = false;
  float worst = 0;
  for (int t = 0; t <= land; ++t) {
    TickInput in = keys(t, late);
    step_hero(room, m, model, in, was_jump);
    key(engine::Key::D, true);
    if (in.jump != was_jump) key(engine::Key::W, in.jump);
    was_jump = in.jump;
    tick();
    HeroState real = reader.read_hero(*hero);
    worst = std::max({worst, std::fabs(real.feet.x - model.feet.x), std::fabs(real.feet.y - model.feet.y),
                      std::fabs(real.dp.y - model.dp.y)});
  }
  EXPECT_LT(worst, 1e-3f);
  EXPECT_EQ(hero->jump_count, 1) << "the hero jumped on landing";
  EXPECT_GT(hero->dp.y, 6.f);
  EXPECT_EQ(model.jump_count, 1) << "the model jumped on landing";
  EXPECT_GT(model.dp.y, 6.f);
  key(engine::Key::D, false);
}

// Ice hardly slows the hero by itself: a bot that lets go and coasts onto a take-off point waits
// seconds there for the slide to die down (about twice the bounds here). Braking with the opposite
// key, the hero is up on a block across the ice soon after the run would take it there.
TEST_F(NavBotTest, OnIceBrakesOntoTheTakeOffPointInsteadOfCoasting) {
  struct Case {
    float block_x, seconds;
  };
  for (Case c : {Case{4, 3}, Case{-4, 3}, Case{9, 4}, Case{-9, 4}}) {
    SCOPED_TRACE(c.block_x);
    SetUp();
    floor(40, "IceGround");
    ground({c.block_x, 0.5f}, {2, 1}, "Ground");
    spawn({0, 0.02f, 0});
    ASSERT_TRUE(settle());
    NavBot bot;
    bot.begin_room({c.block_x, 1});
    int t = 0;
    for (; t < 600 && bot.status() != NavStatus::Arrived; ++t) {
      bot.step();
      tick();
    }
    EXPECT_EQ(bot.status(), NavStatus::Arrived) << bot.failure();
    EXPECT_LE(static_cast<float>(t) / 60, c.seconds) << "the hero ended at (" << pos().x << ", " << pos().y << ")";
    bot.release_keys();
    TearDown();
  }
}

struct Course {
  const char* name;
  std::vector<engine::Vec4> grounds;  // x, y, width, height
  std::vector<engine::Vec3> plats;    // x, y, width
  engine::Vec2 entry, exit;
  bool reachable;
};

class NavBotCourseTest : public NavBotTest, public ::testing::WithParamInterface<Course> {};

TEST_P(NavBotCourseTest, ReachesTheExitByKeysOrSaysWhereItStopped) {
  const Course& c = GetParam();
  for (const engine::Vec4& g : c.grounds) ground({g.x, g.y}, {g.z, g.w});
  for (const engine::Vec3& p : c.plats) platform(p.x, p.y, p.z);
  GI::level.exit = c.exit;
  spawn({c.entry.x, c.entry.y, 0});
  tick(2);
  NavBot bot({.max_ticks = 1800});
  bot.begin_room(c.exit);
  int ticks = 0;
  auto at_exit = [&] {
    engine::Vec3 p = pos();
    return std::hypot(p.x - c.exit.x, p.y - c.exit.y) <= 1.0f;
  };
  while (!at_exit() && bot.status() != NavStatus::Failed && ticks < 2000) {
    bot.step();
    tick();
    ++ticks;
  }
  if (c.reachable) {
    EXPECT_TRUE(at_exit()) << c.name << ": " << bot.failure();
  } else {
    EXPECT_EQ(bot.status(), NavStatus::Failed) << c.name;
    EXPECT_NE(bot.failure().find("hero at"), std::string::npos) << bot.failure();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Courses, NavBotCourseTest,
    ::testing::Values(
        Course{"flat", {{0, -1, 40, 2}}, {}, {-10, 0.02f}, {10, 0.5f}, true},
        // Up two platforms through their undersides.
        Course{"climb platforms", {{0, -1, 40, 2}}, {{-4, 2.5f, 3}, {0, 5, 3}}, {-8, 0.02f}, {0, 5.65f}, true},
        // The exit lies under the platform the hero starts on.
        Course{"drop through", {{0, -1, 40, 2}}, {{0, 2, 8}}, {0, 2.2f}, {0.5f, 0.5f}, true},
        // A gap of five units between two floors.
        Course{"gap", {{-10, -1, 16, 2}, {11, -1, 16, 2}}, {}, {-8, 0.02f}, {8, 0.5f}, true},
        // A ledge 3.5 high needs the double jump.
        Course{"ledge", {{0, -1, 40, 2}, {8, 1.75f, 8, 3.5f}}, {}, {-8, 0.02f}, {9, 4}, true},
        // A wall of 6 cannot be climbed.
        Course{"wall", {{0, -1, 40, 2}, {8, 3, 8, 6}}, {}, {-8, 0.02f}, {9, 6.5f}, false}),
    [](const ::testing::TestParamInfo<Course>& info) {
      std::string name = info.param.name;
      for (char& ch : name)
        if (ch == ' ') ch = '_';
      return name;
    });

}  // namespace
}  // namespace vorlash
