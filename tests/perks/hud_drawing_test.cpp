// What the in-run HUD puts on screen and what it costs a tiled software rasteriser: the hero's bar
// shows its fill, band and back each under the ring in the colour the ring blends to over it, every
// pixel filled once; the whole HUD crosses few 64-pixel tiles with triangle edges.
#include <gtest/gtest.h>

#include "engine/render/sdl_renderer.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/ui_shapes.hpp"
#include "tests/perks/run_ui_fixture.hpp"
#include "tests/render/offscreen.hpp"

using namespace vorlash;
using engine::Color;
using engine::ui::over;
using render_test::color_near;

TEST_F(RunUiTest, TheHeroBarShowsEachPartUnderItsRingAndFillsEachPixelOnce) {
  HealthBar* bar = ui.hud->health_bar;
  auto renderer = engine::SdlRenderer::create_offscreen(640, 120);
  ASSERT_NE(renderer, nullptr);
  renderer->set_counting(true);
  const Color ground = Color::rgb(90, 60, 40);
  const Color edge = Color::rgb(255, 255, 255, 200), mark = Color::rgb(20, 20, 30, 200);
  const engine::ui::DrawArea area{{{20, 30}, {620, 80}}, {1, 1}};  // marks every 120 pixels, a 3-pixel ring
  bar->set_steps(5);
  const Color back = over(bar->back, ground);
  struct Probe {
    const char* what;
    int x, y;
    Color expected;
  };
  struct State {
    const char* name;
    float value, old_value;
    std::vector<Probe> probes;
  };
  const State states[] = {
      {"full", 1, 1, {{"fill", 200, 55, bar->fill}, {"the ring over it", 560, 31, over(edge, bar->fill)}}},
      {"hit",
       0.5f,
       0.75f,
       {{"fill", 200, 55, bar->fill},
        {"a mark over the fill", 260, 55, over(mark, bar->fill)},
        {"the ring over the fill", 200, 31, over(edge, bar->fill)},
        {"band", 410, 55, bar->band},
        {"the ring over the band", 410, 78, over(edge, bar->band)},
        {"back", 560, 55, back},
        {"the ring over the back", 560, 31, over(edge, back)},
        {"a mark over the back", 500, 55, over(mark, back)}}},
  };
  for (const State& s : states) {
    SCOPED_TRACE(s.name);
    bar->value = s.value;
    bar->old_value = s.old_value;
    renderer->reset_stats();
    engine::Image img = render_test::draw_frame(*renderer, ground, [&](engine::Renderer& r) { bar->draw(r, area); });
    for (const Probe& p : s.probes) EXPECT_TRUE(color_near(img.pixel(p.x, p.y), p.expected)) << p.what;
    EXPECT_TRUE(color_near(img.pixel(21, 31), ground)) << "the corners are round";
    EXPECT_LT(renderer->stats().pixels, 1.05 * 600 * 50) << "each pixel of the bar filled about once";
  }
}

TEST_F(RunUiTest, TheInRunHudCrossesFewTilesWithTriangleEdges) {
  auto renderer = engine::SdlRenderer::create_offscreen(1280, 720);
  ASSERT_NE(renderer, nullptr);
  renderer->set_counting(true);
  auto cost = [&] {
    // The touch controls step aside for keys; what is left is the HUD over play.
    for (engine::Transform* child : hero->transform().parent()->children())
      if (auto* c = child->object().get_component<engine::ui::Canvas>(); c && child->object().name == "controls")
        c->visible = false;
    renderer->reset_stats();
    render_test::draw_frame(*renderer, Color::black(), [](engine::Renderer& r) { engine::ui::Canvas::draw_all(r); });
    return renderer->stats();
  };
  // Drawn as a fill with its outline stroked over it, and the bar as three layers under its ring,
  // it came to about 480 tile crossings and 260 triangles; the plates under the texts of the top
  // row add about 90 crossings and 50 triangles.
  engine::SdlRenderer::Stats whole = cost();
  EXPECT_LT(whole.edge_tiles, 380u);
  EXPECT_LT(whole.triangles, 235u);
  hero->take_damage(hero->max_health() * 0.4f, true);
  tick(5);  // the band still trails the bar
  ASSERT_GT(ui.hud->health_bar->old_value, ui.hud->health_bar->value + 0.1f);
  engine::SdlRenderer::Stats hit = cost();
  EXPECT_LT(hit.edge_tiles, 400u);
  EXPECT_LT(hit.triangles, 255u);
}
