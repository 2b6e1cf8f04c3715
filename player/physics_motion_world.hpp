#pragma once
// The hero's room for its motion: the running physics world, and the hero's capsule controller as
// the body that moves. The one-way platforms the motion lets the hero pass are switched off for
// its controller before each move, and back on once the motion closes them again.
#include <array>

#include "player/hero_motion.hpp"

namespace engine {
class CharacterController;
}  // namespace engine

namespace vorlash {

class PhysicsMotionWorld : public MotionWorld {
 public:
  // The controller that moves and the layer masks that hold the hero (ground, walls, platforms)
  // and that its platforms are on.
  void bind(engine::CharacterController* controller, uint32_t layer_collision, uint32_t layer_platform);

  size_t overlap(engine::Vec2 center, float radius, std::span<Contact> out) const override;
  BodyId platform_ray(engine::Vec2 origin, bool up, float length) const override;
  bool solid_above(engine::Vec2 origin, float length) const override;
  std::optional<PlatformSpan> platform(BodyId body) const override;
  BodyMove move(engine::Vec2 feet, engine::Vec2 delta, const OpenPlatforms& open) override;

  // Makes the controller pass exactly the platforms in `open`.
  void pass(const OpenPlatforms& open);

 private:
  engine::CharacterController* controller_ = nullptr;
  uint32_t layer_collision_ = 0;
  uint32_t layer_platform_ = 0;
  std::array<BodyId, OpenPlatforms::kParked + 1> passed_{};  // switched off for the controller now
};

}  // namespace vorlash
