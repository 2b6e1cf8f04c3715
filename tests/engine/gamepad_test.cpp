// Gamepads through SDL's game-controller interface, in the real window loop: a virtual pad is
// plugged in, pressed, pushed and unplugged, and the tick's input shows each step.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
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

  int device = -1;
  SDL_Joystick* stick = nullptr;
  std::vector<Seen> seen;
  // What the pad does before each tick, by tick.
  std::vector<std::function<void()>> script = {
      [&] {
        device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                           SDL_CONTROLLER_BUTTON_MAX, 0);
        stick = device >= 0 ? SDL_JoystickOpen(device) : nullptr;
      },
      [&] {
        SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 1);
        SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 32767);
        SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTY, -32768);  // up, for SDL
      },
      [&] {
        SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_START, 1);
        SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 1);
        SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 3000);  // inside the dead zone
      },
      [&] {
        SDL_JoystickClose(stick);
        SDL_JoystickDetachVirtual(device);
      },
      [] {},
  };
  eng.on_tick_begin = [&](uint64_t) {
    size_t i = seen.size();
    if (i < script.size()) script[i]();
  };
  eng.on_tick_end = [&](uint64_t) {
    seen.push_back({Input::pads_connected(), Input::held(PadButton::A), Input::went_down(PadButton::Start),
                    Input::held(PadButton::DpadLeft), Input::axis(PadAxis::LeftX), Input::axis(PadAxis::LeftY)});
  };
  // The script acts before a tick, its events are polled before the next one.
  eng.run([&] { return seen.size() >= script.size() + 1; });
  ASSERT_GE(device, 0) << SDL_GetError();
  ASSERT_EQ(seen.size(), script.size() + 1);
  EXPECT_EQ(seen[1].pads, 1) << "plugged in";
  EXPECT_TRUE(seen[2].a_held);
  EXPECT_FLOAT_EQ(seen[2].x, 1.f);
  EXPECT_FLOAT_EQ(seen[2].y, 1.f) << "up is positive";
  EXPECT_TRUE(seen[3].start_down);
  EXPECT_TRUE(seen[3].dpad_left);
  EXPECT_EQ(seen[3].x, 0.f) << "dead zone";
  EXPECT_EQ(seen[4].pads, 0) << "unplugged";
  EXPECT_FALSE(seen[4].a_held);
  EXPECT_FALSE(seen[4].dpad_left);
  Input::reset();
}

}  // namespace
