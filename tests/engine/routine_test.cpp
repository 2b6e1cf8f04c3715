/*
 * Checks when routines run, wait, nest and stop, using small coroutines that report through
 * references to the test's locals. Starting one runs it at once to its first wait, and the
 * fixture's tick() resumes it from there. Each routine belongs to a component, and its life ends
 * with that owner's deactivation or destruction. The referenced locals must outlive every resume
 * of the routine.
 */
#include <string>
#include <vector>

#include "engine_fixture.hpp"

namespace {

using engine::Routine;

struct Owner : engine::Component {};

class RoutineTest : public EngineTest {
 protected:
  // Created on first use and then shared, so deactivating this object stops every routine the test
  // started on it.
  Owner* owner() {
    if (!owner_) owner_ = world.create("owner")->add_component<Owner>();
    return owner_;
  }
  Owner* owner_ = nullptr;
};

Routine count_frames(int& n) {
  while (true) {
    ++n;
    co_await engine::next_frame();
  }
}

TEST_F(RoutineTest, StartRunsToTheFirstWaitAndResumesOncePerTick) {
  int n = 0;
  engine::start_routine(owner(), count_frames(n));
  EXPECT_EQ(n, 1);
  // The start itself counted once, so three ticks bring the count to 1 + 3 = 4.
  ticks(3);
  EXPECT_EQ(n, 4);
}

Routine wait_then(bool scaled, double seconds, bool& done) {
  if (scaled)
    co_await engine::wait_seconds(seconds);
  else
    co_await engine::wait_seconds_unscaled(seconds);
  done = true;
}

TEST_F(RoutineTest, ScaledWaitsStandStillAtTimeScaleZeroWhileUnscaledOnesRun) {
  bool scaled = false, unscaled = false;
  engine::Time::set_time_scale(0);
  tick();
  engine::start_routine(owner(), wait_then(true, 0.1, scaled));
  engine::start_routine(owner(), wait_then(false, 0.1, unscaled));
  // Ten ticks of 1/60 s are about 0.167 s of unscaled time, past the 0.1 s wait, while scaled time
  // has not moved.
  ticks(10);
  EXPECT_TRUE(unscaled);
  EXPECT_FALSE(scaled);
  engine::Time::set_time_scale(1);
  ticks(8);
  EXPECT_TRUE(scaled);
}

TEST_F(RoutineTest, SixTicksMakeATenthOfASecond) {
  bool done = false;
  tick();
  engine::start_routine(owner(), wait_then(true, 0.1, done));
  // Five ticks are about 0.083 s and the sixth reaches 0.1 s, so the wait must end on the tick
  // that reaches its time, not on the one after.
  ticks(5);
  EXPECT_FALSE(done);
  tick();
  EXPECT_TRUE(done);
}

Routine inner(std::vector<std::string>& log, bool waits) {
  log.emplace_back("inner begin");
  if (waits) co_await engine::next_frame();
  log.emplace_back("inner end");
}

Routine outer(std::vector<std::string>& log, bool inner_waits) {
  log.emplace_back("outer begin");
  co_await inner(log, inner_waits);
  log.emplace_back("outer end");
}

TEST_F(RoutineTest, NestedRoutinesRunInPlace) {
  std::vector<std::string> log;
  engine::start_routine(owner(), outer(log, false));
  EXPECT_EQ(log, (std::vector<std::string>{"outer begin", "inner begin", "inner end", "outer end"}))
      << "a nested routine that never waits finishes in the same step";
  log.clear();
  auto h = engine::start_routine(owner(), outer(log, true));
  // Only "outer begin" and "inner begin" so far: the inner wait suspends the outer routine as
  // well.
  EXPECT_EQ(log.size(), 2u);
  EXPECT_TRUE(world.routines().is_running(h));
  // A single tick finishes both, because the outer routine goes on in the same step in which the
  // inner one ends.
  tick();
  EXPECT_EQ(log.back(), "outer end");
  EXPECT_FALSE(world.routines().is_running(h));
}

Routine until_flag(const bool& flag, bool& done) {
  co_await engine::until([&] { return flag; });
  done = true;
}

TEST_F(RoutineTest, UntilChecksOncePerTick) {
  // The flag is true from the start, so only the rule about the earliest tick can delay the
  // routine.
  bool flag = true, done = false;
  engine::start_routine(owner(), until_flag(flag, done));
  EXPECT_FALSE(done) << "a wait ends at the earliest on the next tick";
  tick();
  EXPECT_TRUE(done);
}

// Lives in a coroutine frame and reports when that frame is destroyed. The bool it points to must
// still exist then, so the test has to end each guarded routine before its flags go out of scope.
struct Guard {
  bool* destroyed;
  ~Guard() { *destroyed = true; }
};

Routine guarded(bool& destroyed, int& n) {
  // NOLINTNEXTLINE(clang-analyzer-deadcode.DeadStores): the guard does its work in its destructor
  Guard g{&destroyed};
  while (true) {
    ++n;
    co_await engine::next_frame();
  }
}

TEST_F(RoutineTest, StopAndOwnerDeathDestroyTheFrame) {
  bool destroyed_a = false, destroyed_b = false, destroyed_c = false;
  int a = 0, b = 0, c = 0;
  auto ha = engine::start_routine(owner(), guarded(destroyed_a, a));
  engine::start_routine(owner(), guarded(destroyed_b, b));
  // The frame must be gone on return, without a tick. Both counters stand at 1 here, and the next
  // tick raises only b.
  engine::stop_routine(ha);
  EXPECT_TRUE(destroyed_a);
  tick();
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);

