#pragma once
// A warning where a big attack is about to land: a strip along the ground as wide as the attack's
// reach, under the hero's feet, that fills as the moment nears, so the hero can read it and step
// out. An enemy that needs one makes it at start-up
// and reuses it; it goes with the enemy or the room.
#include "engine/core/math.hpp"
#include "engine/view/look.hpp"

namespace vorlash {

class TelegraphMark : public engine::Look {
 public:
  float radius = 1;
  float duration = 1;
  float elapsed = 0;

  // Shows the strip on the ground below `at` for `seconds`, after which it hides itself.
  void show(engine::Vec3 at, float reach, float seconds);
  void hide();
  bool showing() const;
  void update() override;
  void draw(engine::WorldPainter& p) override;
};

// A hidden mark in the current scene.
TelegraphMark* make_telegraph_mark();

}  // namespace vorlash
