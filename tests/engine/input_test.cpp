// Input sampled per tick: a key changes at most once per tick, so a tap shorter than a tick is
// seen as one tick held, and a held key never presses again.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/input/input.hpp"

namespace {
using engine::Input;
using engine::Key;
using engine::PadAxis;
using engine::PadButton;

// One letter a tick for `key`: D went down (and held), U went up, H held, '.' up and unchanged.
std::string sample(Key key, int ticks) {
  std::string out;
  for (int i = 0; i < ticks; ++i) {
    Input::begin_tick();
    char c = '.';
    if (Input::went_down(key) && Input::went_up(key))
      c = '!';  // both at once: the fault this guards against
    else if (Input::went_down(key))
      c = Input::held(key) ? 'D' : '?';
    else if (Input::went_up(key))
      c = 'U';
    else if (Input::held(key))
      c = 'H';
    out += c;
  }
  return out;
}

class InputTicks : public ::testing::Test {
 protected:
  void SetUp() override { Input::reset(); }
  void TearDown() override { Input::reset(); }
};

TEST_F(InputTicks, KeyEventsBetweenTicksAreSpreadOneChangePerTick) {
  struct Case {
    const char* name;
    std::vector<bool> queued;  // downs and ups queued before the first tick, in order
    const char* seen;
  } cases[] = {
      {"a tap between two ticks is held for one tick", {true, false}, "DU.."},
      {"two taps between two ticks press twice", {true, false, true, false}, "DUDU."},
      {"a repeated press of a held key does not press again", {true, true, true}, "DHHH"},
      {"a release of a key that is up changes nothing", {false, false}, "...."},
      {"press, release and press again end held", {true, false, true}, "DUDH"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Input::reset();
    for (bool down : c.queued) Input::queue_key(Key::W, down);
    EXPECT_EQ(sample(Key::W, static_cast<int>(std::string(c.seen).size())), c.seen);
  }
}

TEST_F(InputTicks, OtherKeysAreNotHeldBackByAWaitingTap) {
  Input::queue_key(Key::W, true);
  Input::queue_key(Key::W, false);
  Input::queue_key(Key::D, true);
  Input::begin_tick();
  EXPECT_TRUE(Input::went_down(Key::W));
  EXPECT_TRUE(Input::went_down(Key::D));
  // A release queued during the next tick's gap comes after the waiting one, in order.
  Input::queue_key(Key::W, true);
  Input::begin_tick();
  EXPECT_TRUE(Input::went_up(Key::W));
  Input::begin_tick();
  EXPECT_TRUE(Input::went_down(Key::W));
  EXPECT_TRUE(Input::held(Key::D));
}

TEST_F(InputTicks, ReleaseAllLetsGoOfKeysAndPadButtons) {
  Input::queue_key(Key::D, true);
  Input::queue_pad_button(PadButton::A, true);
  Input::queue_pad_axis(PadAxis::LeftX, 0.9f);
  Input::begin_tick();
  ASSERT_TRUE(Input::held(Key::D));
  ASSERT_TRUE(Input::held(PadButton::A));
  Input::release_all();
  Input::begin_tick();
  EXPECT_FALSE(Input::held(Key::D));
  EXPECT_TRUE(Input::went_up(PadButton::A));
  EXPECT_EQ(Input::axis(PadAxis::LeftX), 0.f);
}

TEST_F(InputTicks, StickHasAFifteenPercentDeadZoneAndRescalesTheRest) {
  struct Case {
    float raw, expected;
  } cases[] = {{0.f, 0.f}, {0.14f, 0.f}, {-0.149f, 0.f}, {0.575f, 0.5f}, {-1.f, -1.f}, {1.f, 1.f}};
  for (const Case& c : cases) EXPECT_NEAR(engine::apply_dead_zone(c.raw), c.expected, 1e-5f) << c.raw;
  EXPECT_EQ(engine::apply_dead_zone(std::numeric_limits<float>::quiet_NaN()), 0.f);
}

TEST_F(InputTicks, UnpluggingThePadReleasesItsButtonsAndCentresTheStick) {
  Input::queue_pad_connection(true);
  Input::queue_pad_button(PadButton::B, true);
  Input::queue_pad_axis(PadAxis::LeftX, -1.f);
  Input::begin_tick();
  EXPECT_EQ(Input::pads_connected(), 1);
  EXPECT_TRUE(Input::pad_added_this_tick());
  EXPECT_TRUE(Input::went_down(PadButton::B));
  EXPECT_FLOAT_EQ(Input::axis(PadAxis::LeftX), -1.f);
  Input::queue_pad_connection(false);
  Input::begin_tick();
  EXPECT_EQ(Input::pads_connected(), 0);
  EXPECT_TRUE(Input::pad_removed_this_tick());
  EXPECT_TRUE(Input::went_up(PadButton::B));
  EXPECT_EQ(Input::axis(PadAxis::LeftX), 0.f);
  Input::begin_tick();
  EXPECT_FALSE(Input::pad_removed_this_tick());
}

}  // namespace
