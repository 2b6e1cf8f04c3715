// A screen-wide dimmer under a menu is mixed into the colours of everything beneath it instead of
// being filled over the whole screen again: the pixels are the same, the blended ones far fewer.
#include <cmath>
#include <memory>
#include <string>

#include "engine/render/image.hpp"
#include "engine/render/sdl_renderer.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "tests/ui/ui_fixture.hpp"

using namespace engine;
using namespace engine::ui;

namespace {

ui::Image* panel(const char* name, Transform* parent, RectLayout layout, Color c) {
  auto* rt = create_ui_object(name, parent, layout);
  auto* img = rt->object().add_component<ui::Image>();
  img->color = c;
  return img;
}

class VeilTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    renderer = SdlRenderer::create_offscreen(640, 360);
    ASSERT_NE(renderer, nullptr);
    renderer->set_counting(true);
  }
  // One frame as the engine draws it: a "room" of shapes, then the canvases; with `fold` the
  // topmost veil is mixed in, without it every veil is drawn as a panel.
  engine::Image frame(bool fold) {
    if (fold) Canvas::fold_veil(*renderer);
    renderer->reset_stats();
    renderer->begin_frame(Color::rgb(60, 120, 200));
    renderer->fill_rect({{0, 200}, {640, 360}}, Color::rgb(120, 80, 50));
    renderer->fill_circle({500, 100}, 60, Color::rgb(255, 240, 200).with_alpha(0.4f));
    renderer->fill_vertical_gradient({{100, 120}, {300, 220}}, Color::rgb(20, 200, 40), Color::rgb(200, 20, 40));
    Canvas::draw_all(*renderer);
    renderer->end_frame();
    engine::Image img;
    EXPECT_TRUE(renderer->capture(img));
    return img;
  }
  std::unique_ptr<SdlRenderer> renderer;
};

int differing_pixels(const engine::Image& a, const engine::Image& b, int tolerance) {
  int n = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      Rgba8 p = a.pixel(x, y), q = b.pixel(x, y);
      n += std::abs(p.r - q.r) > tolerance || std::abs(p.g - q.g) > tolerance || std::abs(p.b - q.b) > tolerance;
    }
  return n;
}

TEST_F(VeilTest, AFoldedVeilGivesThePixelsOfTheDrawnOneWithoutFillingTheScreen) {
  // The HUD under the menu, the menu's dimmer, and the menu's own panel and text over it.
  panel("hud", root(), RectLayout::at({0, 0}, {300, 120}, {400, 100}), Color::rgb(80, 200, 80));
  panel("hud_glass", root(), RectLayout::at({0, 0}, {900, 120}, {400, 100}), Color::rgb(250, 250, 250, 120));
  auto* hud_text = create_ui_object("hud_text", root(), RectLayout::at({0, 0}, {300, 400}, {600, 100}))
                       ->object()
                       .add_component<Text>();
  hud_text->set_text("ZONE 1");
  hud_text->font_size = 60;
  Object* menu = create_object("menu");
  menu->add_component<Canvas>()->sort_order = 10;
  ui::Image* dim = panel("screen", &menu->transform(), RectLayout::stretch(), Color::rgb(8, 10, 24, 215));
  dim->veil = true;
  panel("card", &dim->transform(), RectLayout::at({0.5f, 0.5f}, {}, {600, 400}), Color::rgb(40, 60, 120));
  auto* card_text = create_ui_object("card_text", &dim->transform(), RectLayout::at({0.5f, 0.5f}, {}, {600, 100}))
                        ->object()
                        .add_component<Text>();
  card_text->set_text("FOCUS");
  card_text->font_size = 60;

  engine::Image drawn = frame(false);
  double drawn_blended = renderer->stats().blended_pixels;
  engine::Image folded = frame(true);
  double folded_blended = renderer->stats().blended_pixels;
  // Rounding may differ by a step here and there (mixing colours, then blending text over them).
  EXPECT_LE(differing_pixels(drawn, folded, 2), 20);
  EXPECT_LT(folded_blended, drawn_blended - 0.9 * 640 * 360);
  // The dimmer really dims: the room under it is far darker than undimmed.
  Rgba8 ground = folded.pixel(20, 340);
  EXPECT_LT(ground.r, 40);
}

TEST_F(VeilTest, OnlyAShownVeilOverTheWholeOutputIsFolded) {
  struct Case {
    std::string name;
    RectLayout layout;
    bool active;
    float alpha;
    bool folded;
  };
  const Case cases[] = {
      {"over the whole screen", RectLayout::stretch(), true, 0.8f, true},
      {"hidden", RectLayout::stretch(), false, 0.8f, false},
      {"over part of the screen", RectLayout::at({0.5f, 0.5f}, {}, {800, 600}), true, 0.8f, false},
      {"fully clear", RectLayout::stretch(), true, 0.f, false},
  };
  for (const Case& c : cases) {
    Object* menu = create_object("menu");
    menu->add_component<Canvas>()->sort_order = 10;
    ui::Image* dim = panel("screen", &menu->transform(), c.layout, Color::black().with_alpha(c.alpha));
    dim->veil = true;
    dim->object().set_active(c.active);
    EXPECT_EQ(Canvas::top_veil() == dim, c.folded) << c.name;
    World::current().destroy_immediate(menu);
  }
  // Of two veils, the one drawn last (the higher canvas) is folded; the lower one draws.
  Object* low = create_object("low");
  low->add_component<Canvas>()->sort_order = 20;
  ui::Image* low_dim = panel("screen", &low->transform(), RectLayout::stretch(), Color::black().with_alpha(0.5f));
  low_dim->veil = true;
  Object* high = create_object("high");
  high->add_component<Canvas>()->sort_order = 30;
  ui::Image* high_dim = panel("screen", &high->transform(), RectLayout::stretch(), Color::black().with_alpha(0.5f));
  high_dim->veil = true;
  EXPECT_EQ(Canvas::top_veil(), high_dim);
}

}  // namespace
