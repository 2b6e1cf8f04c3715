// Drawing: what reaches the renderer, in which order, and what lands in real pixels.
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/render/image.hpp"
#include "engine/render/null_renderer.hpp"
#include "engine/render/sdl_renderer.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/mask.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "tests/ui/ui_fixture.hpp"

using namespace engine;
using namespace engine::ui;

namespace {

// Remembers the colour of every filled rectangle, to check the drawing order.
class RectOrderRenderer final : public Renderer {
 public:
  // Only fill_rect appends here; outlines, text, clips and the other shapes are dropped. Nothing
  // empties the list between frames, so a test that draws twice clears it itself.
  std::vector<Color> fills;
  void begin_frame(Color) override {}
  void end_frame() override {}
  Vec2 output_size() const override { return {1920, 1080}; }
  void fill_rect(const Rect&, Color c, float, float) override { fills.push_back(c); }
  void outline_rect(const Rect&, Color, float, float, float) override {}
  void fill_ellipse(Vec2, Vec2, Color, float, Roundness) override {}
  void outline_ellipse(Vec2, Vec2, Color, float, float, Roundness) override {}
  void fill_polygon(std::span<const Vec2>, Color) override {}
  void draw_line(Vec2, Vec2, Color, float) override {}
  void draw_polyline(std::span<const Vec2>, Color, float, bool) override {}
  void fill_capsule(Vec2, Vec2, float, Color, Roundness) override {}
  void fill_vertical_gradient(const Rect&, Color, Color) override {}
  void push_clip(const Rect&) override {}
  void pop_clip() override {}
  void draw_text(std::string_view, Vec2, float, Color, TextAlign, TextAlign, engine::TextFace) override {}
  Vec2 measure_text(std::string_view, float, engine::TextFace) override { return {}; }
};

// Anchored to the parent's top-left corner, so center is an offset from that corner, not a screen
// position: {50, 50} inside a 100×100 parent lands in its middle. The image is returned because
// callers go on to set its fill or outline, or reach the object through it.
ui::Image* panel(const char* name, Transform* parent, Vec2 center, Vec2 size, Color c) {
  auto* rt = create_ui_object(name, parent, RectLayout::at({0, 0}, center, size));
  auto* img = rt->object().add_component<ui::Image>();
  img->color = c;
  return img;
}

// Converts the float colour to bytes by clamping and rounding before comparing, so 0.78 becomes
// 199 and a channel from 195 to 203 passes at the default tolerance. Alpha is not compared.
bool near(Rgba8 p, Color c, int tol = 4) {
  auto b = [](float v) { return static_cast<int>(std::lround(clamp01(v) * 255.f)); };
  return std::abs(p.r - b(c.r)) <= tol && std::abs(p.g - b(c.g)) <= tol && std::abs(p.b - b(c.b)) <= tol;
}

}  // namespace

TEST_F(UiTest, DrawsDepthFirstLaterSiblingsOnTopAndCanvasesBySortOrder) {
  Color a{1, 0, 0, 1}, a_child{0, 1, 0, 1}, b{0, 0, 1, 1}, overlay_c{1, 1, 0, 1}, hidden{0.5f, 0.5f, 0.5f, 1};
  // The overlay canvas exists first but must draw last.
  Object* overlay = create_object("Overlay");
  overlay->add_component<Canvas>()->sort_order = 5;
  panel("loading", &overlay->transform(), {960, 540}, {100, 100}, overlay_c);
  ui::Image* pa = panel("a", root(), {200, 200}, {100, 100}, a);
  panel("a_child", &pa->transform(), {50, 50}, {20, 20}, a_child);
  panel("b", root(), {400, 200}, {100, 100}, b);
  panel("hidden", root(), {600, 200}, {100, 100}, hidden)->object().set_active(false);

  RectOrderRenderer r;
  Canvas::draw_all(r);
  // a_child comes before b because a's whole subtree is drawn before a's next sibling. The
  // inactive panel leaves no entry at all.
  EXPECT_EQ(r.fills, (std::vector<Color>{a, a_child, b, overlay_c}));

  // Orders are read every frame.
  r.fills.clear();
  overlay->get_component<Canvas>()->sort_order = -1;
  Canvas::draw_all(r);
  EXPECT_EQ(r.fills, (std::vector<Color>{overlay_c, a, a_child, b}));
}

