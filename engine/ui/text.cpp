/*
 * Draws a string from a single anchor point: the alignment picks a point of the rect, and the same
 * alignment tells the renderer which way the text extends from it. The rect's size is not passed
 * on, so it neither wraps nor shrinks the text.
 */
#include "engine/ui/text.hpp"

#include <cmath>

namespace engine::ui {

namespace {
float place(TextAlign align, float min, float max) {
  switch (align) {
    case TextAlign::Start: return min;
    case TextAlign::End: return max;
    default: return (min + max) * 0.5f;
  }
}
}  // namespace

Vec2 Text::anchor_in(const Rect& r) const {
  return {place(h_align, r.min.x, r.max.x), place(v_align, r.min.y, r.max.y)};
}

void Text::draw(Renderer& renderer, const DrawArea& area) {
  // The vertical scale alone sets the glyph size, so a label stretched only sideways keeps its
  // size.
  float pixel_size = font_size * area.pixel_scale.y;
  if (text.empty() || color.a <= 0 || !std::isfinite(pixel_size) || pixel_size <= 0) return;
  Vec2 pos = anchor_in(area.pixels);
  if (rich_text)
    renderer.draw_rich_text(text, pos, pixel_size, color, h_align, v_align, bold);
  else
    renderer.draw_text(text, pos, pixel_size, color, h_align, v_align, bold);
}

}  // namespace engine::ui

namespace engine::ui {

Text* create_label(Transform* parent, std::string name, Vec2 position, float font_size, Color color,
                   std::string_view text, float width) {
  // The box is one and a half font sizes high, so a size of 40 gives 60.
  RectLayout layout = RectLayout::at({0.5f, 0.5f}, position, {width, font_size * 1.5f});
  RectTransform* rt = create_ui_object(std::move(name), parent, layout);
  auto* label = rt->object().add_component<Text>();
  label->font_size = font_size;
  label->color = color;
  label->bold = true;
  label->set_text(text);
  return label;
}

}  // namespace engine::ui
