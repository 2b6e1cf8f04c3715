#include "player/player_controller_mobile.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/event_trigger.hpp"
#include "engine/ui/joystick.hpp"
#include "player/player.hpp"
#include "player/player_controller_pc.hpp"

namespace vorlash {

namespace {
using engine::ui::EventTrigger;
using engine::ui::PointerData;

template <class Fn>
void wire(EventTrigger* area, size_t index, Fn fn) {
  if (!area) return;
  if (EventTrigger::Entry* e = area->entry(index)) e->callback.add(fn);
}
}  // namespace

float PlayerController_Mobile::horizontal_input(float joystick_x) { return std::clamp(joystick_x * 1.5f, -1.f, 1.f); }

void PlayerController_Mobile::start() {
  if (wired_) return;
  wired_ = true;
  wire(jump_button, 0, [this](const PointerData& d) { jump(d); });
  wire(jump_button, 1, [this](const PointerData& d) { release_jump_button(d); });
  wire(dash_button, 0, [this](const PointerData& d) { dash(d); });
  wire(levitate_button, 0, [this](const PointerData& d) { start_levitate(d); });
  wire(levitate_button, 1, [this](const PointerData& d) { end_levitate(d); });
  wire(stomp_button, 0, [this](const PointerData& d) { stomp(d); });
}

void PlayerController_Mobile::update() {
  if (engine::Time::is_paused()) return;
  Player* hero = Player::current();
  if (!hero) return;
  float x = joystick ? joystick->horizontal() : 0.f;
  float y = joystick ? joystick->vertical() : 0.f;
  // The keys or a pad drive the hero alone while in use (desktop play with both schemes).
  if (PlayerController_PC::horizontal_input() == 0) hero->move({horizontal_input(x), 0});
  if (y <= -0.8f) hero->drop_platform();
  // One press, one jump, as with the keys: holding the button gives the full height, and a
  // landing while it is still held must not bounce the hero off again.
  hero->count_down_jump_buffer();
}

void PlayerController_Mobile::jump(const PointerData&) {
  if (Player* hero = Player::current()) hero->pressed_jump();
}

void PlayerController_Mobile::release_jump_button(const PointerData&) {
  if (Player* hero = Player::current()) hero->released_jump();
}

void PlayerController_Mobile::dash(const PointerData&) {
  if (Player* hero = Player::current()) hero->dash();
}

void PlayerController_Mobile::start_levitate(const PointerData&) {
  if (Player* hero = Player::current()) hero->start_levitate();
}

void PlayerController_Mobile::end_levitate(const PointerData&) {
  if (Player* hero = Player::current()) hero->end_levitate();
}

void PlayerController_Mobile::stomp(const PointerData&) {
  if (Player* hero = Player::current()) hero->stomp();
}

}  // namespace vorlash
