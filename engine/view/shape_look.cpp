/*
 * Draws one box, ball or capsule, with the fill multiplied channel by channel by `tint` while the
 * outline keeps its own colour.
 */
#include "engine/view/shape_look.hpp"

namespace engine {

void ShapeLook::draw(WorldPainter& p) {
  Color fill{fill_.r * tint.r, fill_.g * tint.g, fill_.b * tint.b, fill_.a * tint.a};
  switch (shape_) {
    case Shape::Box:
      p.rect(offset_, size_, fill, 0.05f);
      p.rect_outline(offset_, size_, outline_, 0.06f, 0.05f);
      break;
    case Shape::Ball:
      // The full disc goes first; the smaller fill covers it, leaving a 0.06 rim.
      p.circle(offset_, size_.x * 0.5f, outline_);
      p.circle(offset_, size_.x * 0.5f - 0.06f, fill);
      break;
    case Shape::Capsule: {
      float r = size_.x * 0.5f;
      // Size 1 by 3 gives r 0.5 and end centres at y -1 and +1.
      Vec2 a = offset_ + Vec2{0, -size_.y * 0.5f + r}, b = offset_ + Vec2{0, size_.y * 0.5f - r};
      p.capsule(a, b, r, outline_);
      p.capsule(a, b, r - 0.06f, fill);
      break;
    }
  }
}

}  // namespace engine
