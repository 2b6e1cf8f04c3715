// Pointer routing: hit tests through the scaling, capture, topmost-first, inactive widgets,
// buttons and event triggers.
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/platform/pointer_mapping.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/event_trigger.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/mask.hpp"
#include "engine/ui/text.hpp"
#include "tests/ui/ui_fixture.hpp"

using namespace engine;
using namespace engine::ui;

namespace {

struct Counts {
  int click = 0, press = 0, release = 0, exit = 0;
};

// The handlers hold a reference to c, so c must stay alive for as long as the button can receive
// events. The Image gives the widget a graphic that hit tests can find.
Button* counting_button(RectTransform* rt, Counts& c) {
  rt->object().add_component<Image>();
  auto* b = rt->object().add_component<Button>();
  b->on_click.add([&c] { ++c.click; });
  b->on_press.add([&c] { ++c.press; });
  b->on_release.add([&c] { ++c.release; });
  b->on_exit.add([&c] { ++c.exit; });
  return b;
}

struct ButtonCase {
  const char* name;
  Vec2 press_px, release_px;  // output pixels at 2560×1080
  bool interactable;
  int clicks, presses;
};

}  // namespace

class ButtonHitTest : public UiTest, public testing::WithParamInterface<ButtonCase> {};

// The button sits in the bottom-right corner of a wide screen, where canvas x runs past 1920,
// so the case only passes if layout and pointer mapping agree.
TEST_P(ButtonHitTest, ClicksOnlyOnPressAndReleaseInside) {
  const ButtonCase& c = GetParam();
  Vec2 out{2560, 1080};
  Canvas::set_output_size(out);
  Counts counts;
  // Anchor and pivot are both {1, 1}, so the button's far corner lies 40 units in from the canvas
  // corner: 2560 - 40 = 2520 and 1080 - 40 = 1040. The size of 200 leads back from there to 2320
  // and 840.
  Button* b =
      counting_button(create_ui_object("jump", root(), RectLayout::at({1, 1}, {-40, -40}, {200, 200}, {1, 1})), counts);
  b->interactable = c.interactable;
  // The cases are in output pixels but down() and up() take canvas units, so both points are
  // converted with the same size that the layout used.
  down(pixel_to_canvas(c.press_px, out));
  up(pixel_to_canvas(c.release_px, out));
  EXPECT_EQ(counts.click, c.clicks);
  EXPECT_EQ(counts.press, c.presses);
  // Presses double as the expected releases: a press that began on the button ends in one release
  // wherever the pointer goes up. In "inside_outside" that gives one press, one release and no
  // click.
  EXPECT_EQ(counts.release, c.presses);
}

