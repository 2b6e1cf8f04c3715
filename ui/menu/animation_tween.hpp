#pragma once
// Moves, turns and scales an object's local transform from where it started toward set values,
// along a curve per axis, on unscaled time (so it runs while the game is stopped). It runs forward
// from 0 to 1 or, inverted, back to 0; with `loop` it turns round at each end for ever, without it
// it stops at the end it reached and keeps its direction.
#include "engine/core/curve.hpp"
#include "engine/core/math.hpp"
#include "engine/scene/object.hpp"

namespace vorlash {

struct AnimationAxis {
  engine::Vec3 desiredVector{};
  bool xAxisActive = true;
  engine::Curve xAxis = engine::Curve::linear();
  bool yAxisActive = true;
  engine::Curve yAxis = engine::Curve::linear();
  bool zAxisActive = true;
  engine::Curve zAxis = engine::Curve::linear();
};

class AnimationTween : public engine::Component {
 public:
  bool executeOnStart = false;
  float duration = 1;
  bool loop = false;
  // Space plays and Backspace plays reversed; the step runs only while `active`.
  bool testMode = false;
  bool active = false;
  AnimationAxis position, rotation, scale;
  engine::Vec3 originalPosition{}, originalRotation{}, originalScale{1, 1, 1};  // rotation: Euler degrees
  engine::Vec3 finalPosition{}, finalRotation{}, finalScale{1, 1, 1};
  bool updatePosition = false, updateRotation = false, updateScale = false;
  float timer = 0;
  bool inverted = false;

  void start() override;
  void update() override;
  void Play();
  void PlayReversed();
  void UpdatePosition();
  void UpdateRotation();
  void UpdateScale();
  bool running() const { return testMode ? active : enabled(); }

 private:
  void run(bool on);
};

}  // namespace vorlash
