// Played time: unscaled ticks count, paused play counts, time out of focus or minimised does not.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/time.hpp"
#include "engine/platform/engine.hpp"
#include "engine/scene/world.hpp"
#include "game/gi.hpp"
#include "game/played_time.hpp"
#include "game/save/save_system.hpp"

namespace {

// Runs a headless engine with just the played-time counter in it and measures how much the static
// total grows over 60 ticks in each of six situations. The steps share one world and run in order,
// so each starts in the state the earlier ones left. The time scale stays at 0 from the second
// step on, which means the later gains are also measured while play is paused.
TEST(PlayedTime, CountsUnscaledTicksWhileTheWindowHasFocus) {
  vorlash::GI::reset_static_state();
  vorlash::set_save_directory(::testing::TempDir() + "/played_time");
  engine::Engine eng(engine::EngineConfig{.headless = true});
  ASSERT_TRUE(eng.start());
  engine::create_object("GI")->add_component<vorlash::Played_Time_Counter>();
  // A reference to the static total, so each read below sees what the counter has added.
  float& played = vorlash::GI::time_that_the_player_played_the_game;
  played = 100;
  struct Step {
    const char* what;
    void (*apply)(engine::World&);
    float gained;  // over 60 ticks
  } steps[] = {
      {"playing", [](engine::World&) {}, 1.f},
      {"paused play", [](engine::World&) { engine::Time::set_time_scale(0); }, 1.f},
      {"out of focus", [](engine::World& w) { w.broadcast_application_focus(false); }, 0.f},
      {"back in focus", [](engine::World& w) { w.broadcast_application_focus(true); }, 1.f},
      {"minimised", [](engine::World& w) { w.broadcast_application_pause(true); }, 0.f},
      {"restored", [](engine::World& w) { w.broadcast_application_pause(false); }, 1.f},
  };
  eng.tick();  // the counter's first tick starts it
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.apply(eng.world());
    // Gains are measured from here, so the starting 100 and earlier steps do not matter.
    float before = played;
    for (int i = 0; i < 60; ++i) eng.tick();
    EXPECT_NEAR(played - before, s.gained, 1e-3f);
  }
  // The time scale is static and outlives this engine, so it is put back for the tests that
  // follow.
  engine::Time::set_time_scale(1);
}

}  // namespace
