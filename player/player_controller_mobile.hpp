#pragma once
// Touch play: the dynamic joystick runs (two thirds of its range already give full speed) and,
// held down, drops through platforms; the jump, dash, levitate and stomp areas are event
// triggers whose entry 0 fires on press and entry 1 on release. A press jumps once; a press up to
// the jump buffer before landing jumps on the landing tick; holding the area never re-jumps.
#include "engine/scene/object.hpp"

namespace engine::ui {
class EventTrigger;
class Joystick;
struct PointerData;
}  // namespace engine::ui

namespace vorlash {

class PlayerController_Mobile : public engine::Component {
 public:
  engine::ui::Joystick* joystick = nullptr;
  engine::ui::EventTrigger* jump_button = nullptr;
  engine::ui::EventTrigger* dash_button = nullptr;
  engine::ui::EventTrigger* levitate_button = nullptr;
  engine::ui::EventTrigger* stomp_button = nullptr;

  void start() override;
  void update() override;

  void jump(const engine::ui::PointerData& data);
  void release_jump_button(const engine::ui::PointerData& data);
  void dash(const engine::ui::PointerData& data);
  void start_levitate(const engine::ui::PointerData& data);
  void end_levitate(const engine::ui::PointerData& data);
  void stomp(const engine::ui::PointerData& data);

  // Horizontal input from a joystick value: × 1.5, then clamped to [-1, 1].
  static float horizontal_input(float joystick_x);

 private:
  bool wired_ = false;
};

}  // namespace vorlash
