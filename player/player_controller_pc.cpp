#include "player/player_controller_pc.hpp"

#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "player/player.hpp"

namespace vorlash {

namespace {
using engine::Input;
using engine::Key;

bool left_held() { return Input::held(Key::A) || Input::held(Key::Left); }
bool right_held() { return Input::held(Key::D) || Input::held(Key::Right); }
bool drop_held() { return Input::held(Key::S) || Input::held(Key::Down); }
bool jump_went_down() { return Input::went_down(Key::W) || Input::went_down(Key::Up) || Input::went_down(Key::Space); }
bool jump_went_up() { return Input::went_up(Key::W) || Input::went_up(Key::Up) || Input::went_up(Key::Space); }
}  // namespace

void PlayerController_PC::update() {
  if (engine::Time::is_paused()) return;
  Player* hero = Player::current();
  if (!hero) return;
  if (drop_held()) hero->drop_platform();
  float x = (right_held() ? 1.f : 0.f) - (left_held() ? 1.f : 0.f);
  hero->move({x, 0});
  if (jump_went_down())
    hero->pressed_jump();
  else
    hero->count_down_jump_buffer(engine::Time::delta_time());
  if (jump_went_up() && hero->dp.y > 0) hero->dp.y /= 3.f;
}

}  // namespace vorlash
