// Anchored rects through the canvas scaling, nesting, pivots and Transform scale.
#include <cmath>

#include "engine/platform/pointer_mapping.hpp"
#include "engine/ui/rect_transform.hpp"
#include "tests/ui/ui_fixture.hpp"

using namespace engine;
using namespace engine::ui;

namespace {

void expect_rect_near(const Rect& actual, const Rect& expected, float tol = 0.01f) {
  EXPECT_NEAR(actual.min.x, expected.min.x, tol);
  EXPECT_NEAR(actual.min.y, expected.min.y, tol);
  EXPECT_NEAR(actual.max.x, expected.max.x, tol);
  EXPECT_NEAR(actual.max.y, expected.max.y, tol);
}

struct OutputCase {
  Vec2 output;
  float scale;
};

}  // namespace

class CanvasScalingTest : public UiTest, public testing::WithParamInterface<OutputCase> {};

// Edge-anchored widgets stay glued to the screen's edges at their scaled offsets, centred ones
// stay centred, and stretched panels fill the whole screen whatever its shape.
TEST_P(CanvasScalingTest, AnchoredRectsFollowTheOutput) {
  const OutputCase& c = GetParam();
  Canvas::set_output_size(c.output);
  ASSERT_NEAR(Canvas::scale(), c.scale, 1e-5f);
  float s = c.scale;
  Vec2 out = c.output;

  auto* top_left = create_ui_object("top_left", root(), RectLayout::at({0, 0}, {20, 30}, {200, 100}, {0, 0}));
  auto* bottom_right = create_ui_object("bottom_right", root(), RectLayout::at({1, 1}, {-20, -30}, {200, 100}, {1, 1}));
  auto* centre = create_ui_object("centre", root(), RectLayout::at({0.5f, 0.5f}, {}, {400, 200}));
  auto* full = create_ui_object("full", root(), RectLayout::stretch(10));

  expect_rect_near(top_left->screen_rect(), {{20 * s, 30 * s}, {220 * s, 130 * s}});
  expect_rect_near(bottom_right->screen_rect(), {{out.x - 220 * s, out.y - 130 * s}, {out.x - 20 * s, out.y - 30 * s}});
  expect_rect_near(centre->screen_rect(), {out * 0.5f - Vec2{200, 100} * s, out * 0.5f + Vec2{200, 100} * s});
  expect_rect_near(full->screen_rect(), {{10 * s, 10 * s}, {out.x - 10 * s, out.y - 10 * s}});
  // In canvas units the centred box keeps its reference size at every output.
  expect_rect_near(centre->rect(), {{760, 440}, {1160, 640}});
}

INSTANTIATE_TEST_SUITE_P(Outputs, CanvasScalingTest,
                         testing::Values(OutputCase{{1920, 1080}, 1.f}, OutputCase{{1280, 720}, 2.f / 3.f},
                                         OutputCase{{2560, 1080}, 1.f}, OutputCase{{1440, 1080}, 0.75f},
                                         OutputCase{{3840, 2160}, 2.f}));

TEST_F(UiTest, WideOutputWidensTheCanvasRectAroundTheReferenceBox) {
  Canvas::set_output_size({2560, 1080});
  expect_rect_near(Canvas::canvas_rect(), {{-320, 0}, {2240, 1080}});
  Canvas::set_output_size({1280, 720});
  expect_rect_near(Canvas::canvas_rect(), {{0, 0}, {1920, 1080}});
}

// Widgets and pointer events must agree on where a canvas point is on screen.
TEST_F(UiTest, PixelMappingMatchesThePointerMapping) {
  for (Vec2 out : {Vec2{1920, 1080}, Vec2{1280, 720}, Vec2{2560, 1080}, Vec2{1024, 768}}) {
    Canvas::set_output_size(out);
    for (Vec2 px : {Vec2{0, 0}, Vec2{100, 50}, out * 0.5f, out}) {
      Vec2 a = Canvas::pixels_to_canvas(px), b = pixel_to_canvas(px, out);
      EXPECT_NEAR(a.x, b.x, 1e-3f);
      EXPECT_NEAR(a.y, b.y, 1e-3f);
      Vec2 back = Canvas::canvas_to_pixels(a);
      EXPECT_NEAR(back.x, px.x, 1e-3f);
      EXPECT_NEAR(back.y, px.y, 1e-3f);
    }
  }
}

TEST_F(UiTest, ChildrenLayOutInTheirParentsRect) {
  auto* panel = create_ui_object("panel", root(), RectLayout::at({0.5f, 0.5f}, {0, 0}, {400, 200}));
  // A close button in the panel's top-right corner, 10 units in.
  auto* close = create_ui_object("close", &panel->transform(), RectLayout::at({1, 0}, {-10, 10}, {50, 40}, {1, 0}));
  // A bar across the panel's bottom half, inset 20 left and right.
  auto* bar = create_ui_object("bar", &panel->transform(), {{0, 0.5f}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, 0}});
  // A plain grouping object without a RectTransform passes the panel's rect through.
  Object* group = create_object("group", &panel->transform());
  auto* inner = create_ui_object("inner", &group->transform(), RectLayout::stretch());

  expect_rect_near(panel->rect(), {{760, 440}, {1160, 640}});
  expect_rect_near(close->rect(), {{1100, 450}, {1150, 490}});
  expect_rect_near(bar->rect(), {{780, 540}, {1140, 640}});
  expect_rect_near(inner->rect(), panel->rect());

  // Moving the parent through its Transform moves the children with it.
  panel->transform().set_local_position({100, -40, 0});
  EXPECT_EQ(panel->anchored_position(), (Vec2{100, -40}));
  expect_rect_near(close->rect(), {{1200, 410}, {1250, 450}});
}

TEST_F(UiTest, TransformScaleShrinksTheSubtreeAboutThePivot) {
  auto* popup = create_ui_object("popup", root(), RectLayout::at({0.5f, 0.5f}, {}, {400, 200}));
  auto* icon = create_ui_object("icon", &popup->transform(), RectLayout::at({0, 0}, {0, 0}, {100, 100}, {0, 0}));
  popup->transform().set_local_scale({0.5f, 0.5f, 1});
  expect_rect_near(popup->rect(), {{860, 490}, {1060, 590}});
  expect_rect_near(icon->rect(), {{860, 490}, {910, 540}});

  // Placing a child's pivot on a canvas point works through the scaled parent.
  icon->move_pivot_to({900, 500});
  EXPECT_NEAR(icon->rect().min.x, 900, 1e-3f);
  EXPECT_NEAR(icon->rect().min.y, 500, 1e-3f);
}

TEST_F(UiTest, NegativeSizesCollapseInsteadOfInverting) {
  auto* squashed = create_ui_object("squashed", root(), RectLayout::at({0.5f, 0.5f}, {}, {-50, 20}));
  Rect r = squashed->rect();
  EXPECT_FLOAT_EQ(r.size().x, 0);
  EXPECT_FLOAT_EQ(r.size().y, 20);
  EXPECT_LE(r.min.x, r.max.x);
}

TEST_F(UiTest, BadOutputSizesAreIgnored) {
  Canvas::set_output_size({1280, 720});
  Canvas::set_output_size({0, 720});
  Canvas::set_output_size({NAN, 720});
  EXPECT_EQ(Canvas::output_size(), (Vec2{1280, 720}));
}
