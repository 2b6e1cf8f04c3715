// Gamepads through SDL's game-controller interface, in the real window loop: a virtual pad is
// plugged in, pressed, pushed and unplugged, and the tick's input shows each step.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/engine.hpp"

namespace {
using engine::Input;
using engine::PadAxis;
using engine::PadButton;

struct Seen {
  int pads = 0;
  bool a_held = false, start_down = false, dpad_left = false;
  float x = 0, y = 0;
};

TEST(Gamepad, PlugPressPushAndUnplugReachTheTick) {
  // A window without a display: SDL's dummy video driver, and no sound.
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  // The dummy window never has focus, and SDL holds back a pad's presses from a window without it.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  Input::reset();
  engine::Engine eng(engine::EngineConfig{.window_width = 320, .window_height = 180});
  ASSERT_TRUE(eng.start()) << SDL_GetError();

  // One pass of the window loop: the events so far are polled, then exactly one tick runs.
  auto step = [&] {
    uint64_t before = engine::Time::frame_count();
    eng.run([&] { return engine::Time::frame_count() > before; });
    return Seen{Input::pads_connected(),          Input::held(PadButton::A),   Input::went_down(PadButton::Start),
                Input::held(PadButton::DpadLeft), Input::axis(PadAxis::LeftX), Input::axis(PadAxis::LeftY)};
  };
  int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                         SDL_CONTROLLER_BUTTON_MAX, 0);
  SDL_Joystick* stick = device >= 0 ? SDL_JoystickOpen(device) : nullptr;
  std::vector<Seen> seen;
  seen.push_back(step());
  SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 1);
  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 32767);
  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTY, -32768);  // up, for SDL
  seen.push_back(step());
  SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_START, 1);
  SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 1);
  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 3000);  // inside the dead zone
  seen.push_back(step());
  SDL_JoystickClose(stick);
  SDL_JoystickDetachVirtual(device);
  seen.push_back(step());
  ASSERT_GE(device, 0) << SDL_GetError();
  EXPECT_EQ(seen[0].pads, 1) << "plugged in";
  EXPECT_TRUE(seen[1].a_held);
  EXPECT_FLOAT_EQ(seen[1].x, 1.f);
  EXPECT_FLOAT_EQ(seen[1].y, 1.f) << "up is positive";
  EXPECT_TRUE(seen[2].start_down);
  EXPECT_TRUE(seen[2].dpad_left);
  EXPECT_EQ(seen[2].x, 0.f) << "dead zone";
  EXPECT_EQ(seen[3].pads, 0) << "unplugged";
  EXPECT_FALSE(seen[3].a_held);
  EXPECT_FALSE(seen[3].dpad_left);
  Input::reset();
}

}  // namespace
