#pragma once
// The outline of a row of overlapping hills seen against the sky: the highest of them at every x,
// never below a floor. A backdrop draws the sky down to it and the hills up to it, so neither
// fills what the other covers, and overlapping hills fill their shared part once.
#include <span>

#include "engine/core/math.hpp"

namespace vorlash {

// The upper half of an ellipse standing on `base`: centred at x, `rx` to each side, `ry` tall.
struct Hill {
  float x = 0, base = 0, rx = 1, ry = 1;
};

// The height of the skyline at x: the highest hill there, or `floor`. `which` gets the index of
// that hill (-1 for the floor).
float skyline_height(std::span<const Hill> hills, float floor, float x, int* which = nullptr);

// The skyline from x = `from` to `to` as points left to right, whose straight sides stay within
// `error` of the curves, with a point where one hill's outline meets another's. Writes at most
// out.size() points and returns how many.
size_t skyline(std::span<const Hill> hills, float floor, float from, float to, float error,
               std::span<engine::Vec2> out);

}  // namespace vorlash
