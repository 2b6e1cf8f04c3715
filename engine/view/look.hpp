#pragma once
// A procedural look: a component that draws its object in world units through a WorldPainter.
// Looks are drawn back to front by the z of their position (larger z is farther), then by
// `sorting_order`. The painter's frame is the object's: its (interpolated) position, rotation and
// scale; a negative z scale mirrors the picture left-right, which is how characters face.
#include "engine/render/renderer.hpp"
#include "engine/scene/object.hpp"

namespace engine {

class WorldPainter;

class Look : public Component {
 public:
  int sorting_order = 0;
  Color tint = Color::white();
  // Far looks that set this are drawn clipped to the part of the screen that nearer looks do not
  // cover with opaque paint (see opaque_cover), so what is hidden is never filled.
  bool clip_to_uncovered = false;
  // Drawn after the world, over the canvases below SceneRenderer::kOverCanvasesBelow (what is
  // read while playing) and under the rest (screens that stop play): danger no label may hide.
  bool over_interface = false;
  // Called once per drawn frame.
  virtual void draw(WorldPainter& painter) = 0;
  // A world rectangle the look fills with opaque paint every frame, where it stands now (so a look
  // that moves between ticks reports none); false when there is none.
  virtual bool opaque_cover(Rect& /*world*/) const { return false; }
  // A colour the look leaves showing between the shapes it draws, which it never fills itself: the
  // frame is cleared to the farthest such colour, so those gaps cost nothing. False when none.
  virtual bool gap_color(Color& /*color*/) const { return false; }
};

// Maps an object's local units to output pixels for one look. Shapes wholly outside the output
// (with a small margin for outlines and rounding) are dropped before any geometry is built.
class WorldPainter {
 public:
  WorldPainter(Renderer& renderer, Vec2 view_min, float pixels_per_unit, float viewport_height);

  // Sets the frame: local point (0, 0) sits at `origin`; `rotation` in degrees; `scale` per axis.
  void set_frame(Vec2 origin, float rotation_deg, Vec2 scale);
  Renderer& renderer() { return renderer_; }
  float pixels_per_unit() const { return ppu_; }
  // Local units to pixels, and sizes.
  Vec2 to_screen(Vec2 local) const;
  float to_pixels(float units) const { return units * ppu_ * uniform_scale_; }
  // World units to pixels, ignoring the frame.
  Vec2 world_to_screen(Vec2 world) const;
  // The visible world rectangle (for culling and backdrops).
  Rect view_rect() const { return view_; }
  // Whether a world rectangle reaches into the view; looks skip their off-screen parts with it.
  bool world_visible(const Rect& world_rect) const { return world_rect.overlaps(cull_world_); }
  // Shapes drawn since construction, and those skipped as off screen.
  size_t shapes_drawn() const { return drawn_; }
  size_t shapes_culled() const { return culled_; }

  void rect(Vec2 center, Vec2 size, Color color, float corner_radius = 0);
  void rect_outline(Vec2 center, Vec2 size, Color color, float thickness, float corner_radius = 0);
  void circle(Vec2 center, float radius, Color color, Roundness curve = Roundness::Sharp);
  void circle_outline(Vec2 center, float radius, Color color, float thickness, Roundness curve = Roundness::Sharp);
  // `color` at the centre fading to nothing at `radius` (Renderer::fill_glow): light, not a disc.
  void glow(Vec2 center, float radius, Color color);
  void ellipse(Vec2 center, Vec2 radii, Color color, Roundness curve = Roundness::Sharp);
  void capsule(Vec2 a, Vec2 b, float radius, Color color, Roundness curve = Roundness::Sharp);
  void line(Vec2 a, Vec2 b, float thickness, Color color);
  // Up to 16 points, convex.
  void polygon(std::initializer_list<Vec2> points, Color color);
  void polygon(std::span<const Vec2> points, Color color);
  void text(std::string_view text, Vec2 at, float height, Color color, TextFace face = {});
  // A gradient over a world rectangle (not the frame), for skies.
  void world_gradient(const Rect& world_rect, Color top, Color bottom);
  // Haze between two world heights over what is drawn until clear_haze(): the same pixels as a
  // `color` gradient from `amount_top` to `amount_bottom` alpha drawn over it all afterwards,
  // at the cost of one pass instead of two (see Renderer::set_haze).
  void set_world_haze(float world_top, float world_bottom, Color color, float amount_top, float amount_bottom);
  void clear_haze() { renderer_.clear_haze(); }

  // Culls (and, through the caller's clip, draws) only within `pixels` of the output, or the
  // whole output again.
  void limit_to(const Rect& pixels) { set_cull_area(pixels); }
  void unlimit() { set_cull_area({{0, 0}, renderer_.output_size()}); }
  // The screen rectangle of a world rectangle.
  Rect screen_rect(const Rect& world) const;

 private:
  static constexpr float kCullMarginPixels = 4;
  // Culls against `pixels` of the output, grown by the margin.
  void set_cull_area(const Rect& pixels);
  // Screen-space bounds of a shape reaching `radius` pixels around `center`.
  bool on_screen(Vec2 center, float radius) {
    bool in = center.x + radius >= cull_.min.x && center.y + radius >= cull_.min.y &&
              center.x - radius <= cull_.max.x && center.y - radius <= cull_.max.y;
    ++(in ? drawn_ : culled_);
    return in;
  }
  bool on_screen(const Rect& r) {
    bool in = r.max.x >= cull_.min.x && r.max.y >= cull_.min.y && r.min.x <= cull_.max.x && r.min.y <= cull_.max.y;
    ++(in ? drawn_ : culled_);
    return in;
  }

  Renderer& renderer_;
  Rect view_;
  Rect cull_world_;
  Rect cull_;  // output pixels, margin included
  size_t drawn_ = 0, culled_ = 0;
  float ppu_;
  float viewport_height_;
  Vec2 origin_{};
  float rot_ = 0, cos_ = 1, sin_ = 0;
  Vec2 scale_{1, 1};
  float uniform_scale_ = 1;
};

}  // namespace engine
