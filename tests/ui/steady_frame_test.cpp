// A steady HUD frame — a dragged joystick, a tapped button, a moving bar, a changing counter,
// everything drawn — allocates nothing on the heap once warm.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "engine/render/null_renderer.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/event_trigger.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/joystick.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "tests/support/allocation_counter.hpp"
#include "tests/ui/ui_fixture.hpp"

using namespace engine;
using namespace engine::ui;

// The whole HUD is built first, then a few frames run uncounted so that buffers can reach their
// working size, and only the frames after that are held to zero allocations.
TEST_F(UiTest, SteadyHudFrameAllocatesNothing) {
  // The anchors run from {0, 0} to {0.5, 1}, so the stick area fills the left half of the canvas,
  // and the press at {300, 600} falls inside it.
  auto* stick_area = create_ui_object("joystick", root(), {{0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {}, {0, 0}});
  auto* handle = create_ui_object("handle", &stick_area->transform(), RectLayout::at({0.5f, 0.5f}, {}, {80, 80}));
  handle->object().add_component<ui::Image>()->shape = ImageShape::Ellipse;
  auto* stick = stick_area->object().add_component<Joystick>();
  stick->handle = handle;

  // The centre is at 1920 - 150 = 1770 and 1080 - 150 = 930, the point that finger 2 taps in each
  // frame.
  auto* jump = create_ui_object("jump", root(), RectLayout::at({1, 1}, {-150, -150}, {200, 200}));
  jump->object().add_component<ui::Image>();
  int clicks = 0, presses = 0;
  jump->object().add_component<Button>()->on_click.add([&] { ++clicks; });
  auto* trigger = jump->object().add_component<EventTrigger>();
  trigger->add_entry(TriggerEvent::PointerDown).callback.add([&](const PointerData&) { ++presses; });

  auto* bar = create_ui_object("xp_bar", root(), RectLayout::at({0, 0}, {400, 60}, {600, 40}));
  auto* fill = create_ui_object("fill", &bar->transform(), RectLayout::stretch());
  auto* fill_image = fill->object().add_component<ui::Image>();
  fill_image->fill_method = FillMethod::Radial;
  auto* slider = bar->object().add_component<Slider>();
  slider->fill_rect = fill;
  auto* gold =
      create_ui_object("gold", root(), RectLayout::at({1, 0}, {-200, 60}, {300, 60}))->object().add_component<Text>();

  NullRenderer renderer({1280, 720});
  char number[16];
  // Finger 1 goes down once and is never lifted, so the stick stays held through all the frames
  // while finger 2 taps.
  down({300, 600}, 1);
  auto frame = [&](int i) {
    move({300.f + static_cast<float>(i % 40), 600}, 1);
    down({1770, 930}, 2);
    up({1770, 930}, 2);
    slider->set_value(static_cast<float>(i % 100) / 100.f);
    fill_image->fill_amount = slider->value();
    // The text goes from 1000 to 1124, so it keeps four digits for the whole run and fits the
    // stack buffer.
    std::snprintf(number, sizeof number, "%d", 1000 + i);
    gold->set_text(number);
    renderer.begin_frame(Color::black());
    Canvas::draw_all(renderer);
    renderer.end_frame();
  };
  for (int i = 0; i < 5; ++i) frame(i);
  long before = test_support::allocation_count();
  for (int i = 5; i < 125; ++i) frame(i);
  EXPECT_EQ(test_support::allocation_count() - before, 0);
  EXPECT_EQ(clicks, 125);
  EXPECT_EQ(presses, 125);
  // The last frame has i = 124 and moves to x 300 + 124 % 40 = 304, four units right of the press,
  // so the stick ends up pointing right.
  EXPECT_GT(stick->horizontal(), 0);
}
