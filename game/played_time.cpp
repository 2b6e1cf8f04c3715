#include "game/played_time.hpp"

#include "engine/core/time.hpp"
#include "game/gi.hpp"
#include "game/save/save_system.hpp"

namespace vorlash {

void Played_Time_Counter::update() {
  if (focused_ && !minimised_) GI::time_that_the_player_played_the_game += engine::Time::unscaled_delta_time();
}

void Played_Time_Counter::on_application_focus(bool focused) {
  focused_ = focused;
  // Leaving the window may be the last thing the player does; the time played so far is kept.
  if (!focused) save_save();
}

void Played_Time_Counter::on_application_pause(bool paused) { minimised_ = paused; }

void Played_Time_Counter::on_application_quit() { save_save(); }

}  // namespace vorlash
