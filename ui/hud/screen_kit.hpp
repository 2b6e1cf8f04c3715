#pragma once
// Small builders shared by the in-run screens: panels, buttons with a caption, and labels that
// come as a text and its shadow copy, so every number on screen is written to both.
#include <string>
#include <string_view>

#include "engine/core/math.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"

namespace vorlash::hud {

// A text with its shadow copy behind it, written together.
struct ShadowText {
  engine::ui::Text* text = nullptr;
  engine::ui::Text* shadow = nullptr;
  void set(std::string_view value) const {
    if (text) text->set_text(value);
    if (shadow) shadow->set_text(value);
  }
  const std::string& get() const;
  void set_active(bool active) const {
    if (text) text->object().set_active(active);
    if (shadow) shadow->object().set_active(active);
  }
};

// Sets a heading's text and shadow in the display face; returns them.
ShadowText heading(ShadowText label);

engine::ui::Image* panel(engine::ui::RectTransform* rt, engine::Color color, float corner_radius = 0);
ShadowText shadow_label(engine::Transform* parent, const std::string& name, engine::Vec2 position, float font_size,
                        engine::Color color, std::string_view text, float width = 1200);
// A rounded button of `size` at `position` from the parent's `anchor`, with a caption.
engine::ui::Button* caption_button(engine::Transform* parent, const std::string& name, engine::Vec2 anchor,
                                   engine::Vec2 position, engine::Vec2 size, engine::Color color,
                                   std::string_view caption, float font_size = 56);
// The first Text found on the object or its descendants (a button's caption).
engine::ui::Text* caption_of(engine::Object& object);

}  // namespace vorlash::hud
