/*
 * Assembles the menu's labels, buttons, pictures and modal panels from the hud and engine
 * builders, and holds the two components that react when a panel appears or goes away. The
 * builders that take a key set it on each label they make and append a reference to the caller's
 * list. The two components work as pairs of calls: on_enable records what it is about to change,
 * and on_disable uses that record to put things back.
 */
#include "ui/menu/menu_kit.hpp"

#include "engine/ui/navigation.hpp"

#include "ui/i18n/i18n.hpp"
#include "ui/menu/menu_look.hpp"

namespace vorlash::menu_kit {

namespace ui = engine::ui;
using engine::Color;
using engine::Vec2;

namespace {

// Adds one entry for each label the pair really has, text before shadow; a null half is skipped.
void localise(TextList& texts, const ShadowText& pair, const std::string& key) {
  for (ui::Text* label : {pair.text, pair.shadow}) {
    if (!label) continue;
    I18N::set_key(*label, key);
    texts.emplace_back(label);
  }
}

}  // namespace

ShadowText key_label(TextList& texts, engine::Transform* parent, const std::string& name, Vec2 position,
                     float font_size, Color color, const std::string& key, float width) {
  ShadowText pair = hud::shadow_label(parent, name, position, font_size, color, key, width);
  // The limit is 72 * 0.85 = 61.2, so a label of size 72 becomes a heading and one of size 52 does
  // not.
  if (font_size >= menu_look::kDisplayFrom) hud::heading(pair);
  localise(texts, pair, key);
  return pair;
}

ui::Text* plain_key_label(TextList& texts, engine::Transform* parent, const std::string& name, Vec2 position,
                          float font_size, Color color, const std::string& key, float width) {
  ui::Text* label = ui::create_label(parent, name, position, font_size, color, key, width);
  I18N::set_key(*label, key);
  texts.emplace_back(label);
  return label;
}

ui::Button* plain_button(engine::Transform* parent, const std::string& name, Vec2 position, Vec2 size, Color color,
                         const std::string& caption, float font_size, Vec2 anchor) {
  // The hud builder gets no caption here, since the single label created below carries it.
  ui::Button* button = hud::caption_button(parent, name, anchor, position, size, color, "", font_size);
  // Flat, without the ring of the large buttons: a row of them would cost more than a room's HUD.
  if (auto* image = button->object().get_component<ui::Image>()) {
    image->outline_thickness = 0;
    image->corner_radius = 12;
  }
  // Must stay a direct child of the button: plain_key_button looks for the caption there.
  ui::create_label(&button->transform(), "caption", {0, 0}, font_size, Color::white(), caption, size.x);
  return button;
}

ui::Button* plain_key_button(TextList& texts, engine::Transform* parent, const std::string& name, Vec2 anchor,
                             Vec2 position, Vec2 size, Color color, const std::string& key, float font_size) {
  ui::Button* button = plain_button(parent, name, position, size, color, key, font_size, anchor);
  // plain_button returns only the button, so its caption is found again by walking the direct
  // children; deeper objects are not visited.
  for (engine::Transform* child : button->transform().children())
    if (auto* label = child->object().get_component<ui::Text>()) {
      I18N::set_key(*label, key);
      texts.emplace_back(label);
    }
  return button;
}

ShadowText value_label(engine::Transform* parent, const std::string& name, Vec2 position, float font_size, Color color,
                       float width) {
  // No key is set and no list is filled, so what the screen writes here stays out of the localised
  // updates.
  ShadowText pair = hud::shadow_label(parent, name, position, font_size, color, "", width);
  if (font_size >= menu_look::kDisplayFrom) hud::heading(pair);
  return pair;
}

ui::Button* key_button(TextList& texts, engine::Transform* parent, const std::string& name, Vec2 anchor, Vec2 position,
                       Vec2 size, Color color, const std::string& key, float font_size) {
  ui::Button* button = hud::caption_button(parent, name, anchor, position, size, color, key, font_size);
  // Every text directly under the button gets the key, so a caption and its shadow change language
  // together.
  for (engine::Transform* child : button->transform().children()) {
    auto* label = child->object().get_component<ui::Text>();
    if (!label) continue;
    I18N::set_key(*label, key);
    texts.emplace_back(label);
  }
  return button;
}

ui::Image* picture(engine::Transform* parent, const std::string& name, const std::string& sprite, Vec2 anchor,
                   Vec2 position, Vec2 size) {
  ui::RectTransform* rt = ui::create_ui_object(name, parent, ui::RectLayout::at(anchor, position, size));
  auto* image = rt->object().add_component<ui::Image>();
  image->sprite = sprite;
  // A picture laid over a button would otherwise catch the presses meant for it.
  image->blocks_pointers = false;
  return image;
}

ui::RectTransform* modal(engine::Transform* parent, const std::string& name, Vec2 size, engine::ObjectRef& veil) {
  ui::RectTransform* back = ui::create_ui_object(name, parent, ui::RectLayout::stretch());
  // Takes the presses meant for the screen beneath, and dims it as a veil mixed into its colours
  // rather than a second layer over the whole screen.
  hud::panel(back, menu_look::kVeil)->veil = true;
  ui::RectTransform* box =
      ui::create_ui_object("panel", &back->transform(), ui::RectLayout::at({0.5f, 0.5f}, {}, size));
  ui::Image* image = hud::panel(box, menu_look::kPanel, 36);
  image->outline_color = menu_look::kPanelOutline;
  image->outline_thickness = 4;
  // The panel is a child of this object, so switching the veil on or off takes the panel with it.
  veil = &back->object();
  return box;
}

}  // namespace vorlash::menu_kit