  owner()->object().set_active(false);  // deactivation stops routines
  EXPECT_TRUE(destroyed_b);

  auto* other = world.create("other")->add_component<Owner>();
  engine::start_routine(other, guarded(destroyed_c, c));
  world.destroy(&other->object());
  tick();
  EXPECT_TRUE(destroyed_c);
  EXPECT_EQ(c, 1) << "a routine does not resume once its owner is being destroyed";
}

// Takes the handle by reference because the caller assigns it only after start_routine() returns.
// A copy, or a read before the first wait, would give the empty handle.
Routine stops_itself(const engine::RoutineHandle& self, int& n) {
  co_await engine::next_frame();  // the handle is known by now
  ++n;
  // The coroutine is running here, and C++ allows a frame to be destroyed only while suspended, so
  // the stop can take full effect no earlier than the next co_await.
  engine::stop_routine(self);
  co_await engine::next_frame();
  ++n;
}

TEST_F(RoutineTest, ARoutineCanStopItself) {
  engine::RoutineHandle h;
  int n = 0;
  h = engine::start_routine(owner(), stops_itself(h, n));
  // The first tick reaches the stop. The other two would raise n to 2 if the routine were still
  // resumed.
  ticks(3);
  EXPECT_EQ(n, 1);
  EXPECT_FALSE(world.routines().is_running(h));
}

Routine end_of_frame_order(std::vector<std::string>& log) {
  co_await engine::end_of_frame();
  log.emplace_back("end_of_frame");
}

TEST_F(RoutineTest, EndOfFrameResumesAfterLateUpdateInTheSameTick) {
  std::vector<std::string> log;
  struct Late : engine::Component {
    std::vector<std::string>* log;
    void late_update() override { log->push_back("late_update"); }
  };
  world.create("late")->add_component<Late>()->log = &log;
  struct Starter : engine::Component {
    std::vector<std::string>* log;
    void update() override {
      // Started from update(), the routine reaches its end-of-frame wait before late updates run,
      // so the log shows which of the two comes first within one tick.
      if (!started) engine::start_routine(this, end_of_frame_order(*log));
      started = true;
    }
    bool started = false;
  };
  world.create("starter")->add_component<Starter>()->log = &log;
  tick();
  EXPECT_EQ(log, (std::vector<std::string>{"late_update", "end_of_frame"}));
}

}  // namespace
