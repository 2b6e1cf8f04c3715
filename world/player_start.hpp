#pragma once
// The hero's spawn point in the run scene. On its first frame, when no hero survives from an
// earlier room, it spawns the asset "player" at its own position.
#include "engine/scene/object.hpp"

namespace vorlash {

class Player_Start : public engine::Component {
 public:
  void start() override;
};

}  // namespace vorlash
