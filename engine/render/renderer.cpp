/*
 * Holds what renderers can share without a back end: rich text built on draw_text() and
 * measure_text(), a glow made of discs, serial numbers and estimated font metrics. Drawing and
 * measuring rich text both add up the widths of single runs, so they agree on the layout. Both
 * also walk the buffer inside markup_, so an override of draw_text() or measure_text() must not
 * parse with markup_ in between.
 */
#include "engine/render/renderer.hpp"

#include <atomic>

namespace engine {
namespace {

// The share of the text's extent that lies before the anchor, to be subtracted from it.
float align_factor(TextAlign a) {
  switch (a) {
    case TextAlign::Start: return 0.f;
    case TextAlign::Center: return 0.5f;
    case TextAlign::End: return 1.f;
  }
  return 0.f;
}

// Skips UTF-8 continuation bytes (10xxxxxx), so a two-byte "é" counts once.
size_t count_code_points(std::string_view s) {
  size_t n = 0;
  for (char c : s)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}

// A run's own <b> picks the weight; a display label stays in its face throughout.
TextFace run_face(TextFace label, const TextRun& run) {
  return label == TextFace::Display ? label : TextFace(run.bold);
}

}  // namespace

float Renderer::line_height(float pixel_size, TextFace) { return approximate_line_height(pixel_size); }

void Renderer::fill_glow(Vec2 center, float radius, Color color) {
  // Three discs, each a third of the strength: the middle gets it all, the rim a third.
  for (float k : {1.f, 0.66f, 0.33f}) fill_circle(center, radius * k, color.with_alpha(color.a / 3), Roundness::Soft);
}

uint64_t Renderer::next_serial() {
  // Atomic so that renderers may be made on several threads; relaxed order is enough because only
  // uniqueness matters.
  static std::atomic<uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

void Renderer::draw_rich_text(std::string_view markup, Vec2 pos, float pixel_size, Color color, TextAlign h,
                              TextAlign v, TextFace face) {
  const std::vector<TextRun>& runs = markup_.parse(markup, face == TextFace::Bold);
  float line_h = line_height(pixel_size, face);
  // Two lines of height 23 centred on y = 100 start at 100 − 0.5 × 46 = 77.
  float top = pos.y - align_factor(v) * line_h * static_cast<float>(markup_.line_count());
  size_t i = 0;
  while (i < runs.size()) {
    int line = runs[i].line;
    size_t end = i;
    float width = 0;
    // The whole line is measured before any of it is drawn, since its start depends on its full
    // width.
    for (; end < runs.size() && runs[end].line == line; ++end)
      width += measure_text(runs[end].text, pixel_size, run_face(face, runs[end])).x;
    float x = pos.x - align_factor(h) * width;
    // Uses the run's line number, so a line without runs still takes up its height.
    float y = top + line_h * static_cast<float>(line);
    for (; i < end; ++i) {
      const TextRun& run = runs[i];
      Color c = run.has_color ? run.color.with_alpha(run.color.a * color.a) : color;
      draw_text(run.text, {x, y}, pixel_size, c, TextAlign::Left, TextAlign::Top, run_face(face, run));
      x += measure_text(run.text, pixel_size, run_face(face, run)).x;
    }
  }
}

Vec2 Renderer::measure_rich_text(std::string_view markup, float pixel_size, TextFace face) {
  const std::vector<TextRun>& runs = markup_.parse(markup, face == TextFace::Bold);
  float widest = 0, width = 0;
  int line = 0;
  for (const TextRun& run : runs) {
    if (run.line != line) {
      widest = std::max(widest, width);
      width = 0;
      line = run.line;
    }
    width += measure_text(run.text, pixel_size, run_face(face, run)).x;
  }
  // The last line has no run after it to trigger the comparison in the loop.
  widest = std::max(widest, width);
  return {widest, line_height(pixel_size, face) * static_cast<float>(markup_.line_count())};
}

float approximate_line_height(float pixel_size) { return std::round(pixel_size * 1.17f); }

Vec2 approximate_text_size(std::string_view utf8, float pixel_size) {
  // Written as a negation so that NaN is refused too.
  if (!(pixel_size > 0)) return {};
  size_t widest = 0, lines = 1, start = 0;
  // Runs one step past the end, which closes the last line as a line break would. "ab\nc" at 10
  // pixels gives 2 characters and 2 lines, so 12 × 24.
  for (size_t i = 0; i <= utf8.size(); ++i) {
    if (i == utf8.size() || utf8[i] == '\n') {
      widest = std::max(widest, count_code_points(utf8.substr(start, i - start)));
      if (i < utf8.size()) ++lines;
      start = i + 1;
    }
  }
  return {std::round(static_cast<float>(widest) * pixel_size * 0.6f),
          approximate_line_height(pixel_size) * static_cast<float>(lines)};
}

}  // namespace engine
