#pragma once
// The guide of a tutorial room: one hint panel at a time, a pointer at the control it speaks of,
// and a small state machine that moves on when the player does what the panel asks. Every room
// of the run scene has one; outside the tutorial it removes itself on its first frame. Each step
// is told to the analytics (as a tutorial step) and to the attribution service (as an onboarding
// step). The panels speak to the device in hand and change when the player picks up another.
#include <array>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "engine/scene/object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/touch_controls.hpp"
#include "game/tutorial_rooms.hpp"
#include "ui/hud/screen_kit.hpp"

namespace vorlash {

class Player;
class Tutorial;

// Adds the room's guide, with its hidden panels, to the scene being built.
Tutorial* build_room_tutorial();

class Tutorial : public engine::Component {
 public:
  Tutorial_State state = Tutorial_State::TUTORIAL_START;
  // The hint panels, one per state, in state order.
  std::array<engine::ObjectRef, kTutorialStateCount> objs{};
  // The pointer on screen (one of the hero's), if any.
  engine::ObjectRef arrow;
  // The control kept out of the first room (the jump button), shown again when the room goes.
  engine::ObjectRef hidden_button;
  bool init = false;

  static bool is_in_tutorial() { return vorlash::is_in_tutorial(); }
  // The set-up of the room's first frame with a hero.
  void init_proc();
  // The start panel's button.
  void clicked_start_tut();

  void update() override;
  void on_destroy() override;

  // The guide of the room in play, if any.
  static Tutorial* current();
  // The lines the panel on screen shows ("" when none), for the report and the tests.
  std::string shown_text() const;
  engine::ui::Button* start_button() const { return start_button_; }

  struct PanelTexts {
    hud::ShadowText first, second;
  };

 private:
  friend Tutorial* build_room_tutorial();

  void show_panel(Tutorial_State s);
  void hide_panel(Tutorial_State s);
  void point_with(engine::Object* pointer);
  // Leaves the current state for `next`: its panel, then the onboarding step of the room.
  void advance(Tutorial_State next, const char* step_number);
  void run_test(const Player& player);
  void fit_to_device();
  void write_hint(Tutorial_State s);

  std::array<PanelTexts, kTutorialStateCount> texts_{};
  engine::ui::Button* start_button_ = nullptr;
  engine::ui::InputKind device_ = engine::ui::InputKind::Touch;
  int room_ = 0;  // 1 to 4
};

// The guide as the --report tells it: its state, the panel's text, the device it speaks to, the
// pointer shown and whether the jump button is kept out. Null outside a tutorial room.
nlohmann::ordered_json tutorial_report();

}  // namespace vorlash
