#pragma once
// A placed copy that lasts a time the spawner gives it (bone piles). Its kind lives a folder up and
// derives from this, so the spawner sets the time without knowing the kind.
#include "engine/scene/object.hpp"

namespace vorlash {

class Expiring_Spawn : public engine::Component {
 public:
  float time_to_destroy = 5;  // seconds of game time, set by the spawner
};

}  // namespace vorlash