namespace vorlash {

void FocusOnEnable::on_enable() {
  engine::ui::Button* b = target.get();
  if (!b) return;
  // Read before the focus moves; afterwards it would name the target itself and there would be
  // nothing to go back to.
  before_ = engine::ui::Navigation::focused();
  engine::ui::Navigation::focus(b);
}

// Gives the focus back only if no button has it or the focused one lies inside this object. If the
// focus has meanwhile moved to a button elsewhere, it stays there.
void FocusOnEnable::on_disable() {
  engine::ui::Button* now = engine::ui::Navigation::focused();
  bool inside = false;
  // Climbs from the focused button through its parents until it meets this object or runs out of
  // parents.
  for (engine::Transform* t = now ? &now->transform() : nullptr; t && !inside; t = t->parent())
    inside = &t->object() == &object();
  if ((!now || inside) && before_) engine::ui::Navigation::focus(before_.get());
}

}  // namespace vorlash

namespace vorlash {

// Records only the objects it switches off itself. With one listed object on and another already
// off, only the first is recorded, so the second stays off when the panel closes.
void HideWhileShown::on_enable() {
  for (const engine::ObjectRef& ref : covered)
    if (engine::Object* o = ref.get(); o && o->active_self()) {
      o->set_active(false);
      hidden_.push_back(ref);
    }
}

void HideWhileShown::on_disable() {
  for (const engine::ObjectRef& ref : hidden_)
    if (engine::Object* o = ref.get()) o->set_active(true);
  // The next showing has to start from an empty record, or objects from an earlier one would be
  // switched on again.
  hidden_.clear();
}

}  // namespace vorlash

namespace vorlash::menu_kit {

// Reuses a FocusOnEnable already on the root, so a later call changes the target instead of adding
// a second component that competes for the focus.
void focus_when_shown(engine::Object& root, engine::ui::Button* button) {
  auto* focus = root.get_component<FocusOnEnable>();
  if (!focus) focus = root.add_component<FocusOnEnable>();
  focus->target = button;
  if (root.active_in_hierarchy()) focus->on_enable();  // shown already: it was enabled without a target
}

}  // namespace vorlash::menu_kit
