#include "ui/menu/menu_look.hpp"

#include <array>
#include <cmath>

#include "engine/ui/rect_transform.hpp"
#include "engine/ui/widget.hpp"

namespace vorlash::menu_look {
namespace {

using engine::Rect;
using engine::Renderer;
using engine::Vec2;

// The sky and two ranges of hills, drawn over the whole screen in a handful of shapes: the menu
// stays cheaper to draw than a room.
class Backdrop : public engine::ui::Widget {
 public:
  void draw(Renderer& r, const engine::ui::DrawArea& area) override {
    const Rect& d = area.pixels;
    r.fill_vertical_gradient(d, kSkyTop, kSkyBottom);
    const float w = d.size().x, h = d.size().y;
    auto at = [&](float x, float y) { return Vec2{d.min.x + x * w, d.min.y + y * h}; };
    // Far stars, fixed in place.
    static constexpr std::array<Vec2, 12> stars = {{{0.06f, 0.12f},
                                                    {0.18f, 0.22f},
                                                    {0.27f, 0.08f},
                                                    {0.38f, 0.18f},
                                                    {0.47f, 0.05f},
                                                    {0.56f, 0.2f},
                                                    {0.66f, 0.1f},
                                                    {0.74f, 0.26f},
                                                    {0.83f, 0.07f},
                                                    {0.91f, 0.19f},
                                                    {0.12f, 0.35f},
                                                    {0.88f, 0.36f}}};
    const float star = std::max(1.5f, h * 0.0025f);
    for (Vec2 s : stars) r.fill_rect({at(s.x, s.y), {at(s.x, s.y).x + star, at(s.x, s.y).y + star}}, kSoftText);
    r.fill_circle(at(0.93f, 0.17f), h * 0.045f, Color{1.0f, 0.93f, 0.78f, 1});
    const Color far = Color{0.16f, 0.16f, 0.30f, 1}, near = Color{0.10f, 0.11f, 0.20f, 1};
    for (int i = 0; i < 4; ++i)
      r.fill_ellipse(at(0.15f + 0.25f * static_cast<float>(i), 0.80f), {w * 0.2f, h * 0.16f}, far, 0,
                     engine::Roundness::Soft);
    r.fill_rect({at(0, 0.8f), at(1, 1)}, far);
    for (int i = 0; i < 3; ++i)
      r.fill_ellipse(at(0.33f * static_cast<float>(i), 0.92f), {w * 0.24f, h * 0.12f}, near, 0,
                     engine::Roundness::Soft);
    r.fill_rect({at(0, 0.92f), at(1, 1)}, near);
  }
};

}  // namespace

void build_backdrop(engine::Transform* parent) {
  auto* rt = engine::ui::create_ui_object("backdrop", parent, engine::ui::RectLayout::stretch());
  rt->object().add_component<Backdrop>();
}

}  // namespace vorlash::menu_look
