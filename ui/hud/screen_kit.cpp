/*
 * Builds shadowed labels, rounded panels and captioned buttons, and finds a button's caption
 * again. A ShadowText only points at its two texts and owns neither, so it must not outlive them.
 * caption_button names its label "caption", and caption_of relies on that name.
 */
#include "ui/hud/screen_kit.hpp"

#include <algorithm>

namespace vorlash::hud {

namespace ui = engine::ui;
using engine::Color;
using engine::Vec2;

// With no text this returns one shared empty string, so the reference is valid either way.
const std::string& ShadowText::get() const {
  static const std::string empty;
  return text ? text->text : empty;
}

ui::Image* panel(ui::RectTransform* rt, Color color, float corner_radius) {
  auto* image = rt->object().add_component<ui::Image>();
  image->color = color;
  image->corner_radius = corner_radius;
  return image;
}

ShadowText shadow_label(engine::Transform* parent, const std::string& name, engine::Vec2 position, float font_size,
                        Color color, std::string_view text, float width) {
  ShadowText out;
  // The shift grows with the type: 3 units at size 50.
  float offset = font_size * 0.06f;
  // Made first, so that it lies behind the text.
  out.shadow = ui::create_label(parent, name + "_shadow", {position.x + offset, position.y + offset}, font_size,
                                Color::rgb(0, 0, 0, 200), text, width);
  out.text = ui::create_label(parent, name, position, font_size, color, text, width);
  return out;
}

// The pair is passed by value, but the pointers lead to the real texts, so the caller's label
// changes too.
ShadowText heading(ShadowText label) {
  for (ui::Text* t : {label.text, label.shadow})
    if (t) t->display = true;
  return label;
}

ui::Button* caption_button(engine::Transform* parent, const std::string& name, engine::Vec2 anchor,
                           engine::Vec2 position, engine::Vec2 size, Color color, std::string_view caption,
                           float font_size) {
  ui::RectTransform* rt = ui::create_ui_object(name, parent, ui::RectLayout::at(anchor, position, size));
  ui::Image* image = panel(rt, color, 22);
  image->outline_color = Color::rgb(255, 255, 255, 180);
  image->outline_thickness = 4;
  auto* button = rt->object().add_component<ui::Button>();
  button->target_graphic = image;
  // The caption keeps clear of the outline; a longer one wraps or shrinks into what is left.
  if (!caption.empty()) {
    ShadowText label = shadow_label(&rt->transform(), "caption", {0, 0}, font_size, Color::white(), caption, size.x);
    // A button of 400 by 120 gets margins of 18 and 10, leaving 364 by 100; at a height of 200
    // they grow to 24 and 16.
    Vec2 room{size.x - 2 * std::max(18.f, size.y * 0.12f), size.y - 2 * std::max(10.f, size.y * 0.08f)};
    for (ui::Text* t : {label.text, label.shadow}) t->object().get_component<ui::RectTransform>()->size_delta = room;
  }
  return button;
}

ui::Text* caption_of(engine::Object& object) {
  // The name is checked because the shadow comes first among the children; without the check the
  // shadow would be returned.
  for (engine::Transform* child : object.transform().children())
    if (ui::Text* text = child->object().get_component<ui::Text>(); text && child->object().name == "caption")
      return text;
  return object.get_component_in_children<ui::Text>();
}

}  // namespace vorlash::hud
