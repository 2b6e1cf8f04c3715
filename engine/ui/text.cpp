/*
 * Draws a label by fitting its string to the area's pixels and passing the result to the renderer
 * with an anchor point and alignments. draw calls layout, which runs fit_text again when the key
 * or the string differs from last time and keeps the outcome in laid_out_ and fitted_.
 * laid_out_rect reads that stored size, so a layout for the same area has to come first.
 * create_label builds an object with the component already set up.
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

Rect Text::laid_out_rect(const DrawArea& area) const {
  Vec2 at = anchor_in(area.pixels);
  Vec2 size = fitted_.size;
  // With an anchor at 200 and an extent of 50, End gives a start of 150 and Center 175.
  auto start = [](TextAlign align, float anchor, float extent) {
    return align == TextAlign::Start ? anchor : align == TextAlign::End ? anchor - extent : anchor - extent * 0.5f;
  };
  Vec2 min{start(h_align, at.x, size.x), start(v_align, at.y, size.y)};
  return {min, min + size};
}

const FittedText& Text::layout(Renderer& renderer, const DrawArea& area) {
  // The area's size is part of the key but its position is not, so a label that merely moves keeps
  // its layout.
  LayoutKey key{
      renderer.serial(), area.pixels.size(), font_size * area.pixel_scale.y, min_font_scale, face(), rich_text, wrap};
  if (key == key_ && keyed_text_ == text) return fitted_;
  key_ = key;
  keyed_text_.assign(text);
  // The floor follows the scaled size: 36 units at a pixel scale of 0.5 ask for 18 pixels, and a
  // min_font_scale of 0.6 lets them shrink to 10.8.
  FitRequest request{.text = text,
                     .box = key.box,
                     .pixel_size = key.pixel_size,
                     .min_pixel_size = key.pixel_size * min_font_scale,
                     .face = key.face,
                     .rich = rich_text,
                     .wrap = wrap};
  fitted_ = fit_text(renderer, request, laid_out_);
  return fitted_;
}

void Text::draw(Renderer& renderer, const DrawArea& area) {
  float pixel_size = font_size * area.pixel_scale.y;
  // Returning before layout spares an invisible label the measuring, and the stored layout stays
  // as it was.
  if (text.empty() || color.a <= 0 || !std::isfinite(pixel_size) || pixel_size <= 0) return;
  const FittedText& fitted = layout(renderer, area);
  Vec2 pos = anchor_in(area.pixels);
  const float edge = outline_width * area.pixel_scale.y;
  if (edge > 0 && outline_color.a > 0) {
    // Eight copies: the four sides and the four corners, at the corners' distance shortened so the
    // edge is as wide all round.
    const float d = edge * 0.7071f;
    const Vec2 around[] = {{edge, 0}, {-edge, 0}, {0, edge}, {0, -edge}, {d, d}, {-d, d}, {d, -d}, {-d, -d}};
    // The copies go down first so that the label's own colour lands on top of them.
    for (Vec2 o : around)
      renderer.draw_text(laid_out_, pos + o, fitted.pixel_size, outline_color, h_align, v_align, face());
  }
  if (rich_text)
    renderer.draw_rich_text(laid_out_, pos, fitted.pixel_size, color, h_align, v_align, face());
  else
    renderer.draw_text(laid_out_, pos, fitted.pixel_size, color, h_align, v_align, face());
}

}  // namespace engine::ui

namespace engine::ui {

Text* create_label(Transform* parent, std::string name, Vec2 position, float font_size, Color color,
                   std::string_view text, float width) {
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
