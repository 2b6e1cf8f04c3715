// The hero on a gamepad, fed as the window feeds it: the stick and d-pad run, A jumps, B dashes,
// Start pauses and unplugging the pad pauses; recorded pad input replays as the same input.
#include <fstream>

#include "engine/input/input_script.hpp"
#include "player/player_controller_pc.hpp"
#include "player/trace_writer.hpp"
#include "tests/game/player_fixture.hpp"

using engine::Input;
using engine::PadAxis;
using engine::PadButton;
using vorlash::Upgrade;

namespace {
// Only queues the event, so a test must run a tick before it checks what the hero did.
void pad(PadButton b, bool down) { Input::queue_pad_button(b, down); }
// Both axes are queued on each call, so stick(1) also puts the vertical axis back to zero.
void stick(float x, float y = 0) {
  Input::queue_pad_axis(PadAxis::LeftX, x);
  Input::queue_pad_axis(PadAxis::LeftY, y);
}
}  // namespace

class PadTest : public HeroTest {
 protected:
  void ready() {
    floor(2000);
    spawn({-900, 0.02f, 0});
    // Queued before settle(), whose ticks take it in, so the pad is already connected when a test
    // sends its first button.
    Input::queue_pad_connection(true);
    ASSERT_TRUE(settle());
  }
  vorlash::PlayerController_PC* pc() {
    return hero->transform().parent()->object().get_component<vorlash::PlayerController_PC>();
  }
};