TEST_F(UiTest, DrawCallsPerWidget) {
  ui::Image* bg = panel("bg", root(), {960, 540}, {800, 600}, Color::black());
  bg->outline_thickness = 4;
  bg->outline_color = Color::white();
  auto* label = create_ui_object("label", &bg->transform(), RectLayout::stretch());
  label->object().add_component<Text>()->set_text("<color=orange>Lvl.</color> 3");
  ui::Image* cooldown = panel("cooldown", &bg->transform(), {100, 100}, {80, 80}, {0, 0, 0, 0.5f});
  cooldown->fill_method = FillMethod::Radial;
  // The sweep gives three polygons, 0–45°, 45–90° and 90–108°, which is the FillPolygon count
  // expected below.
  cooldown->fill_amount = 0.3f;  // 108°: pieces split at 45° and 90°
  bg->object().add_component<Mask>();
  // An active panel here would raise the FillRect count to 2, so that count also shows that
  // inactive children are skipped.
  ui::Image* gone = panel("gone", &bg->transform(), {0, 0}, {10, 10}, Color::red());
  gone->object().set_active(false);

  // The size differs from the 1920×1080 reference so that the output_size check below can tell
  // that draw_all took it from the renderer.
  NullRenderer r({1280, 720});
  r.begin_frame(Color::black());
  Canvas::draw_all(r);
  r.end_frame();
  EXPECT_EQ(r.count(DrawCall::FillRect), 1u);
  EXPECT_EQ(r.count(DrawCall::OutlineRect), 1u);
  EXPECT_EQ(r.count(DrawCall::RichText), 1u);
  EXPECT_EQ(r.count(DrawCall::FillPolygon), 3u);
  EXPECT_EQ(r.count(DrawCall::PushClip), 1u);
  EXPECT_EQ(r.count(DrawCall::PopClip), 1u);
  // One fill, one outline, one text and three polygons make 6; the clip push and pop are not part
  // of this total.
  EXPECT_EQ(r.draw_calls(), 6u);
  EXPECT_EQ(Canvas::output_size(), (Vec2{1280, 720})) << "layout follows the surface drawn on";

  // Empty fills and empty labels draw nothing.
  cooldown->fill_amount = 0;
  label->object().get_component<Text>()->set_text("");
  // Without the reset, the counts from the first draw would still be included and the zero checks
  // would fail.
  r.reset_counts();
  Canvas::draw_all(r);
  EXPECT_EQ(r.count(DrawCall::FillPolygon), 0u);
  EXPECT_EQ(r.count(DrawCall::RichText), 0u);
}

// Draws the canvases through the SDL renderer into an offscreen surface and reads the pixels back.
// Tests place widgets in canvas units and convert each probe point with px().
class UiPixelTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // 640×360 has the same 16:9 shape as the 1920×1080 reference, so one divisor of 3 serves both
    // axes in px(). Another shape would need an offset or a different scale.
    renderer = SdlRenderer::create_offscreen(640, 360);
    ASSERT_NE(renderer, nullptr);
  }
  engine::Image frame() {
    renderer->begin_frame(kBackground);
    Canvas::draw_all(*renderer);
    renderer->end_frame();
    engine::Image img;
    // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function
    // returning void.
    EXPECT_TRUE(renderer->capture(img));
    return img;
  }
  // Canvas point to pixel of the 640×360 frame (a third of the reference size).
  static int px(float canvas) { return static_cast<int>(canvas / 3.f); }

  static constexpr Color kBackground{0.1f, 0.1f, 0.1f, 1};
  std::unique_ptr<SdlRenderer> renderer;
};

TEST_F(UiPixelTest, PanelsSlidersTintsAndTextLandInPixels) {
  panel("red", root(), {300, 300}, {300, 300}, Color::red());

  // A bar 600 units wide at half value: green on its left half only.
  auto* bar = create_ui_object("bar", root(), RectLayout::at({0, 0}, {1200, 300}, {600, 90}));
  // The fill stretches over the whole bar, x from 900 to 1500, and the slider narrows it. At 0.5
  // it ends at 1200, so the probes at 1000 and 1400 fall on either side of that edge.
  auto* fill = create_ui_object("fill", &bar->transform(), RectLayout::stretch());
  fill->object().add_component<ui::Image>()->color = {0, 1, 0, 1};
  auto* slider = bar->object().add_component<Slider>();
  slider->fill_rect = fill;
  slider->set_value(0.5f);

  // A white button that goes grey while pressed.
  ui::Image* button_image = panel("button", root(), {300, 800}, {300, 150}, Color::white());
  button_image->object().add_component<Button>();

  // White text on a black plate.
  ui::Image* plate = panel("plate", root(), {1200, 800}, {600, 200}, Color::black());
  auto* label = create_ui_object("label", &plate->transform(), RectLayout::stretch());
  auto* text = label->object().add_component<Text>();
  text->set_text("GOLD 120");
  text->font_size = 90;

  engine::Image img = frame();
  EXPECT_TRUE(near(img.pixel(px(300), px(300)), Color::red()));
  EXPECT_TRUE(near(img.pixel(px(1000), px(300)), {0, 1, 0, 1}));
  EXPECT_TRUE(near(img.pixel(px(1400), px(300)), kBackground)) << "the bar's right half stays empty";
  EXPECT_TRUE(near(img.pixel(px(300), px(800)), Color::white()));

  // Counts light pixels only within the plate's own area, 900–1500 by 700–900 in canvas units. The
  // plate is black there, so whatever is light comes from the label. A low threshold is used
  // instead of exact pixels so that the check does not depend on glyph shapes.
  int ink = 0;
  for (int y = px(700); y < px(900); ++y)
    for (int x = px(900); x < px(1500); ++x)
      if (img.pixel(x, y).r > 128) ++ink;
  EXPECT_GT(ink, 50) << "the label left no light pixels on its plate";

  down({300, 800});
  img = frame();
  // The image is white, so the pressed colour on screen is the tint itself, 0.78 grey.
  EXPECT_TRUE(near(img.pixel(px(300), px(800)), {0.78f, 0.78f, 0.78f, 1}));
  up({300, 800});
  img = frame();
  EXPECT_TRUE(near(img.pixel(px(300), px(800)), Color::white()));
}

