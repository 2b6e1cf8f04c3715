#pragma once
// Counts the time the player has spent in the game (GI::time_that_the_player_played_the_game,
// saved as the save's total played time): unscaled, so a paused run counts, but not while the
// window is out of focus or minimised. Lives on the game instance's host, from the menu on.
#include "engine/scene/object.hpp"

namespace vorlash {

class Played_Time_Counter : public engine::Component {
 public:
  void update() override;
  void on_application_focus(bool focused) override;
  void on_application_pause(bool paused) override;
  void on_application_quit() override;

 private:
  bool focused_ = true;
  bool minimised_ = false;
};

}  // namespace vorlash
