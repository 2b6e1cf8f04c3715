#pragma once
// A text label in the object's rect. `font_size` is the em size in the label's own units (canvas
// units unless scaled), so labels keep their proportions at every output size. The string may
// carry the <color=…> / <b> mark-up (drawn through draw_rich_text) unless `rich_text` is off.
// Alignment places the text inside the rect: Start/Center/End horizontally (left/right) and
// vertically (top/bottom). Lines break at "\n", and where the text is too wide for the rect it
// is fitted (text_fit.hpp): wrapped at spaces or shrunk, down to `min_font_scale` of its size.
// Drop shadows are not drawn here: a screen keeps a second label behind this one and writes the
// same string to both. An outline is: copies in `outline_color` all round the text, for a label that
// must read over colours of every lightness (a number over its bar). Labels do not block pointers
// unless `blocks_pointers` is set.
#include <string>
#include <string_view>

#include "engine/core/math.hpp"
#include "engine/ui/text_fit.hpp"
#include "engine/ui/widget.hpp"

namespace engine::ui {

class Text : public Widget {
 public:
  std::string text;
  float font_size = 36;
  Color color = Color::white();
  TextAlign h_align = TextAlign::Center;
  TextAlign v_align = TextAlign::Center;
  bool bold = false;
  // Headings: set in the display face (bold or not).
  bool display = false;
  Color outline_color = Color::clear();
  float outline_width = 0;  // own units; 0: none
  bool rich_text = true;
  bool blocks_pointers = false;
  // How the text keeps to its rect when it is too large for it.
  bool wrap = true;
  float min_font_scale = 0.6f;

  // Reuses the string's storage, so per-frame counters allocate nothing once warm.
  void set_text(std::string_view value) { text.assign(value.data(), value.size()); }

  // Where the alignment anchors the text in a rect (pixels or canvas units alike).
  Vec2 anchor_in(const Rect& r) const;

  // How the text is laid out in `area` by `renderer`: laid out again only when the text, the
  // area's size, the label's settings or the renderer change.
  const FittedText& layout(Renderer& renderer, const DrawArea& area);
  // The string as laid out last (with the breaks that wrapping added).
  const std::string& laid_out() const { return laid_out_; }
  // The pixels the last layout covers in `area`.
  Rect laid_out_rect(const DrawArea& area) const;

  TextFace face() const { return display ? TextFace::Display : TextFace(bold); }

  bool raycast_target() const override { return blocks_pointers; }
  void draw(Renderer& renderer, const DrawArea& area) override;

 private:
  struct LayoutKey {
    uint64_t renderer = 0;
    Vec2 box{};
    float pixel_size = 0;
    float min_font_scale = 0;
    TextFace face;
    bool rich = false, wrap = false;
    bool operator==(const LayoutKey&) const = default;
  };
  LayoutKey key_;
  std::string keyed_text_;
  std::string laid_out_;
  FittedText fitted_;
};

}  // namespace engine::ui

namespace engine::ui {

// A bold label centred on `position` (canvas units from its parent's centre), `width` wide.
Text* create_label(Transform* parent, std::string name, Vec2 position, float font_size, Color color,
                   std::string_view text, float width = 1200);

}  // namespace engine::ui
