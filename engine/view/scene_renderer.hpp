#pragma once
// Draws one frame of the world: the main camera's view of every active Look, back to front.
// Drawn positions are interpolated between the last two ticks by `alpha` (0..1), so play looks
// smooth at any display rate while the rules run on fixed ticks.
#include <cstdint>
#include <vector>

#include "engine/render/renderer.hpp"

namespace engine {

class Look;
class WorldPainter;
class World;

class SceneRenderer {
 public:
  // Canvases with a lower sort order than this lie under the looks drawn over the interface.
  static constexpr int kOverCanvasesBelow = 20;

  // Draws the world, all but the looks that lie over the interface.
  void draw(Renderer& renderer, World& world, float alpha);
  // Those looks, as the last draw() saw them; nothing without one.
  void draw_over_interface(Renderer& renderer);
  // Looks drawn in the last frame, and the shapes they drew or that were skipped off screen.
  size_t last_drawn() const { return last_drawn_; }
  size_t last_shapes() const { return last_shapes_; }
  size_t last_culled() const { return last_culled_; }

 private:
  struct Item {
    Look* look;
    float z;
    int order;
    uint32_t seq;
  };
  struct Cover {
    Rect pixels;  // whole pixels
    float z;
  };
  // Sets the painter's frame to where `look`'s object is drawn at `alpha` between two ticks.
  static void place(WorldPainter& painter, const Look& look, float alpha);
  // The bounding rectangle of what the covers nearer than `z` leave of the output; empty when
  // they hide it all.
  Rect uncovered(float z, Vec2 output) const;
  // The gap colour of the farthest look that has one, else `fallback`.
  Color clear_color(Color fallback) const;
  // Rectangles, together covering what the covers nearer than `z` leave open of the output (and
  // some of what they hide), into parts_: the uncovered rectangle, or when floors stand on its
  // bottom edge, the part of it above the line of the floors and the pits that go below.
  void uncovered_parts(float z, Vec2 output);
  // A column of the uncovered rectangle between the sides of covers, open from its top down to
  // `bottom`, where floors standing on the output's bottom edge begin.
  struct Column {
    float x0, x1, bottom;
  };
  void open_columns(float z, const Rect& open);
  // Pixels filled under floors with the parts cut at `line`, each part counted as `part_cost`.
  float cost_of_line(float line, float part_cost) const;
  std::vector<Item> items_;  // reused every frame
  std::vector<Item> over_;   // the looks over the interface, in drawing order; reused
  struct View {
    Vec2 min{};
    float ppu = 0, height = 0, alpha = 1;
    bool valid = false;
  } over_view_;
  std::vector<Cover> covers_;  // reused every frame
  std::vector<float> edges_;   // reused every frame
  std::vector<Column> columns_;
  std::vector<Rect> parts_;
  size_t last_drawn_ = 0, last_shapes_ = 0, last_culled_ = 0;
};

}  // namespace engine
