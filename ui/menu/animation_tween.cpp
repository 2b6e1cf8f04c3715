/*
 * Drives a transform along curves from the values captured at start. Play and PlayReversed switch
 * the stepping on; update then moves the timer, writes the enabled channels and switches itself
 * off, or turns round, at an end. The three channels share one timer and one direction.
 */
#include "ui/menu/animation_tween.hpp"

#include "engine/core/time.hpp"
#include "engine/input/input.hpp"

namespace vorlash {
namespace {

// final = start + (desired - start) × curve(timer) on each active axis; the others keep `out`.
void blend(const AnimationAxis& axis, engine::Vec3 start, float timer, engine::Vec3& out) {
  if (axis.xAxisActive) out.x = start.x + (axis.desiredVector.x - start.x) * axis.xAxis.evaluate(timer);
  if (axis.yAxisActive) out.y = start.y + (axis.desiredVector.y - start.y) * axis.yAxis.evaluate(timer);
  if (axis.zAxisActive) out.z = start.z + (axis.desiredVector.z - start.z) * axis.zAxis.evaluate(timer);
}

}  // namespace

// Captures the pose that later blends start from, so the transform must already stand at its
// origin here.
void AnimationTween::start() {
  originalPosition = transform().local_position();
  originalRotation = {0, 0, transform().local_rotation_z()};
  originalScale = transform().local_scale();
  timer = 0;
  run(false);
  if (!executeOnStart) return;
  if (inverted)
    PlayReversed();
  else
    Play();
}

// In test mode only the flag changes, because a disabled component would no longer read the test
// keys in update.
void AnimationTween::run(bool on) {
  if (testMode)
    active = on;
  else
    set_enabled(on);
}

// Takes the current pose so that inactive axes keep their present value. Neither the timer nor the
// direction is reset, so playing resumes from where the timer stands.
void AnimationTween::Play() {
  finalPosition = transform().local_position();
  finalRotation = {0, 0, transform().local_rotation_z()};
  finalScale = transform().local_scale();
  run(true);
}

void AnimationTween::PlayReversed() {
  inverted = true;
  Play();
}

void AnimationTween::UpdatePosition() {
  blend(position, originalPosition, timer, finalPosition);
  transform().set_local_position(finalPosition);
}

void AnimationTween::UpdateRotation() {
  blend(rotation, originalRotation, timer, finalRotation);
  // Turns are about z only in a side view.
  transform().set_local_rotation_z(finalRotation.z);
}

void AnimationTween::UpdateScale() {
  blend(scale, originalScale, timer, finalScale);
  transform().set_local_scale(finalScale);
}

void AnimationTween::update() {
  if (testMode) {
    if (engine::Input::went_down(engine::Key::Space)) Play();
    if (engine::Input::went_down(engine::Key::Backspace)) PlayReversed();
    if (!active) return;
  }
  // The timer is a fraction of the duration: a 0.5 s frame with a duration of 2 adds 0.25. The
  // tiny floor avoids dividing by zero and ends a zero-length tween in about one step.
  timer += engine::Time::unscaled_delta_time() * (inverted ? -1.f : 1.f) / (duration > 0 ? duration : 1e-6f);
  if (updatePosition) UpdatePosition();
  if (updateRotation) UpdateRotation();
  if (updateScale) UpdateScale();
  if (inverted && timer <= 0) {
    timer = 0;
    if (loop)
      inverted = false;
    else
      run(false);
  } else if (!inverted && timer > 1) {
    timer = 1;
    if (loop)
      inverted = true;
    else
      run(false);
  }
}

}  // namespace vorlash
