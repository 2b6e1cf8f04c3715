#pragma once
// A filled shape or a procedural sprite in the object's rect: panels, icons, bars, cooldown
// overlays. Without a sprite name it draws `color` as a rectangle (optionally rounded and
// outlined) or an ellipse; with one it asks SpriteLibrary::shared() for that picture, tinted.
// `fill_amount` (0..1) shows part of it: Horizontal fills from the left (or right), Vertical from
// the bottom (or top), Radial sweeps clockwise (or not) from 12 o'clock — the cooldown look.
// A sprite filled radially gets the fill amount and draws its own partial picture.
// Lengths (corner radius, outline) are in the image's own units and scale with the canvas.
#include <cstdint>
#include <string>

#include "engine/core/math.hpp"
#include "engine/ui/widget.hpp"

namespace engine::ui {

enum class FillMethod : uint8_t { None, Horizontal, Vertical, Radial };
enum class ImageShape : uint8_t { Rectangle, Ellipse };

class Image : public Widget {
 public:
  Color color = Color::white();
  std::string sprite;  // empty: a plain shape
  ImageShape shape = ImageShape::Rectangle;
  float corner_radius = 0;
  Color outline_color = Color::clear();
  float outline_thickness = 0;
  FillMethod fill_method = FillMethod::None;
  float fill_amount = 1;
  // Horizontal: from the right instead of the left; Vertical: from the top instead of the bottom;
  // Radial: counter-clockwise.
  bool fill_reversed = false;
  bool blocks_pointers = true;
  // A dimmer over all of the screen beneath it. When it is the topmost one shown and the renderer
  // can mix it into what is drawn before it (Renderer::begin_veil), it fills no pixels of its own.
  bool veil = false;

  // A multiplier a Button sets for its pressed / disabled look. With `tint_outline_only` it
  // reaches the outline alone: a card whose border dims while its inside stays as it is.
  void set_state_tint(Color tint) { state_tint_ = tint; }
  Color state_tint() const { return state_tint_; }
  bool tint_outline_only = false;
  // What is drawn: color × state tint (or color alone).
  Color drawn_color() const;

  bool raycast_target() const override { return blocks_pointers; }
  void draw(Renderer& renderer, const DrawArea& area) override;

 private:
  Color tinted(Color c) const;  // c × state tint
  void draw_shape(Renderer& renderer, const Rect& r, Color c, Color outline, float thickness, float radius) const;
  void draw_radial(Renderer& renderer, const Rect& r, Color c, float fill) const;

  Color state_tint_ = Color::white();
};

// Panels are images with a plain colour; the name reads better in screen set-up code.
using Panel = Image;

}  // namespace engine::ui
