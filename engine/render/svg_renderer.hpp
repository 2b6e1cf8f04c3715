#pragma once
// A Renderer that writes what it is asked to draw as an SVG document, so a picture the painter
// makes stays sharp at any size (the desktop icon is one). Each call becomes one SVG element with
// the SDL back end's geometry: outlines inside the shape's edge, lines with square ends and mitred
// joins, rotations counter-clockwise on screen, rounded corners no larger than half the short side.
// Text is set in the game's font by name and measured with the approximate metrics. Haze is not
// drawn and begin_veil() declines, as the interface allows.
#include <string>

#include "engine/render/renderer.hpp"

namespace engine {

class SvgRenderer final : public Renderer {
 public:
  explicit SvgRenderer(Vec2 size);

  // The document of the last finished frame; empty before the first.
  const std::string& document() const { return document_; }
  // Writes document() to `path`; false (and a logged error) when it cannot.
  bool write(const std::string& path) const;

  void begin_frame(Color clear) override;
  void end_frame() override;
  Vec2 output_size() const override { return size_; }
  void fill_rect(const Rect& rect, Color color, float corner_radius = 0, float rotation_deg = 0) override;
  void outline_rect(const Rect& rect, Color color, float thickness, float corner_radius = 0,
                    float rotation_deg = 0) override;
  void fill_ellipse(Vec2 center, Vec2 radii, Color color, float rotation_deg = 0,
                    Roundness curve = Roundness::Sharp) override;
  void outline_ellipse(Vec2 center, Vec2 radii, Color color, float thickness, float rotation_deg = 0,
                       Roundness curve = Roundness::Sharp) override;
  void fill_polygon(std::span<const Vec2> points, Color color) override;
  void draw_line(Vec2 a, Vec2 b, Color color, float thickness) override;
  void draw_polyline(std::span<const Vec2> points, Color color, float thickness, bool closed = false) override;
  void fill_capsule(Vec2 a, Vec2 b, float radius, Color color, Roundness curve = Roundness::Sharp) override;
  void fill_vertical_gradient(const Rect& rect, Color top, Color bottom) override;
  void push_clip(const Rect& rect) override;
  void pop_clip() override;
  void draw_text(std::string_view utf8, Vec2 pos, float pixel_size, Color color, TextAlign h = TextAlign::Left,
                 TextAlign v = TextAlign::Top, TextFace face = {}) override;
  Vec2 measure_text(std::string_view utf8, float pixel_size, TextFace face = {}) override;

 private:
  // ` fill="#rrggbb"` (with its opacity when translucent), or the same for `stroke`.
  static std::string paint(const char* what, Color color);
  // ` transform="rotate(...)"` about `center`, or nothing for no rotation.
  static std::string rotation(float degrees, Vec2 center);

  Vec2 size_;
  std::string body_;
  std::string document_;
  int open_clips_ = 0;
  int next_id_ = 0;  // for the clip paths and gradients a frame defines
};

}  // namespace engine
