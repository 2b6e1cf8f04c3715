// Sliders, toggles and the on-screen joystick driven by pointer events.
#include <vector>

#include "engine/ui/image.hpp"
#include "engine/ui/joystick.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/toggle.hpp"
#include "tests/ui/ui_fixture.hpp"

using namespace engine;
using namespace engine::ui;

namespace {

// A 400×40 slider centred at (960, 540) with a fill area spanning it.
struct SliderRig {
  Slider* slider;
  RectTransform* fill;
};

SliderRig make_slider(Transform* parent) {
  auto* rt = create_ui_object("slider", parent, RectLayout::at({0, 0}, {960, 540}, {400, 40}));
  auto* fill = create_ui_object("fill", &rt->transform(), RectLayout::stretch());
  fill->object().add_component<Image>();
  auto* slider = rt->object().add_component<Slider>();
  slider->fill_rect = fill;
  return {slider, fill};
}

}  // namespace

TEST_F(UiTest, DraggingASliderSetsItsValueAndFill) {
  SliderRig rig = make_slider(root());
  std::vector<float> changes;
  rig.slider->on_value_changed.add([&](float v) { changes.push_back(v); });

  down({860, 540});  // a quarter along
  EXPECT_NEAR(rig.slider->value(), 0.25f, 1e-4f);
  EXPECT_NEAR(rig.fill->rect().max.x, 860, 1e-3f);
  move({1060, 600});  // off the bar vertically still drags
  EXPECT_NEAR(rig.slider->value(), 0.75f, 1e-4f);
  move({2000, 540});  // past the end clamps
  EXPECT_FLOAT_EQ(rig.slider->value(), 1);
  up({2000, 540});
  move({760, 540});  // no longer held
  EXPECT_FLOAT_EQ(rig.slider->value(), 1);
  ASSERT_EQ(changes.size(), 3u);
  EXPECT_NEAR(changes[0], 0.25f, 1e-4f);

  rig.slider->interactable = false;
  tap({860, 540});
  EXPECT_FLOAT_EQ(rig.slider->value(), 1);
}

TEST_F(UiTest, SliderValuesStayInRange) {
  SliderRig rig = make_slider(root());
  rig.slider->min_value = 10;
  rig.slider->max_value = 20;
  rig.slider->set_value(15);
  EXPECT_FLOAT_EQ(rig.slider->normalized_value(), 0.5f);
  EXPECT_NEAR(rig.fill->rect().max.x, 960, 1e-3f);
  rig.slider->set_value(99);
  EXPECT_FLOAT_EQ(rig.slider->value(), 20);
  rig.slider->set_value(NAN);
  EXPECT_FLOAT_EQ(rig.slider->value(), 20);
  int notified = 0;
  rig.slider->on_value_changed.add([&](float) { ++notified; });
  rig.slider->set_value_without_notify(12);
  rig.slider->set_value(12);  // unchanged
  EXPECT_EQ(notified, 0);
  EXPECT_FLOAT_EQ(rig.slider->value(), 12);

  // A range of zero width shows an empty bar rather than dividing by zero.
  rig.slider->max_value = rig.slider->min_value;
  EXPECT_FLOAT_EQ(rig.slider->normalized_value(), 0);
}

TEST_F(UiTest, VerticalSliderFillsUpward) {
  auto* rt = create_ui_object("vbar", root(), RectLayout::at({0, 0}, {500, 500}, {40, 400}));
  auto* fill = create_ui_object("fill", &rt->transform(), RectLayout::stretch());
  auto* slider = rt->object().add_component<Slider>();
  slider->fill_rect = fill;
  slider->direction = SliderDirection::BottomToTop;
  down({500, 600});  // a quarter up from the bottom edge at 700
  EXPECT_NEAR(slider->value(), 0.25f, 1e-4f);
  EXPECT_NEAR(fill->rect().min.y, 600, 1e-3f);
  EXPECT_NEAR(fill->rect().max.y, 700, 1e-3f);
}

TEST_F(UiTest, ToggleFlipsOnClickAndShowsItsCheckmark) {
  auto* rt = box("music", {300, 300}, {80, 80});
  auto* mark = create_ui_object("check", &rt->transform(), RectLayout::stretch(8));
  mark->object().add_component<Image>();
  auto* toggle = rt->object().add_component<Toggle>();
  toggle->checkmark = &mark->object();
  tick();  // wired after the toggle was added: synced at start
  EXPECT_FALSE(mark->object().active_self());
  toggle->set_is_on_without_notify(true);
  std::vector<bool> changes;
  toggle->on_value_changed.add([&](bool on) { changes.push_back(on); });
  EXPECT_TRUE(mark->object().active_self());

  tap({300, 300});
  EXPECT_FALSE(toggle->is_on());
  EXPECT_FALSE(mark->object().active_self());
  // The hidden checkmark must not stop the toggle from being pressed again.
  tap({300, 300});
  EXPECT_TRUE(toggle->is_on());
  EXPECT_EQ(changes, (std::vector<bool>{false, true}));
}

class JoystickTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // The left half of the screen is the touch area.
    area = create_ui_object("joystick", root(), {{0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {}, {0, 0}});
    background = create_ui_object("background", &area->transform(), RectLayout::at({0.5f, 0.5f}, {}, {200, 200}));
    background->object().add_component<Image>()->shape = ImageShape::Ellipse;
    handle = create_ui_object("handle", &background->transform(), RectLayout::at({0.5f, 0.5f}, {}, {80, 80}));
    handle->object().add_component<Image>()->shape = ImageShape::Ellipse;
    stick = area->object().add_component<Joystick>();
    stick->background = background;
    stick->handle = handle;
    stick->handle_range = 90;
    tick();  // start hides the background
  }
  RectTransform* area = nullptr;
  RectTransform* background = nullptr;
  RectTransform* handle = nullptr;
  Joystick* stick = nullptr;
};

TEST_F(JoystickTest, AppearsUnderTheFingerAndReportsDeflection) {
  EXPECT_FALSE(background->object().active_self());
  down({400, 700});
  EXPECT_TRUE(background->object().active_self());
  EXPECT_NEAR(background->rect().center().x, 400, 1e-3f);
  EXPECT_NEAR(background->rect().center().y, 700, 1e-3f);
  EXPECT_FLOAT_EQ(stick->horizontal(), 0);

  move({460, 700});  // two thirds of the range to the right
  EXPECT_NEAR(stick->horizontal(), 0.667f, 0.001f);
  EXPECT_NEAR(stick->vertical(), 0, 1e-5f);
  EXPECT_NEAR(handle->rect().center().x, 460, 1e-3f);

  move({400, 610});  // a full range up the screen is +1
  EXPECT_NEAR(stick->vertical(), 1, 1e-5f);
  EXPECT_NEAR(stick->horizontal(), 0, 1e-5f);

  move({400, 880});  // twice the range down: saturated, and the centre follows the finger
  EXPECT_NEAR(stick->vertical(), -1, 1e-5f);
  EXPECT_NEAR(stick->center().y, 790, 1e-3f);
  move({400, 790});  // back onto the moved centre
  EXPECT_NEAR(stick->vertical(), 0, 1e-5f);

  up({400, 790});
  EXPECT_FLOAT_EQ(stick->vertical(), 0);
  EXPECT_FALSE(background->object().active_self());
}

TEST_F(JoystickTest, ForceReleaseCentresAndDropsThePointer) {
  down({400, 700});
  move({460, 700});
  ASSERT_GT(stick->horizontal(), 0.5f);
  stick->force_release();
  EXPECT_FLOAT_EQ(stick->horizontal(), 0);
  EXPECT_FALSE(stick->is_held());
  EXPECT_NEAR(handle->rect().center().x, background->rect().center().x, 1e-3f) << "the handle returns to the ring";
  EXPECT_NEAR(handle->rect().center().y, background->rect().center().y, 1e-3f);
  EXPECT_FALSE(Canvas::is_pointer_captured(1));
  move({490, 700});  // the same finger keeps moving: ignored until it presses again
  EXPECT_FLOAT_EQ(stick->horizontal(), 0);
  up({490, 700});
  down({300, 500});
  move({345, 500});
  EXPECT_NEAR(stick->horizontal(), 0.5f, 1e-4f);
}

TEST_F(JoystickTest, DeadZoneAndAreaLimits) {
  stick->dead_zone = 0.2f;
  down({400, 700});
  move({410, 700});  // 0.11 of the range
  EXPECT_FLOAT_EQ(stick->horizontal(), 0);
  move({430, 700});
  EXPECT_NEAR(stick->horizontal(), 0.333f, 0.001f);
  up({430, 700});

  down({1400, 700});  // right half: not the joystick's area
  move({1460, 700});
  EXPECT_FLOAT_EQ(stick->horizontal(), 0);
  EXPECT_FALSE(stick->is_held());
  up({1460, 700});

  // Dragging out of the area keeps steering: the finger owns the stick until it lifts.
  down({900, 500});
  move({990, 500});
  EXPECT_NEAR(stick->horizontal(), 1, 1e-5f);
}

TEST_F(JoystickTest, HiddenJoystickIgnoresTouchesAndLetsGo) {
  down({400, 700});
  move({460, 700});
  area->object().set_active(false);
  EXPECT_FLOAT_EQ(stick->horizontal(), 0);
  move({490, 700});
  area->object().set_active(true);
  EXPECT_FLOAT_EQ(stick->horizontal(), 0);
  up({490, 700});
  area->object().set_active(false);
  down({400, 700});
  move({460, 700});
  EXPECT_FLOAT_EQ(stick->horizontal(), 0);
}