TEST_F(PadTest, StickAndDpadRunPastTheDeadZone) {
  ready();
  // The speeds fit a dead zone of 0.15 with the rest stretched to the full range: 0.575 gives
  // (0.575 - 0.15) / 0.85 = 0.5, half of 100 / 15, so about 3.33. An input of 0.14 falls below it
  // and gives nothing.
  struct Case {
    const char* what;
    float x;
    bool dpad_left;
    float speed;  // after two seconds
  } cases[] = {
      {"full right", 1.f, false, 100.f / 15.f},
      {"inside the dead zone", 0.14f, false, 0.f},
      {"half way past the dead zone", 0.575f, false, 0.5f * 100.f / 15.f},
      {"d-pad left", 0.f, true, -100.f / 15.f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    stick(c.x);
    if (c.dpad_left) pad(PadButton::DpadLeft, true);
    tick(120);
    EXPECT_NEAR(hero->dp.x, c.speed, 0.02f);
    EXPECT_EQ(hero->is_moving, c.speed != 0.f);
    // Stick and d-pad keep their last state between cases. Letting go and waiting a second brings
    // the hero back to rest, so one case cannot colour the next.
    stick(0);
    if (c.dpad_left) pad(PadButton::DpadLeft, false);
    tick(60);
  }
}

TEST_F(PadTest, AJumpsAndBDashesWithTheDash) {
  ready();
  pad(PadButton::A, true);
  tick();
  EXPECT_EQ(hero->jump_count, 1);
  // Take-off is at 8 and one tick of gravity takes 16 / 60 off, leaving about 7.73.
  EXPECT_GT(hero->dp.y, 7.f);
  pad(PadButton::A, false);
  tick();
  EXPECT_LT(hero->dp.y, 3.f) << "an early release cuts the rise";
  tick(90);
  ASSERT_TRUE(hero->is_grounded());

  pad(PadButton::B, true);
  pad(PadButton::B, false);
  tick(2);
  EXPECT_TRUE(hero->dash_enabled) << "no dash without the perk";
  // With the perk owned, the same button must now dash. The result has to exceed 30, far above the
  // running speed of about 6.67, so running alone cannot pass.
  hero->run_upgrades[Upgrade::DASH] = 1;
  stick(1);
  tick(30);
  pad(PadButton::B, true);
  tick();
  EXPECT_FALSE(hero->dash_enabled);
  EXPECT_GT(hero->dp.x, 30.f);
}

TEST_F(PadTest, StartOrUnpluggingStopsPlayUntilAnyPress) {
  for (bool unplug : {false, true}) {
    SCOPED_TRACE(unplug ? "unplugged" : "start");
    // The framework calls SetUp once per test, so the second pass rebuilds the engine and fixture
    // by hand.
    eng.reset();
    SetUp();
    ready();
    stick(1);
    tick(30);
    if (unplug)
      Input::queue_pad_connection(false);
    else
      pad(PadButton::Start, true);
    tick();
    EXPECT_TRUE(engine::Time::is_paused());
    EXPECT_TRUE(pc()->holds_play_stopped());
    // The stick is still held right here, so an unchanged x shows that time has stopped, not that
    // the input ended.
    float x = pos().x;
    tick(120);
    EXPECT_FLOAT_EQ(pos().x, x) << "time stands still";
    EXPECT_TRUE(engine::Time::is_paused());
    // Going on takes a press; that press neither jumps nor moves.
    if (!unplug) pad(PadButton::Start, false);
    // W is a jump key, so a jump count of zero shows the press was used up by going on.
    key(engine::Key::W, true);
    tick();
    EXPECT_FALSE(engine::Time::is_paused());
    EXPECT_EQ(hero->jump_count, 0);
    key(engine::Key::W, false);
    // In the unplugged pass the pad is still missing here. Play must go on all the same: losing
    // the pad pauses once, its absence does not.
    tick(2);
    EXPECT_FALSE(engine::Time::is_paused());
  }
}

TEST(PadScript, ParsesPadLinesAndRefusesBadOnes) {
  std::string error;
  auto s = engine::InputScript::parse(
      "1 pad added\n2 pad down A\n3 pad axis LEFTX -0.5\n4 pad up START\n9 pad removed\n", &error);
  ASSERT_TRUE(s) << error;
  ASSERT_EQ(s->events().size(), 5u);
  EXPECT_EQ(s->events()[0].kind, engine::ScriptEvent::Kind::PadAdded);
  EXPECT_EQ(s->events()[1].button, PadButton::A);
  EXPECT_TRUE(s->events()[1].down);
  EXPECT_EQ(s->events()[2].axis, PadAxis::LeftX);
  EXPECT_FLOAT_EQ(s->events()[2].value, -0.5f);
  EXPECT_EQ(s->events()[3].button, PadButton::Start);
  EXPECT_EQ(s->events()[4].kind, engine::ScriptEvent::Kind::PadRemoved);
  // One fault each: an unknown button, a value outside the range, an axis that is not accepted, an
  // unknown word and nan. The last needs its own check, since comparisons with nan are false and
  // can slip past a plain range test.
  for (const char* bad : {"1 pad down Z\n", "1 pad axis LEFTX 2\n", "1 pad axis RIGHTX 0\n", "1 pad wobble\n",
                          "1 pad axis LEFTX nan\n"}) {
    EXPECT_FALSE(engine::InputScript::parse(bad, &error)) << bad;
    EXPECT_NE(error.find("input line 1"), std::string::npos) << error;
  }
}

TEST_F(PadTest, RecordedPadPlayReplaysToTheSameTrace) {
  const std::string dir = ::testing::TempDir();
  const std::string record = dir + "/pad_record.txt";
  std::string traces[2];
  for (int run = 0; run < 2; ++run) {
    eng.reset();
    SetUp();
    floor(2000);
    spawn({-900, 0.02f, 0});
    const std::string trace = dir + "/pad_trace" + std::to_string(run) + ".jsonl";
    std::string error;
    ASSERT_TRUE(vorlash::install_hero_io(*eng, run == 0 ? "" : record, trace, run == 0 ? record : "", &error)) << error;
    if (run == 0) {
      Input::queue_pad_connection(true);
      tick(5);
      stick(0.7f);
      tick(20);
      pad(PadButton::A, true);
      tick(8);
      pad(PadButton::A, false);
      stick(-0.3f, -0.9f);
      tick(30);
      stick(0);
      tick(40);
    } else {
      // The same length as the recorded run: 5 + 20 + 8 + 30 + 40 = 103 ticks. Another count would
      // make the traces differ in length.
      tick(103);
    }
    // The hook is dropped before the file is read back, so no later tick can write to it.
    eng->on_tick_end = nullptr;
    std::ifstream in(trace);
    traces[run].assign(std::istreambuf_iterator<char>(in), {});
  }
  // Two empty traces would also be equal, so the first must hold real content.
  EXPECT_GT(traces[0].size(), 1000u);
  EXPECT_EQ(traces[0], traces[1]);
}
