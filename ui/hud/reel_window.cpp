/*
 * Builds the window from two sibling objects with the same layout. The first holds the recess and
 * the mask, and the icons go under it; the second is created afterwards, so its dimming and rim
 * lie over the icons and outside the mask.
 */
#include "ui/hud/reel_window.hpp"

#include <algorithm>

#include "engine/ui/image.hpp"
#include "engine/ui/mask.hpp"

namespace vorlash {

namespace ui = engine::ui;
using engine::Color;

void ReelShade::draw(engine::Renderer& renderer, const ui::DrawArea& area) {
  const float pad = inset * std::min(area.pixel_scale.x, area.pixel_scale.y);
  engine::Rect in{{area.pixels.min.x + pad, area.pixels.min.y + pad},
                  {area.pixels.max.x - pad, area.pixels.max.y - pad}};
  // The reach is held to half the height, so the two bands can meet but not overlap: 200 pixels at
  // 0.3 give 60 each, at 0.8 they give 100.
  const float band = (in.max.y - in.min.y) * std::clamp(reach, 0.f, 0.5f);
  // An inset larger than a small window leaves nothing to shade. Written as negations, the tests
  // also stop on NaN.
  if (!(band > 0) || !(in.max.x > in.min.x)) return;
  renderer.fill_vertical_gradient({in.min, {in.max.x, in.min.y + band}}, shade, shade.with_alpha(0));
  renderer.fill_vertical_gradient({{in.min.x, in.max.y - band}, in.max}, shade.with_alpha(0), shade);
}

ReelWindow build_reel_window(engine::Transform* parent, const ui::RectLayout& layout) {
  ReelWindow out;
  ui::RectTransform* reel = ui::create_ui_object("window", parent, layout);
  auto* recess = reel->object().add_component<ui::Image>();
  recess->color = ReelWindow::kRecess;
  recess->corner_radius = ReelWindow::kCornerRadius;
  recess->blocks_pointers = false;
  reel->object().add_component<ui::Mask>();
  out.reel = &reel->transform();

  // Over the icons, the same size: the dimming, then the rim hiding where the clip cuts them.
  ui::RectTransform* rim = ui::create_ui_object("window_rim", parent, layout);
  auto* shade = rim->object().add_component<ReelShade>();
  shade->shade = ReelWindow::kRecess;
  shade->inset = ReelWindow::kRimThickness;
  auto* ring = rim->object().add_component<ui::Image>();
  ring->color = Color::clear();
  ring->outline_color = ReelWindow::kRim;
  ring->outline_thickness = ReelWindow::kRimThickness;
  ring->corner_radius = ReelWindow::kCornerRadius;
  ring->blocks_pointers = false;
  out.rim = rim;
  return out;
}

}  // namespace vorlash
