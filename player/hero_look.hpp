#pragma once
// The hero's procedural figure: head, body, arms and legs drawn in the model's local units (feet
// at 0, about 1.2 tall, facing +x; the model's negative z scale mirrors it). Poses come from the
// animator: standing, running (legs and arms swing with distance run), rising after "jump" and
// falling while not "grounded".
#include <array>
#include <cstdint>
#include <optional>

#include "engine/view/look.hpp"
#include "game/conditions.hpp"

namespace vorlash {

class UnitAnimator;

// The hero's own colours, its clothes and its skin: what is the hero's on screen (its aim, its
// death's burst) is drawn in them.
inline constexpr engine::Color kHeroBody = engine::Color::rgb(60, 120, 220);
inline constexpr engine::Color kHeroSkin = engine::Color::rgb(250, 214, 170);

// The figure's pose in one picture: what HeroLook reads from the animator and the hero each frame,
// or what a still picture of the hero (the desktop icon) chooses.
struct HeroPose {
  bool grounded = true;
  bool rising = false;           // in the air, on the way up
  float stride_phase = 0;        // radians of the running stride
  std::optional<float> aim_deg;  // the gun's angle while aiming
};
struct HeroColours {
  engine::Color body = kHeroBody;
  engine::Color skin = kHeroSkin;
  engine::Color dark = engine::Color::rgb(40, 40, 52);
};
void draw_hero(engine::WorldPainter& painter, const HeroPose& pose, const HeroColours& colours);

// Hit, the figure flashes white and then blinks through its recovery; fallen, it is gone (its
// death bursts where it stood).
class HeroLook : public engine::Look {
 public:
  UnitAnimator* animator = nullptr;
  engine::Color body = HeroColours{}.body;
  engine::Color skin = HeroColours{}.skin;
  engine::Color dark = HeroColours{}.dark;

  void update() override;
  void draw(engine::WorldPainter& painter) override;

 private:
  float stride_phase_ = 0;  // radians, advanced by distance run
  float last_x_ = 0;
  bool rising_ = false;
};

// A small world-space health bar above the hero's head, where the eye is in a fight, drawn over
// the whole world: reads the hero's health over its maximum every frame.
class HeroHealthBarLook : public engine::Look {
 public:
  void late_update() override;
  void draw(engine::WorldPainter& painter) override;
  float fraction = 1;
};

// The row of condition icons above the hero's health bar: one icon per active condition (the
// freeze shows as its ice cube instead), in condition order, centred over the hero, with the
// stacks of a condition applied more than once.
class HeroConditionIconsLook : public engine::Look {
 public:
  static constexpr float kSize = 0.7f;  // world units an icon spans
  static constexpr float kGap = 0.06f;

  void late_update() override;
  void draw(engine::WorldPainter& painter) override;
  // Which conditions show an icon this frame, and each condition's stacks.
  uint32_t shown = 0;
  std::array<int32_t, CONDITIONS_COUNT> stacks{};
};

}  // namespace vorlash
