#pragma once
// Window pixels to the 1920×1080 reference canvas in which pointer events are reported.
#include "engine/core/math.hpp"

namespace engine {

constexpr Vec2 kCanvasReference{1920, 1080};

// The canvas is scaled uniformly to fit the output and centred: this is the inverse.
inline float canvas_scale(Vec2 output) {
  float sx = output.x / kCanvasReference.x, sy = output.y / kCanvasReference.y;
  return sx < sy ? sx : sy;
}
inline Vec2 pixel_to_canvas(Vec2 pixel, Vec2 output) {
  float s = canvas_scale(output);
  if (s <= 0) return pixel;
  Vec2 offset = (output - kCanvasReference * s) * 0.5f;
  return (pixel - offset) / s;
}

}  // namespace engine
