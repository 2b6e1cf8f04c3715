#pragma once
// Plain looks for developer scenes and placeholders: a filled, outlined box, ball or capsule
// in the object's local units.
#include "engine/view/look.hpp"

namespace engine {

class ShapeLook : public Look {
 public:
  enum class Shape { Box, Ball, Capsule };
  ShapeLook(Shape shape, Vec2 size, Color fill, Color outline = Color::black(), Vec2 offset = {})
      : shape_(shape), size_(size), fill_(fill), outline_(outline), offset_(offset) {}
  void draw(WorldPainter& p) override;
  void set_fill(Color fill) { fill_ = fill; }

 private:
  Shape shape_;
  Vec2 size_;
  Color fill_, outline_;
  Vec2 offset_;
};

}  // namespace engine
