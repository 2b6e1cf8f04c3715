#include "player/player_controller_pc.hpp"

#include <algorithm>

#include "engine/core/binding.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "game/controls.hpp"
#include "game/gi.hpp"
#include "game/power_bar.hpp"
#include "game/run_stops.hpp"
#include "player/player.hpp"
#include "player/power_keys.hpp"

namespace vorlash {

namespace {
using engine::Input;
using engine::PadAxis;
using engine::PadButton;

// A stick pushed this far down drops through platforms, as the touch joystick does.
constexpr float kStickDrop = -0.8f;

// The keys are the player's (Controls); the pad's buttons are fixed.
bool drop_held() {
  return Controls::held(Action::Drop) || Input::held(PadButton::DpadDown) || Input::axis(PadAxis::LeftY) <= kStickDrop;
}
bool jump_went_down() { return Controls::went_down(Action::Jump) || Input::went_down(PadButton::A); }
bool jump_went_up() { return Controls::went_up(Action::Jump) || Input::went_up(PadButton::A); }
bool pause_went_down() { return Controls::went_down(Action::Pause) || Input::went_down(PadButton::Start); }
}  // namespace

float PlayerController_PC::horizontal_input() {
  auto held = [](bool a, bool b) { return a || b ? 1.f : 0.f; };
  float digital = held(Controls::held(Action::RunRight), Input::held(PadButton::DpadRight)) -
                  held(Controls::held(Action::RunLeft), Input::held(PadButton::DpadLeft));
  return std::clamp(digital + Input::axis(PadAxis::LeftX), -1.f, 1.f);
}

void PlayerController_PC::pause() {
  // The pause screen takes the request; where none can open, play just stops.
  if (engine::Bound<RunStops>::get().pause(true) || engine::Time::is_paused()) return;
  stopped_play_ = true;
  stopped_at_frame_ = engine::Time::frame_count();
  scale_before_stop_ = engine::Time::time_scale();
  engine::Time::set_time_scale(0);
  engine::Log::info("INPUT: Play stopped; any key, button or touch goes on");
}

void PlayerController_PC::update() {
  if (stopped_play_) {
    if (!engine::Time::is_paused()) {
      stopped_play_ = false;  // something else let play go on
    } else {
      // The press that goes on is spent on going on; it does not also jump or dash.
      if (engine::Time::frame_count() != stopped_at_frame_ && Input::any_went_down()) {
        stopped_play_ = false;
        engine::Time::set_time_scale(scale_before_stop_);
      }
      return;
    }
  }
  const bool held_up = engine::Time::is_paused() || GI::is_loading;
  // The press that closed a screen over play (a perk chosen with Space) is spent there.
  const bool presses_spent = held_up_last_tick_;
  held_up_last_tick_ = held_up;
  if (held_up) return;
  Player* hero = Player::current();
  if (!hero) return;
  if (presses_spent) {
    hero->move({horizontal_input(), 0});
    return;
  }
  if (pause_went_down() || Input::pad_removed_this_tick()) {
    pause();
    if (stopped_play_) return;
  }
  if (drop_held()) hero->drop_platform();
  hero->move({horizontal_input(), 0});
  if (jump_went_down())
    hero->pressed_jump();
  else
    hero->count_down_jump_buffer();
  if (jump_went_up()) hero->released_jump();
  if (Input::went_down(PadButton::B)) hero->dash();
  // The powers' keys (1, 2, 3 at first) or the shoulders and Y press the bar's buttons, with their
  // cool-down; without a bar they go to the hero.
  auto power_key = [hero](bool pressed, int32_t power) {
    if (pressed && !engine::Bound<PowerBar>::get().press(power)) hero->use_power(power);
  };
  for (int32_t p = 0; p < POWER_COUNT; ++p) power_key(power_key_went_down(p), p);
}

void PlayerController_PC::on_destroy() {
  // Leaving the run with play stopped must not leave the next scene stopped.
  if (stopped_play_ && engine::Time::is_paused()) engine::Time::set_time_scale(scale_before_stop_);
}

}  // namespace vorlash
