/*
 * Pointer state belongs to the Canvas class and not to one canvas, so it is reset both before and
 * after each test. Widgets go under root(), and every helper event passes through send(), which
 * dispatches it at once, so a test can check the state between two events.
 */
#pragma once
// A world with one canvas for UI tests, and helpers that feed pointer events straight to the
// canvases (the frame loop does the same with Input::pointer_events()).
#include <initializer_list>
#include <vector>

#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "tests/engine/engine_fixture.hpp"

class UiTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::ui::Canvas::set_output_size({1920, 1080});
    engine::ui::Canvas::reset_pointers();
    canvas_object = engine::create_object("Canvas");
    canvas = canvas_object->add_component<engine::ui::Canvas>();
  }
  void TearDown() override {
    // Pointers are let go before the base fixture's teardown runs.
    engine::ui::Canvas::reset_pointers();
    EngineTest::TearDown();
  }

  engine::Transform* root() { return &canvas_object->transform(); }

  // The centre is measured from the parent's {0, 0} corner: centre {500, 500} with size {200, 200}
  // covers 400..600 on both axes of the canvas.
  engine::ui::RectTransform* box(const char* name, engine::Vec2 center, engine::Vec2 size,
                                 engine::Transform* parent = nullptr) {
    return engine::ui::create_ui_object(name, parent ? parent : root(),
                                        engine::ui::RectLayout::at({0, 0}, center, size));
  }

  static void send(engine::PointerPhase phase, engine::Vec2 p, int id = 1) {
    engine::PointerEvent e{phase, id, p};
    engine::ui::Canvas::dispatch_pointers({&e, 1});
  }
  static void down(engine::Vec2 p, int id = 1) { send(engine::PointerPhase::Down, p, id); }
  static void move(engine::Vec2 p, int id = 1) { send(engine::PointerPhase::Move, p, id); }
  static void up(engine::Vec2 p, int id = 1) { send(engine::PointerPhase::Up, p, id); }
  static void tap(engine::Vec2 p, int id = 1) {
    down(p, id);
    up(p, id);
  }

  engine::Object* canvas_object = nullptr;
  engine::ui::Canvas* canvas = nullptr;
};
