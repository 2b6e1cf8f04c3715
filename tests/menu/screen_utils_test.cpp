// The screens' small helpers on a bare engine: the tween that moves a panel along its curves on
// unscaled time, forth and back, and the safe-area fitter that refits a panel when the screen's
// shape or safe area changes, in the tick the change is seen and only then.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/time.hpp"
#include "engine/platform/engine.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/safe_area.hpp"
#include "ui/menu/animation_tween.hpp"

namespace {

using vorlash::AnimationTween;

class ScreenUtilsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::ui::SafeArea::set_insets({});
    eng = std::make_unique<engine::Engine>(engine::EngineConfig{.headless = true, .tick_seconds = 0.1f});
    eng->start();
  }
  void TearDown() override {
    eng.reset();
    engine::ui::SafeArea::set_insets({});
  }
  // A tween that moves its object's x from 0 to 10 in one second.
  AnimationTween* tween(bool loop, bool execute_on_start = true) {
    engine::Object* o = engine::create_object("panel");
    auto* t = o->add_component<AnimationTween>();
    t->loop = loop;
    t->executeOnStart = execute_on_start;
    t->updatePosition = true;
    t->position.desiredVector = {10, 0, 0};
    t->position.yAxisActive = t->position.zAxisActive = false;
    return t;
  }
  float x(const AnimationTween* t) const { return t->transform().local_position().x; }
  void ticks(int n) {
    for (int i = 0; i < n; ++i) eng->tick();
  }
  std::unique_ptr<engine::Engine> eng;
};

TEST_F(ScreenUtilsTest, ALoopingTweenRunsThereAndBackForEver) {
  AnimationTween* t = tween(/*loop=*/true);
  ticks(1);  // started
  std::vector<float> seen;
  for (int i = 0; i < 40; ++i) {
    eng->tick();
    seen.push_back(x(t));
  }
  EXPECT_NEAR(*std::max_element(seen.begin(), seen.end()), 10, 1.01f);
  EXPECT_NEAR(*std::min_element(seen.begin() + 10, seen.end()), 0, 1.01f) << "back to the start";
  EXPECT_TRUE(t->running()) << "after two round trips";
}

TEST_F(ScreenUtilsTest, WithoutLoopATweenStopsAtItsEndAndKeepsItsDirection) {
  AnimationTween* t = tween(/*loop=*/false);
  ticks(15);
  EXPECT_FALSE(t->running());
  EXPECT_EQ(t->timer, 1);
  EXPECT_NEAR(x(t), 10, 1e-4) << "the last frame is applied before the timer is clamped";
  t->PlayReversed();
  ticks(15);
  EXPECT_FALSE(t->running());
  EXPECT_NEAR(x(t), 0, 1e-4);
  t->Play();
  ticks(1);
  EXPECT_FALSE(t->running()) << "Play after a finished reverse runs backwards again: it is over at once";
  EXPECT_TRUE(t->inverted);
}

TEST_F(ScreenUtilsTest, ATweenRunsWhileTheGameIsStopped) {
  AnimationTween* t = tween(/*loop=*/false);
  engine::Time::set_time_scale(0);
  ticks(6);
  EXPECT_GT(x(t), 3);
  EXPECT_LT(x(t), 7);
  engine::Time::set_time_scale(1);
}

TEST_F(ScreenUtilsTest, TheSafeAreaRefitsInTheTickItChangesAndOnlyThen) {
  engine::Object* canvas = engine::create_object("canvas");
  canvas->add_component<engine::ui::Canvas>();
  engine::ui::RectTransform* panel =
      engine::ui::create_ui_object("panel", &canvas->transform(), engine::ui::RectLayout::stretch());
  auto* setter = panel->object().add_component<engine::ui::SafeAreaSetter>();
  ticks(3);
  const int32_t fits = setter->refits();
  EXPECT_EQ(panel->rect().min.x, engine::ui::Canvas::canvas_rect().min.x);
  ticks(10);
  EXPECT_EQ(setter->refits(), fits) << "nothing changed";
  // A notch of 128 output pixels on the left of the 1280-pixel frame: a tenth of its width.
  engine::ui::SafeArea::set_insets({128, 0, 0, 36});
  eng->tick();
  EXPECT_EQ(setter->refits(), fits + 1);
  const engine::Rect whole = engine::ui::Canvas::canvas_rect();
  EXPECT_NEAR(panel->rect().min.x, whole.min.x + whole.size().x * 0.1f, 0.5f);
  EXPECT_NEAR(panel->rect().max.y, whole.max.y - whole.size().y * 0.05f, 0.5f);
  ticks(10);
  EXPECT_EQ(setter->refits(), fits + 1);
}

}  // namespace
