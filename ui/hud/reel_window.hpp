#pragma once
// The window a level-up card's roulette turns behind: a dark recess, the icons rolling inside it
// clipped to it, dimming toward its top and bottom as if they rolled round a drum, and a rim over
// the edges where they are cut. Without it the icons stop at a hard line halfway down the card.
#include "engine/core/math.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/widget.hpp"

namespace vorlash {

// The dimming at the window's top and bottom, down to clear over `reach` of its height from each.
class ReelShade : public engine::ui::Widget {
 public:
  engine::Color shade = engine::Color::black();
  float reach = 0.3f;
  float inset = 0;  // own units kept clear at every side (the rim's)

  void draw(engine::Renderer& renderer, const engine::ui::DrawArea& area) override;
};

struct ReelWindow {
  static constexpr engine::Color kRecess = engine::Color::rgb(13, 14, 24);
  static constexpr engine::Color kRim = engine::Color::rgb(104, 112, 142);
  static constexpr float kRimThickness = 8;
  static constexpr float kCornerRadius = 26;

  engine::Transform* reel = nullptr;         // what rolls: the icons go under it
  engine::ui::RectTransform* rim = nullptr;  // drawn over them
};

// Builds the window on `parent` at `layout`.
ReelWindow build_reel_window(engine::Transform* parent, const engine::ui::RectLayout& layout);

}  // namespace vorlash
