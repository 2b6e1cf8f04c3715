#include "ui/menu/menu_look.hpp"

#include <array>
#include <cmath>

#include "engine/scene/world.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/widget.hpp"
#include "engine/view/camera.hpp"

namespace vorlash::menu_look {
namespace {

using engine::Rect;
using engine::Renderer;
using engine::Vec2;

constexpr int kHillSteps = 16;
// The sky above is the frame's clear colour; a glow toward the horizon starts here and ends where
// the hills may rise, as shares of the height.
constexpr float kGlowStart = 0.42f;
constexpr float kSkyEnd = 0.62f;

// The far and the near range of hills: their tops, as a share of the height, at x (a share of the
// width).
float far_top(float x) { return 0.72f + 0.06f * std::sin(x * 9.4f + 0.6f) + 0.025f * std::sin(x * 23.f); }
float near_top(float x) { return 0.88f + 0.04f * std::sin(x * 6.3f + 2.1f) + 0.015f * std::sin(x * 17.f + 1.f); }

// The sky over two ranges of hills, no pixel filled twice: the frame's clear colour is the night
// sky, a glow runs down to where the hills may start, the glow's last colour down to the far hills,
// the far hills down to the near ones and the near ones to the bottom, in strips. The menu stays
// cheaper to draw than a room.
class Backdrop : public engine::ui::Widget {
 public:
  void draw(Renderer& r, const engine::ui::DrawArea& area) override {
    const Rect& d = area.pixels;
    const float w = d.size().x, h = d.size().y;
    auto at = [&](float x, float y) { return Vec2{d.min.x + x * w, d.min.y + y * h}; };
    r.fill_vertical_gradient({at(0, kGlowStart), at(1, kSkyEnd)}, kSkyTop, kSkyBottom);
    const Color far = Color{0.16f, 0.16f, 0.30f, 1}, near = Color{0.10f, 0.11f, 0.20f, 1};
    for (int i = 0; i < kHillSteps; ++i) {
      const float x0 = static_cast<float>(i) / kHillSteps, x1 = static_cast<float>(i + 1) / kHillSteps;
      auto strip = [&](float top0, float top1, float bottom0, float bottom1, Color color) {
        std::array<Vec2, 4> quad = {at(x0, top0), at(x1, top1), at(x1, bottom1), at(x0, bottom0)};
        r.fill_polygon(quad, color);
      };
      strip(kSkyEnd, kSkyEnd, far_top(x0), far_top(x1), kSkyBottom);
      strip(far_top(x0), far_top(x1), near_top(x0), near_top(x1), far);
      strip(near_top(x0), near_top(x1), 1, 1, near);
    }
    // Far stars, fixed in place, and the moon.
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
  }
};

}  // namespace

void build_backdrop(engine::Transform* parent) {
  auto* rt = engine::ui::create_ui_object("backdrop", parent, engine::ui::RectLayout::stretch());
  rt->object().add_component<Backdrop>();
  // Its clear colour is the sky: the frame is filled with it before anything is drawn.
  engine::create_object("menu_camera")->add_component<engine::Camera>()->background = kSkyTop;
}

}  // namespace vorlash::menu_look
