#pragma once
// A pile of bones left by an undead enemy; it stays `time_to_destroy` seconds of game time and
// then goes away (the rise of the enemy from it arrives with the enemy behaviours).
#include "world/expiring_spawn.hpp"

namespace vorlash {

class BonePiles : public Expiring_Spawn {
 public:
  void update() override;

 private:
  float age_ = 0;
};

}  // namespace vorlash
