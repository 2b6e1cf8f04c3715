#include "engine/ui/text_fit.hpp"

#include <algorithm>
#include <cmath>

namespace engine::ui {
namespace {

Vec2 measure(Renderer& r, std::string_view s, const FitRequest& q, float px) {
  return q.rich ? r.measure_rich_text(s, px, q.face) : r.measure_text(s, px, q.face);
}

// Half a pixel of slack: measured widths are whole pixels, boxes are not.
bool inside(Vec2 size, Vec2 box) { return size.x <= box.x + 0.5f && size.y <= box.y + 0.5f; }

// Greedy: a line takes words while it stays within the width; a word wider than the width keeps a
// line of its own. Breaks already in the text stay. Spaces inside mark-up tags are no breaks.
void wrap_into(Renderer& r, const FitRequest& q, float px, std::string& out) {
  out.assign(q.text.data(), q.text.size());
  size_t line_start = 0;
  size_t last_space = std::string::npos;
  bool in_tag = false;
  for (size_t i = 0; i <= out.size(); ++i) {
    const char c = i < out.size() ? out[i] : '\n';
    if (q.rich && c == '<') in_tag = true;
    if (q.rich && c == '>') in_tag = false;
    if (in_tag || (c != ' ' && c != '\n')) continue;
    std::string_view line(out.data() + line_start, i - line_start);
    if (last_space != std::string::npos && measure(r, line, q, px).x > q.box.x + 0.5f) {
      out[last_space] = '\n';
      line_start = last_space + 1;
    }
    if (c == '\n') {
      line_start = i + 1;
      last_space = std::string::npos;
    } else {
      last_space = i;
    }
  }
}

// The next size down: fonts come in whole pixels, so a step of at least one is a new size.
float smaller(float px, float floor) { return std::max(floor, px - std::max(1.f, std::round(px * 0.04f))); }

}  // namespace

FittedText fit_text(Renderer& renderer, const FitRequest& q, std::string& out) {
  out.assign(q.text.data(), q.text.size());
  if (q.text.empty() || !(q.pixel_size > 0)) return {q.pixel_size, {}, true};
  const float floor = std::clamp(q.min_pixel_size, 1.f, q.pixel_size);
  // A line a little smaller reads better than a word left alone on a second line.
  const float slight = std::max(floor, q.pixel_size * kSlightShrink);
  for (float px = q.pixel_size;; px = smaller(px, slight)) {
    Vec2 size = measure(renderer, out, q, px);
    if (inside(size, q.box)) return {px, size, true};
    if (px <= slight) break;
  }
  float px = q.pixel_size;
  Vec2 size{};
  for (;;) {
    out.assign(q.text.data(), q.text.size());
    size = measure(renderer, out, q, px);
    if (inside(size, q.box)) return {px, size, true};
    if (q.wrap) {
      wrap_into(renderer, q, px, out);
      size = measure(renderer, out, q, px);
      if (inside(size, q.box)) return {px, size, true};
    }
    if (px <= floor) break;
    px = smaller(px, floor);
  }
  return {px, size, false};
}

}  // namespace engine::ui
