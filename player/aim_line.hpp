#pragma once
// The hero's aim line: a thin dashed line from the muzzle to the target, or a short faint one
// straight ahead while nothing is in sight. Drawn in world units; its object sits at the origin.
#include "engine/view/look.hpp"

namespace vorlash {

class AimLine : public engine::Look {
 public:
  engine::Vec3 from{};
  engine::Vec3 to{};
  bool on_target = false;

  void set_points(engine::Vec3 a, engine::Vec3 b, bool aimed) {
    from = a;
    to = b;
    on_target = aimed;
  }
  void draw(engine::WorldPainter& painter) override;
};

}  // namespace vorlash
