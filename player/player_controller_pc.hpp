#pragma once
// Desktop play, keys and gamepads alike: A/D, the arrows, the pad's left stick (past its dead
// zone) or d-pad run; W, Up, Space or the pad's A jump; S, Down, the d-pad's down or the stick held
// down drop through platforms; the pad's B dashes; Escape or Start pause. Unplugging a pad during
// play pauses too. Lives on the hero's rig and reaches the hero through GI::player.
#include "engine/scene/object.hpp"

namespace vorlash {

class PlayerController_PC : public engine::Component {
 public:
  // Horizontal input from the keys (-1, 0, 1) and the pad's stick and d-pad, in [-1, 1].
  static float horizontal_input();

  void update() override;
  void on_destroy() override;

  // Play stopped by this controller while no pause screen exists; any press resumes it.
  bool holds_play_stopped() const { return stopped_play_; }

 private:
  void pause();
  bool stopped_play_ = false;
  bool held_up_last_tick_ = false;  // paused or loading when last asked
  uint64_t stopped_at_frame_ = 0;
  float scale_before_stop_ = 1;
};

}  // namespace vorlash
