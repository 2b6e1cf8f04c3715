#pragma once
// One experience star of the results panel: it waits a moment, then flies ever faster back to its
// parent's origin (the main screen's experience bar), and on arrival starts one more bar
// animation and goes.
#include "engine/scene/object.hpp"

namespace vorlash {

class ExpAnimator : public engine::Component {
 public:
  float ReturnAceleration = 0.2f;
  float starVelocity = 3;  // how fast the return speeds up
  float Delay = 0;

  static int flying() { return flying_; }

  void start() override;
  void update() override;
  void on_destroy() override { --flying_; }
  void awake() override { ++flying_; }

 private:
  static inline int flying_ = 0;
  bool arrived_ = false;
};

// A star under `anchor` at `local` (canvas units from the anchor).
engine::Object* spawn_exp_star(engine::Transform* anchor, engine::Vec2 local);

}  // namespace vorlash
