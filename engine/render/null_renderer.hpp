/*
 * Implements the Renderer interface by discarding the arguments and adding one to the counter of
 * the call's kind. Counts build up across frames until reset_counts(). Haze, veil and glow are not
 * overridden and keep the base behaviour: haze does nothing, begin_veil() returns false, and a
 * glow is counted as the three ellipses it is made of.
 */
#pragma once
// A renderer that draws nothing and counts what it was asked to draw: the back end of headless
// runs without a screenshot, and a probe for tests of drawing code. Text is measured with the
// approximate font metrics of renderer.hpp.
#include <array>
#include <cstdint>

#include "engine/render/renderer.hpp"

namespace engine {

// Each value indexes the counter array and Count gives its size, so a new kind goes before Count.
enum class DrawCall : uint8_t {
  FillRect,
  OutlineRect,
  FillEllipse,
  OutlineEllipse,
  FillPolygon,
  Line,
  Polyline,
  Capsule,
  Gradient,
  PushClip,
  PopClip,
  Text,
  RichText,
  Count
};

class NullRenderer final : public Renderer {
 public:
  explicit NullRenderer(Vec2 size = {1280, 720}) : size_(size) {}

  void set_output_size(Vec2 size) { size_ = size; }
  uint64_t frames() const { return frames_; }
  // `call` must not be DrawCall::Count, which is one past the end of the array.
  uint64_t count(DrawCall call) const { return counts_[static_cast<size_t>(call)]; }
  // Every draw call (clips excluded) since construction or reset.
  uint64_t draw_calls() const;
  // Leaves the output size as it was.
  void reset_counts() {
    counts_ = {};
    frames_ = 0;
  }

  void begin_frame(Color) override {}
  void end_frame() override { ++frames_; }
  Vec2 output_size() const override { return size_; }
  void fill_rect(const Rect&, Color, float = 0, float = 0) override { add(DrawCall::FillRect); }
  void outline_rect(const Rect&, Color, float, float = 0, float = 0) override { add(DrawCall::OutlineRect); }
  // fill_circle() arrives here too, so circles are counted as ellipses.
  void fill_ellipse(Vec2, Vec2, Color, float = 0, Roundness = Roundness::Sharp) override { add(DrawCall::FillEllipse); }
  void outline_ellipse(Vec2, Vec2, Color, float, float = 0, Roundness = Roundness::Sharp) override {
    add(DrawCall::OutlineEllipse);
  }
  void fill_polygon(std::span<const Vec2>, Color) override { add(DrawCall::FillPolygon); }
  void draw_line(Vec2, Vec2, Color, float) override { add(DrawCall::Line); }
  void draw_polyline(std::span<const Vec2>, Color, float, bool = false) override { add(DrawCall::Polyline); }
  void fill_capsule(Vec2, Vec2, float, Color, Roundness = Roundness::Sharp) override { add(DrawCall::Capsule); }
  void fill_vertical_gradient(const Rect&, Color, Color) override { add(DrawCall::Gradient); }
  // Clips are counted but not tracked, so a pop without a push changes nothing except its counter.
  void push_clip(const Rect&) override { add(DrawCall::PushClip); }
  void pop_clip() override { add(DrawCall::PopClip); }
  void draw_text(std::string_view, Vec2, float, Color, TextAlign = TextAlign::Left, TextAlign = TextAlign::Top,
                 TextFace = {}) override {
    add(DrawCall::Text);
  }
  // Measuring is not counted, and the face has no influence on the size.
  Vec2 measure_text(std::string_view utf8, float pixel_size, TextFace = {}) override {
    return approximate_text_size(utf8, pixel_size);
  }
  // Overridden so that a label counts as one RichText; the base version would split it into runs
  // and count a Text for each.
  void draw_rich_text(std::string_view, Vec2, float, Color, TextAlign = TextAlign::Left, TextAlign = TextAlign::Top,
                      TextFace = {}) override {
    add(DrawCall::RichText);
  }

 private:
  void add(DrawCall call) { ++counts_[static_cast<size_t>(call)]; }

  Vec2 size_;
  uint64_t frames_ = 0;
  std::array<uint64_t, static_cast<size_t>(DrawCall::Count)> counts_{};
};

}  // namespace engine
