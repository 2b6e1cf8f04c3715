#pragma once
// The splash component: once created it loads the run scene (build index 1) after `duration`
// seconds of game time.
#include "engine/routine/routine.hpp"
#include "engine/scene/object.hpp"

namespace vorlash {

class SplashScreen : public engine::Component {
 public:
  float duration = 2;  // seconds, set per object in the scene

  void start() override;

 private:
  engine::Routine load_after_duration();
};

}  // namespace vorlash
