#pragma once
// Where the danger is when it is out of view: a pointer at the edge of the screen for every living
// enemy beyond it and every enemy shot coming from beyond it, placed where the line from the
// screen's middle leaves the screen and pointing its way. Enemies get red pointers, a boss a larger
// one, shots a small one in their own colour. The top edge keeps clear of the HUD. Drawn over the
// whole world; it gathers what to show while it draws, so nothing is spent on it between frames.
#include "engine/view/look.hpp"

namespace vorlash {

class EdgeMarkers : public engine::Look {
 public:
  // Shots further than this beyond the view are not shown: they cannot reach the hero soon.
  static constexpr float kShotReach = 8;

  void draw(engine::WorldPainter& painter) override;
  // Markers drawn in the last frame (enemies and shots).
  size_t last_drawn() const { return last_drawn_; }

 private:
  size_t last_drawn_ = 0;
};

}  // namespace vorlash