// The button covers pixels x 2320..2520, y 840..1040.
INSTANTIATE_TEST_SUITE_P(Cases, ButtonHitTest,
                         testing::Values(ButtonCase{"inside_inside", {2400, 900}, {2500, 1000}, true, 1, 1},
                                         ButtonCase{"inside_outside", {2400, 900}, {2000, 900}, true, 0, 1},
                                         ButtonCase{"outside_inside", {2000, 900}, {2400, 900}, true, 0, 0},
                                         ButtonCase{"left_of_reference_edge", {2310, 900}, {2310, 900}, true, 0, 0},
                                         ButtonCase{"not_interactable", {2400, 900}, {2400, 900}, false, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiTest, SlidingOffAndBackStillClicks) {
  Counts c;
  counting_button(box("b", {500, 500}, {200, 200}), c);
  // The button spans 400..600 on both axes, so x 800 is off it and x 520 is on it again. Leaving
  // does not end the press, which is why the final up still counts as a click.
  down({500, 500});
  move({800, 500});
  EXPECT_EQ(c.exit, 1);
  move({520, 500});
  up({520, 500});
  EXPECT_EQ(c.click, 1);
  EXPECT_EQ(c.exit, 1) << "a button reports exit only when a held press slides off";
}

TEST_F(UiTest, TopmostWidgetTakesThePress) {
  Counts below, above;
  counting_button(box("below", {500, 500}, {200, 200}), below);
  counting_button(box("above", {550, 500}, {200, 200}), above);  // later sibling draws on top
  // "below" spans x 400..600 and "above" 450..650. The tap at 560 hits both and must go to the
  // later sibling only, while 420 hits "below" alone.
  tap({560, 500});
  tap({420, 500});
  EXPECT_EQ(above.click, 1);
  EXPECT_EQ(below.click, 1);

  // An overlay canvas with a higher order and a full-screen panel blocks everything beneath it,
  // even though it was created first in a lower position of the object list.
  Object* overlay = create_object("LoadingCanvas");
  overlay->add_component<Canvas>()->sort_order = 10;
  create_ui_object("blocker", &overlay->transform(), RectLayout::stretch())->object().add_component<Panel>();
  tap({560, 500});
  EXPECT_EQ(above.click, 1);
  overlay->set_active(false);
  tap({560, 500});
  EXPECT_EQ(above.click, 2);
}

TEST_F(UiTest, PressesOnChildGraphicsBubbleToTheButton) {
  Counts c;
  RectTransform* b = box("b", {500, 500}, {300, 100});
  counting_button(b, c);
  auto* label = create_ui_object("label", &b->transform(), RectLayout::stretch());
  label->object().add_component<Text>()->set_text("Play");
  // The button's left edge is at 500 - 150 = 350, so the icon's centre is at x 380 and it covers
  // 360..400. The tap at 382 therefore lands on the icon, which has no Button of its own.
  auto* icon = create_ui_object("icon", &b->transform(), RectLayout::at({0, 0.5f}, {30, 0}, {40, 40}));
  icon->object().add_component<Image>();
  tap({500, 500});  // over the label
  tap({382, 500});  // over the icon
  EXPECT_EQ(c.click, 2);
  // The target is the graphic that was hit, not the button that ends up handling the press.
  EXPECT_EQ(Canvas::pointer_target_at({382, 500}), &icon->object());
  EXPECT_EQ(Canvas::pointer_target_at({500, 500}), &b->object()) << "labels do not block by default";
}

TEST_F(UiTest, InactiveWidgetsIgnorePointers) {
  Counts c;
  Button* b = counting_button(box("b", {500, 500}, {200, 200}), c);
  b->object().set_active(false);
  tap({500, 500});
  EXPECT_EQ(c.press, 0);
  EXPECT_EQ(Canvas::pointer_target_at({500, 500}), nullptr);

  // Each switch is put back before the next is thrown, so that object, component and canvas are
  // each shown to block the press on their own.
  b->object().set_active(true);
  b->set_enabled(false);
  tap({500, 500});
  EXPECT_EQ(c.press, 0);

  b->set_enabled(true);
  canvas_object->set_active(false);
  tap({500, 500});
  EXPECT_EQ(c.press, 0);
  canvas_object->set_active(true);
  // With everything on again the same tap clicks, so the zeros above came from the switches and
  // not from a misplaced point.
  tap({500, 500});
  EXPECT_EQ(c.click, 1);
}

TEST_F(UiTest, HidingAWidgetMidPressCancelsItsClick) {
  Counts c;
  Button* b = counting_button(box("b", {500, 500}, {200, 200}), c);
  down({500, 500});
  EXPECT_TRUE(b->is_pressed());
  EXPECT_TRUE(Canvas::is_pointer_captured(1));
  // Hiding drops the pressed state at once, and showing the widget again does not bring it back.
  // The up below lands on a visible button but has no press to complete.
  b->object().set_active(false);
  EXPECT_FALSE(b->is_pressed());
  b->object().set_active(true);
  up({500, 500});
  EXPECT_EQ(c.click, 0);
  EXPECT_FALSE(Canvas::is_pointer_captured(1));

  // Turning interactable off mid-press also cancels the click.
  down({500, 500});
  b->interactable = false;
  up({500, 500});
  EXPECT_EQ(c.click, 0);
}

TEST_F(UiTest, MasksClipPresses) {
  auto* viewport = box("viewport", {500, 500}, {200, 200});
  viewport->object().add_component<Mask>();
  Counts c;
  // The row hangs from the viewport's top edge at y 400, so its centre is at 650 and it covers
  // 620..680, wholly outside the viewport's 400..600.
  counting_button(create_ui_object("row", &viewport->transform(), RectLayout::at({0.5f, 0}, {0, 250}, {180, 60})), c);
  tap({500, 650});  // over the row, but scrolled out of the viewport
  EXPECT_EQ(c.press, 0);
  // This moves the row up into the viewport, where the tap at y 450 reaches it.
  viewport->transform().find_child("row")->set_local_position({0, 50, 0});
  tap({500, 450});
  EXPECT_EQ(c.click, 1);
}

TEST_F(UiTest, EventTriggerEntriesFirePressThenRelease) {
  auto* area = box("jump_button", {1700, 900}, {200, 200});
  auto* trigger = area->object().add_component<EventTrigger>();
  trigger->add_entry(TriggerEvent::PointerDown);
  trigger->add_entry(TriggerEvent::PointerUp);
  trigger->add_entry(TriggerEvent::PointerExit);
  std::vector<std::string> log;
  // Entries are indexed in the order they were added, so 0, 1 and 2 are down, up and exit.
  trigger->entry(0)->callback.add([&](const PointerData&) { log.emplace_back("press"); });
  trigger->entry(1)->callback.add([&](const PointerData&) { log.emplace_back("release"); });
  trigger->entry(2)->callback.add([&](const PointerData&) { log.emplace_back("exit"); });

  down({1700, 900}, 2);
  EXPECT_EQ(log, (std::vector<std::string>{"press"}));
  // This point is still inside the area, which spans x 1600..1800 and y 800..1000. The exit comes
  // from lifting the finger and follows the release; below, where the finger slides off first, the
  // exit comes before it.
  up({1650, 880}, 2);
  EXPECT_EQ(log, (std::vector<std::string>{"press", "release", "exit"}));

  // Released outside: still a release (the finger left first).
  log.clear();
  down({1700, 900}, 2);
  move({1000, 500}, 2);
  up({1000, 500}, 2);
  EXPECT_EQ(log, (std::vector<std::string>{"press", "exit", "release"}));

  // A click entry runs only for a release over the area.
  int clicks = 0;
  trigger->add_entry(TriggerEvent::PointerClick).callback.add([&](const PointerData&) { ++clicks; });
  tap({1700, 900}, 2);
  down({1700, 900}, 2);
  up({1000, 500}, 2);
  // The tap counts, the press dragged off the area does not.
  EXPECT_EQ(clicks, 1);

  // Captured only from here on, so the message checked below comes from the bad index. The trigger
  // has four entries, 0 to 3, and asking for entry 7 gives null and a log message.
  LogCapture capture;
  EXPECT_EQ(trigger->entry(7), nullptr);
  EXPECT_FALSE(capture.messages().empty());
}

TEST_F(UiTest, TwoFingersDriveTwoWidgetsAtOnce) {
  Counts left, right;
  counting_button(box("left", {300, 800}, {200, 200}), left);
  counting_button(box("right", {1600, 800}, {200, 200}), right);
  down({300, 800}, 1);
  down({1600, 800}, 2);
  up({1600, 800}, 2);
  EXPECT_EQ(right.click, 1);
  // Pointer 2 has gone up while pointer 1 is still held: a release reaches only the widget that
  // its own pointer pressed.
  EXPECT_EQ(left.release, 0);
  up({300, 800}, 1);
  EXPECT_EQ(left.click, 1);
}

// The frame loop hands this tick's input to the canvases.
TEST_F(UiTest, PointerEventsQueuedThroughInputReachButtons) {
  Counts c;
  counting_button(box("b", {500, 500}, {200, 200}), c);
  Input::queue_pointer({PointerPhase::Down, 0, {500, 500}});
  Input::queue_pointer({PointerPhase::Up, 0, {510, 505}});
  // The tick comes after queueing and before dispatch, so that both events are part of the input
  // read below. A down and an up within one tick must both survive, in order, to make a click.
  tick();
  Canvas::dispatch_pointers(Input::pointer_events());
  EXPECT_EQ(c.click, 1);
  EXPECT_EQ(c.exit, 0);
}

TEST_F(UiTest, BadPointerEventsAreIgnored) {
  Counts c;
  counting_button(box("b", {500, 500}, {200, 200}), c);
  LogCapture capture;
  tap({500, 500}, 99);
  tap({NAN, 500});
  EXPECT_EQ(c.press, 0);
  // A pointer id of 10 is still accepted, and the rejected events before it leave no state behind
  // that would block this tap.
  tap({500, 500}, 10);
  EXPECT_EQ(c.click, 1);
}

TEST(Callbacks, HandlersMayChangeTheirOwnListWhileRunning) {
  Callbacks<int> list;
  std::vector<int> seen;
  list.add([&](int v) {
    seen.push_back(v);
    list.add([&](int w) { seen.push_back(100 + w); });
  });
  // A handler added during a call waits for the next one. The first call records 1 and adds a
  // second handler; the second records 2 from the original, then 102 from the added one, and
  // leaves three in the list.
  list.invoke(1);
  EXPECT_EQ(seen, (std::vector<int>{1}));
  list.invoke(2);
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 102}));
  EXPECT_EQ(list.size(), 3u);

  Callbacks<> once;
  int runs = 0;
  once.add([&] {
    ++runs;
    once.clear();
  });
  once.add([&] { runs += 10; });
  // Clearing from inside the first handler also stops the second one in the same call, so runs is
  // 1 and not 11. The next call finds an empty list.
  once.invoke();
  once.invoke();
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(once.empty());
}
