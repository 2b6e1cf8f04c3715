#pragma once
// Builders for the menu's screens on top of the in-run screens' kit: labels that hold a
// localisation key (localised at once and listed for the screen's later updates), buttons with a
// localised caption, pictures by sprite name and modal panels over a veil that takes the presses
// meant for what lies beneath.
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "ui/hud/screen_kit.hpp"

namespace vorlash::menu_kit {

using hud::ShadowText;
using TextList = std::vector<engine::Ref<engine::ui::Text>>;

// A label pair showing the text of `key`; both labels join `texts`.
ShadowText key_label(TextList& texts, engine::Transform* parent, const std::string& name, engine::Vec2 position,
                     float font_size, engine::Color color, const std::string& key, float width = 1200);
// One label without a shadow, for the many small captions of a busy screen (each label drawn is a
// copy the rasteriser pays for).
engine::ui::Text* plain_key_label(TextList& texts, engine::Transform* parent, const std::string& name,
                                  engine::Vec2 position, float font_size, engine::Color color, const std::string& key,
                                  float width);
// A flat button whose caption has no shadow, for rows of small buttons.
engine::ui::Button* plain_button(engine::Transform* parent, const std::string& name, engine::Vec2 position,
                                 engine::Vec2 size, engine::Color color, const std::string& caption, float font_size,
                                 engine::Vec2 anchor = {0.5f, 0.5f});
// The same with the text of `key` as its caption.
engine::ui::Button* plain_key_button(TextList& texts, engine::Transform* parent, const std::string& name,
                                     engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size, engine::Color color,
                                     const std::string& key, float font_size);
// A label pair for numbers and names the screen writes itself.
ShadowText value_label(engine::Transform* parent, const std::string& name, engine::Vec2 position, float font_size,
                       engine::Color color, float width = 600);
// A rounded button with the text of `key` as its caption.
engine::ui::Button* key_button(TextList& texts, engine::Transform* parent, const std::string& name, engine::Vec2 anchor,
                               engine::Vec2 position, engine::Vec2 size, engine::Color color, const std::string& key,
                               float font_size = 48);
// A picture drawn by the sprite library, taking no presses.
engine::ui::Image* picture(engine::Transform* parent, const std::string& name, const std::string& sprite,
                           engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size);
// A full-screen veil (taking every press) with a panel of `size` in its middle; returns the panel.
// The veil is the object to show and hide.
engine::ui::RectTransform* modal(engine::Transform* parent, const std::string& name, engine::Vec2 size,
                                 engine::ObjectRef& veil);

}  // namespace vorlash::menu_kit

namespace vorlash {

// Gives the key focus to one button whenever its object is shown (a panel's main button), so
// Enter or A answers the panel at once; when it is hidden again the focus goes back to where it
// was.
class FocusOnEnable : public engine::Component {
 public:
  engine::Ref<engine::ui::Button> target;
  void on_enable() override;
  void on_disable() override;

 private:
  engine::Ref<engine::ui::Button> before_;
};

}  // namespace vorlash

namespace vorlash {

// While its object is shown, the objects it lists are not drawn: what a panel hides anyway
// need not be drawn beneath it.
class HideWhileShown : public engine::Component {
 public:
  std::vector<engine::ObjectRef> covered;
  void on_enable() override;
  void on_disable() override;

 private:
  std::vector<engine::ObjectRef> hidden_;
};

}  // namespace vorlash

namespace vorlash::menu_kit {
// The panel or screen `root` focuses `button` each time it is shown.
void focus_when_shown(engine::Object& root, engine::ui::Button* button);
}  // namespace vorlash::menu_kit
