#pragma once
// Lays a label's string out to fit a box: at the label's own size when it fits; else on one line
// a little smaller (down to kSlightShrink of it); else on more lines (broken at spaces) or
// smaller, largest size first and one line before several at any size, down to a floor. What still cannot fit at the
// floor is laid out there, on as many lines as it needs, and said not to fit, so a test can find every label that
// overflows. Measured with the renderer that draws, so the real font decides.
#include <string>
#include <string_view>

#include "engine/core/math.hpp"
#include "engine/render/renderer.hpp"

namespace engine::ui {

constexpr float kSlightShrink = 0.85f;

struct FitRequest {
  std::string_view text;
  Vec2 box{};                // pixels
  float pixel_size = 0;      // wanted em size in pixels
  float min_pixel_size = 0;  // the floor
  TextFace face;
  bool rich = false;  // mark-up: its tags take no room and are never broken
  bool wrap = true;   // may break lines at spaces
};

struct FittedText {
  float pixel_size = 0;
  Vec2 size{};  // of the laid-out text, pixels
  bool fits = true;
};

// Writes the laid-out string (the text, with line breaks where it was wrapped) into `out`.
FittedText fit_text(Renderer& renderer, const FitRequest& request, std::string& out);

}  // namespace engine::ui
