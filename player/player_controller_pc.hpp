#pragma once
// Keyboard play on the desktop: A/D (or the arrows) run, W (or Up, or Space) jumps, S (or Down)
// drops through platforms. Lives on the hero's rig and reaches the hero through GI::player.
#include "engine/scene/object.hpp"

namespace vorlash {

class PlayerController_PC : public engine::Component {
 public:
  void update() override;
};

}  // namespace vorlash
