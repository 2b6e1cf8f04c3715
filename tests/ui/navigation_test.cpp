// Key focus: every reachable button of the topmost screen by Tab and the arrows, Enter and Space
// as a click, and buttons that a pointer could not reach left out.
#include <string>
#include <vector>

#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/navigation.hpp"
#include "tests/ui/ui_fixture.hpp"

using namespace engine;
using namespace engine::ui;

namespace {

class NavigationTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    Navigation::reset();
  }
  void TearDown() override {
    Navigation::reset();
    UiTest::TearDown();
  }
  Button* button(const char* name, Vec2 center, Transform* parent = nullptr) {
    RectTransform* rt = box(name, center, {300, 120}, parent);
    rt->object().add_component<Image>();
    auto* b = rt->object().add_component<Button>();
    b->on_click.add([this, name] { clicks.emplace_back(name); });
    return b;
  }
  // One tick with `k` pressed, then one with it released.
  void press(Key k) {
    Input::queue_key(k, true);
    step();
    Input::queue_key(k, false);
    step();
  }
  void step() {
    tick();
    Navigation::step();
  }
  std::string focused() { return Navigation::focused() ? Navigation::focused()->object().name : "none"; }

  std::vector<std::string> clicks;
};

TEST_F(NavigationTest, LoneButtonAnswersEnterAndSpaceAtOnce) {
  button("play", {960, 700});
  press(Key::Enter);
  press(Key::Space);
  EXPECT_EQ(clicks, (std::vector<std::string>{"play", "play"}));
  // Held keys do not repeat the click.
  Input::queue_key(Key::Enter, true);
  for (int i = 0; i < 10; ++i) step();
  EXPECT_EQ(clicks.size(), 3u);
}

TEST_F(NavigationTest, TabAndArrowsReachEveryButtonOfTheScreen) {
  // A two by two grid.
  button("top_left", {600, 300});
  button("top_right", {1300, 300});
  button("bottom_left", {600, 700});
  button("bottom_right", {1300, 700});
  step();
  EXPECT_EQ(focused(), "top_left");
  struct Move {
    Key key;
    const char* lands_on;
  } moves[] = {
      {Key::Right, "top_right"}, {Key::Down, "bottom_right"}, {Key::Left, "bottom_left"},
      {Key::Up, "top_left"},     {Key::Up, "top_left"},  // nothing above: stays
      {Key::Tab, "top_right"},   {Key::Tab, "bottom_left"},   {Key::Tab, "bottom_right"},
      {Key::Tab, "top_left"},  // wraps
  };
  for (const Move& m : moves) {
    press(m.key);
    EXPECT_EQ(focused(), m.lands_on) << key_name(m.key);
  }
  press(Key::Down);
  press(Key::Enter);
  EXPECT_EQ(clicks, (std::vector<std::string>{"bottom_left"}));
}

TEST_F(NavigationTest, GamepadMovesTheFocusAndClicksLikeTheKeys) {
  button("top_left", {600, 300});
  button("top_right", {1300, 300});
  button("bottom_left", {600, 700});
  button("bottom_right", {1300, 700});
  step();
  auto pad = [&](PadButton b) {
    Input::queue_pad_button(b, true);
    step();
    Input::queue_pad_button(b, false);
    step();
  };
  auto stick = [&](float x, float y) {
    Input::queue_pad_axis(PadAxis::LeftX, x);
    Input::queue_pad_axis(PadAxis::LeftY, y);
    step();
  };
  pad(PadButton::DpadRight);
  EXPECT_EQ(focused(), "top_right");
  stick(0, -0.9f);  // down: the stick's y grows upwards
  EXPECT_EQ(focused(), "bottom_right");
  stick(-0.3f, -0.9f);  // still held, and a little sideways: no second move
  stick(-0.4f, -0.9f);
  EXPECT_EQ(focused(), "bottom_right");
  stick(-0.9f, 0);  // pushed left past half way
  EXPECT_EQ(focused(), "bottom_left");
  stick(0, 0);
  pad(PadButton::DpadUp);
  EXPECT_EQ(focused(), "top_left");
  pad(PadButton::A);
  EXPECT_EQ(clicks, (std::vector<std::string>{"top_left"}));
}

TEST_F(NavigationTest, ButtonsNoPointerCouldReachAreSkipped) {
  button("open", {600, 500});
  button("off", {1000, 500})->interactable = false;
  Button* hidden = button("hidden", {1400, 500});
  // A panel over the hidden one takes every press there.
  RectTransform* cover = box("cover", {1400, 500}, {400, 200});
  cover->object().add_component<Image>();
  step();
  for (int i = 0; i < 3; ++i) {
    press(Key::Tab);
    EXPECT_EQ(focused(), "open");
    press(Key::Right);
    EXPECT_EQ(focused(), "open");
  }
  // A screen drawn over the menu (a higher canvas) takes the keys for its own buttons.
  Object* overlay = create_object("overlay");
  overlay->add_component<Canvas>()->sort_order = 10;
  button("overlay_ok", {960, 900}, &overlay->transform());
  step();
  EXPECT_EQ(focused(), "overlay_ok");
  press(Key::Space);
  EXPECT_EQ(clicks, (std::vector<std::string>{"overlay_ok"}));
  (void)hidden;
}

TEST_F(NavigationTest, TabFollowsTheScreenWhateverOrderTheButtonsCameIn) {
  RectTransform* panel_a = box("panel_a", {600, 400}, {1000, 400});
  RectTransform* panel_b = box("panel_b", {600, 800}, {1000, 300});
  // Made in another order than the screen's: the lower panel's button first, a nested one, and
  // one straight on the canvas after both panels.
  button("b1", {200, 100}, &panel_b->transform());
  Button* a1 = button("a1", {200, 100}, &panel_a->transform());
  button("late", {1600, 500});
  button("a2", {600, 100}, &panel_a->transform());
  RectTransform* inner = box("a1_inner", {260, 60}, {60, 50}, &a1->transform());
  inner->object().add_component<Image>();
  inner->object().add_component<Button>();
  auto round = [&] {
    Navigation::focus(a1);
    std::vector<std::string> seen;
    for (int i = 0; i < 5; ++i) {
      press(Key::Tab);
      seen.push_back(focused());
    }
    return seen;
  };
  step();
  EXPECT_EQ(round(), (std::vector<std::string>{"a1_inner", "a2", "b1", "late", "a1"}));
  a1->object().set_active(false);  // off and on again: it and its child come back in their place
  step();
  a1->object().set_active(true);
  EXPECT_EQ(round(), (std::vector<std::string>{"a1_inner", "a2", "b1", "late", "a1"}));
  world.find("late")->transform().set_parent(&panel_a->transform(), false);
  EXPECT_EQ(round(), (std::vector<std::string>{"a1_inner", "a2", "late", "b1", "a1"})) << "moved into the upper panel";
}

}  // namespace
