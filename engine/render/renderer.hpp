#pragma once
// What the game draws one frame with. Coordinates are output pixels as floats: origin at the top
// left, x right, y down. Rotations are in degrees, counter-clockwise as seen on screen (the same
// sense as rotate_z in the world), about the shape's centre. Colours are straight RGBA and blend
// by alpha over what is already drawn. Calls are drawn in call order, so the caller sorts by depth.
// Outlines are stroked inside the shape's edge, so an outlined box never grows past its rectangle.
// Calls with non-finite numbers are skipped.
#include <cstdint>
#include <span>
#include <string_view>

#include "engine/core/math.hpp"
#include "engine/render/markup.hpp"
#include "engine/render/roundness.hpp"
#include "engine/render/text_face.hpp"

namespace engine {

// Start/End mean left/right horizontally and top/bottom vertically.
enum class TextAlign : uint8_t { Start, Center, End, Left = Start, Right = End, Top = Start, Bottom = End };

class Renderer {
 public:
  virtual ~Renderer() = default;

  // Tells renderers apart for what caches their measures: no two in a process share one, even
  // when one is made where another was freed.
  uint64_t serial() const { return serial_; }

  virtual void begin_frame(Color clear) = 0;
  virtual void end_frame() = 0;
  // Size of the drawing surface in pixels (whole numbers).
  virtual Vec2 output_size() const = 0;

  virtual void fill_rect(const Rect& rect, Color color, float corner_radius = 0, float rotation_deg = 0) = 0;
  virtual void outline_rect(const Rect& rect, Color color, float thickness, float corner_radius = 0,
                            float rotation_deg = 0) = 0;
  virtual void fill_ellipse(Vec2 center, Vec2 radii, Color color, float rotation_deg = 0,
                            Roundness curve = Roundness::Sharp) = 0;
  virtual void outline_ellipse(Vec2 center, Vec2 radii, Color color, float thickness, float rotation_deg = 0,
                               Roundness curve = Roundness::Sharp) = 0;
  // A convex polygon in either winding; concave input draws wrongly but safely.
  virtual void fill_polygon(std::span<const Vec2> points, Color color) = 0;
  virtual void draw_line(Vec2 a, Vec2 b, Color color, float thickness) = 0;
  // Mitred joins; `closed` also joins the last point to the first.
  virtual void draw_polyline(std::span<const Vec2> points, Color color, float thickness, bool closed = false) = 0;
  // A stadium: every point within `radius` of the segment a-b.
  virtual void fill_capsule(Vec2 a, Vec2 b, float radius, Color color, Roundness curve = Roundness::Sharp) = 0;
  // `top` at rect.min.y blending linearly to `bottom` at rect.max.y.
  virtual void fill_vertical_gradient(const Rect& rect, Color top, Color bottom) = 0;
  // A glow: `color` at `center` fading smoothly to nothing at `radius`, with no edge to see. Back
  // ends without colours per vertex lay a few translucent discs instead.
  virtual void fill_glow(Vec2 center, float radius, Color color);

  // A band of haze over the shapes drawn until clear_haze(): between output rows `top` and
  // `bottom` their colours are mixed toward `color` by an amount going linearly from `amount_top`
  // to `amount_bottom`; outside the band nothing changes. The pixels come out as if a translucent
  // gradient were drawn over the band afterwards, without filling the band a second time. Text is
  // not hazed.
  struct Haze {
    float top = 0, bottom = 0;
    Color color;
    float amount_top = 0, amount_bottom = 0;
  };
  virtual void set_haze(const Haze& /*haze*/) {}
  virtual void clear_haze() {}

  // A dimming layer of `color` (its alpha the strength) over all that is drawn from here until
  // end_veil(), clear colour and text included: the pixels come out as if a translucent
  // full-screen rect were drawn at end_veil(), without filling the screen a second time. May be
  // begun before begin_frame; end_frame ends it. False when this renderer cannot: then draw the
  // layer instead.
  virtual bool begin_veil(Color /*color*/) { return false; }
  virtual void end_veil() {}

  // Clips later calls to `rect` intersected with the current clip, until the matching pop.
  virtual void push_clip(const Rect& rect) = 0;
  virtual void pop_clip() = 0;

  // `pixel_size` is the font's em size in pixels. `pos` is the anchor the alignment refers to.
  // "\n" starts a new line; each line is aligned on its own horizontally.
  virtual void draw_text(std::string_view utf8, Vec2 pos, float pixel_size, Color color, TextAlign h = TextAlign::Left,
                         TextAlign v = TextAlign::Top, TextFace face = {}) = 0;
  // Width of the widest line and height of all lines (line count × line spacing).
  virtual Vec2 measure_text(std::string_view utf8, float pixel_size, TextFace face = {}) = 0;

  // Mark-up text (see markup.hpp): runs are drawn left to right, each with its own colour and
  // weight (a label in the display face keeps it in every run). A run's colour replaces the label's, with alpha
  // multiplied by the label's alpha so fading a label fades its coloured runs too.
  virtual void draw_rich_text(std::string_view markup, Vec2 pos, float pixel_size, Color color,
                              TextAlign h = TextAlign::Left, TextAlign v = TextAlign::Top, TextFace face = {});
  virtual Vec2 measure_rich_text(std::string_view markup, float pixel_size, TextFace face = {});

  void fill_circle(Vec2 center, float radius, Color color, Roundness curve = Roundness::Sharp) {
    fill_ellipse(center, {radius, radius}, color, 0, curve);
  }
  void outline_circle(Vec2 center, float radius, Color color, float thickness, Roundness curve = Roundness::Sharp) {
    outline_ellipse(center, {radius, radius}, color, thickness, 0, curve);
  }

 private:
  static uint64_t next_serial();
  const uint64_t serial_ = next_serial();

 protected:
  // Line spacing for `pixel_size`, used to stack rich-text lines; implementations with real fonts
  // override it.
  virtual float line_height(float pixel_size, TextFace face);
  MarkupParser markup_;
};

// Rough metrics of the UI font (DejaVu Sans), for back ends without fonts: 0.6 em per character
// (code point) and 1.17 em per line.
Vec2 approximate_text_size(std::string_view utf8, float pixel_size);
float approximate_line_height(float pixel_size);

}  // namespace engine