TEST_F(UiPixelTest, MaskClipsChildrenAndRadialFillCoversItsSweep) {
  // Painted in the background colour, so the viewport itself cannot be told from empty screen and
  // only the row shows up in the probes. It covers x from 450 to 750.
  ui::Image* viewport = panel("viewport", root(), {600, 540}, {300, 300}, kBackground);
  viewport->object().add_component<Mask>();
  // A long row sticking out of the viewport to the right.
  auto* row = create_ui_object("row", &viewport->transform(), RectLayout::at({0, 0.5f}, {0, 0}, {900, 60}, {0, 0.5f}));
  // The row starts at the viewport's left edge and would run from 450 to 1350, at y 510 to 570.
  // The probe at 600 is inside the mask; the one at 900 is on the row but outside the mask.
  row->object().add_component<ui::Image>()->color = Color::blue();

  // A quarter sweep from 12 o'clock, clockwise: only the top-right quadrant is filled.
  ui::Image* cool = panel("cool", root(), {1400, 540}, {300, 300}, Color::white());
  cool->fill_method = FillMethod::Radial;
  // A quarter of 360° is 90°. The probes sit 80 units from the centre (1400, 540) on both axes, in
  // the top-right, top-left and bottom-right quadrants, so a sweep going the wrong way or starting
  // elsewhere would be caught. At y 460 and 620 they also miss the row, even if it were unclipped.
  cool->fill_amount = 0.25f;

  engine::Image img = frame();
  EXPECT_TRUE(near(img.pixel(px(600), px(540)), Color::blue()));
  EXPECT_TRUE(near(img.pixel(px(900), px(540)), kBackground)) << "the row leaks out of its mask";
  EXPECT_TRUE(near(img.pixel(px(1480), px(460)), Color::white()));
  EXPECT_TRUE(near(img.pixel(px(1320), px(460)), kBackground));
  EXPECT_TRUE(near(img.pixel(px(1480), px(620)), kBackground));
}

TEST_F(UiPixelTest, ACardsPressTintsItsBorderAloneAndAnEmptyBarDrawsNoFill) {
  // A card whose border darkens under the finger while its inside stays as it is.
  const Color inside = Color::rgb(200, 40, 40);
  // The card covers x from 150 to 750, so with a 30-unit border the probe at 160 reads the border
  // and the one at 450 the inside.
  ui::Image* card = panel("card", root(), {450, 540}, {600, 600}, inside);
  card->outline_color = Color::white();
  card->outline_thickness = 30;
  // Sends the button's press tint to the outline colour alone; the inside must read the same red
  // while pressed.
  card->tint_outline_only = true;
  card->object().add_component<Button>();
  down({450, 540});
  engine::Image img = frame();
  EXPECT_TRUE(near(img.pixel(px(450), px(540)), inside)) << "the inside keeps its colour";
  EXPECT_TRUE(near(img.pixel(px(160), px(540)), {0.78f, 0.78f, 0.78f, 1})) << "the border is pressed";
  up({450, 540});
  img = frame();
  EXPECT_TRUE(near(img.pixel(px(160), px(540)), Color::white()));

  // A bar at zero: its fill, inset in the track, collapses to a line and draws nothing.
  card->object().set_active(false);
  auto* track = create_ui_object("track", root(), RectLayout::at({0, 0}, {1400, 540}, {600, 90}));
  track->object().add_component<ui::Image>()->color = Color::blue();
  // The inset of 30 leaves the fill 30 units high on the 90-unit track, so at value 0 only its
  // width collapses. The rectangle is empty although its height is not.
  auto* fill = create_ui_object("fill", &track->transform(), RectLayout::stretch(30));
  fill->object().add_component<ui::Image>()->color = Color::red();
  auto* slider = track->object().add_component<Slider>();
  slider->fill_rect = fill;
  slider->set_value(0);
  // Calls are counted here instead of reading pixels, because a zero-width rectangle could leave
  // no visible trace and still be sent to the renderer. The card was switched off above so that it
  // adds nothing to the count.
  NullRenderer r({1280, 720});
  r.begin_frame(Color::black());
  Canvas::draw_all(r);
  r.end_frame();
  EXPECT_EQ(r.draw_calls(), 1u) << "the track alone";
}
