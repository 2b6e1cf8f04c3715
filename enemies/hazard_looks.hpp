#pragma once
// Procedural looks of the hazards and friendly figures a room places, drawn around their own origin.
#include <cstdint>

#include "engine/view/look.hpp"

namespace vorlash {

// Hazards and friends, by placement key.
class HazardLook : public engine::Look {
 public:
  enum class Kind : uint8_t { Spikes, Hole, Web, Gargoyle, Angel, GhostAngel, Merchant, Dummy, PhantomOrb };
  // `rotation` turns spikes (0 up, 90 left, 180 down, 270 right); gargoyles face right when
  // `mirrored`.
  HazardLook(Kind kind, float rotation, bool mirrored) : kind_(kind), rotation_(rotation), mirrored_(mirrored) {}
  void draw(engine::WorldPainter& p) override;

 private:
  Kind kind_;
  float rotation_;
  bool mirrored_;
};

}  // namespace vorlash
