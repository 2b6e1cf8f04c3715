#pragma once
// Helpers for the render tests: draw one frame off screen and look at its pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>

#include "engine/render/image.hpp"
#include "engine/render/sdl_renderer.hpp"

namespace render_test {

inline engine::Rgba8 to_rgba8(engine::Color c) {
  auto b = [](float v) { return static_cast<uint8_t>(std::lround(engine::clamp01(v) * 255.f)); };
  return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

// Channel-wise within `tolerance` (alpha ignored: the surface keeps the clear colour's alpha).
inline testing::AssertionResult color_near(engine::Rgba8 actual, engine::Color expected, int tolerance = 3) {
  engine::Rgba8 e = to_rgba8(expected);
  if (std::abs(actual.r - e.r) <= tolerance && std::abs(actual.g - e.g) <= tolerance &&
      std::abs(actual.b - e.b) <= tolerance)
    return testing::AssertionSuccess();
  return testing::AssertionFailure() << "got (" << int(actual.r) << "," << int(actual.g) << "," << int(actual.b)
                                     << ") expected (" << int(e.r) << "," << int(e.g) << "," << int(e.b) << ")";
}

inline engine::Image draw_frame(engine::SdlRenderer& r, engine::Color clear,
                                const std::function<void(engine::Renderer&)>& draw) {
  r.begin_frame(clear);
  draw(r);
  r.end_frame();
  engine::Image img;
  EXPECT_TRUE(r.capture(img));
  return img;
}

}  // namespace render_test
