#pragma once
// The side-view camera as a component: its object is the camera rig, whose position decides what
// is seen (see Camera2D). The first active camera is the one the frame is drawn with.
#include "engine/render/camera2d.hpp"
#include "engine/scene/object.hpp"

namespace engine {

// Final, so Camera::main() reads the cameras' own list instead of every active object.
class Camera final : public Component {
 public:
  float field_of_view = Camera2D::kDefaultFovDeg;  // degrees, vertical
  float distance = Camera2D::kDefaultDistance;
  Color background = Color::rgb(20, 24, 38);

  // Width over height of the output the camera draws to (kept up to date by the frame loop).
  static float aspect() { return aspect_; }
  static void set_aspect(float aspect) { aspect_ = aspect > 0.01f ? aspect : 16.f / 9.f; }
  // The first active and enabled camera, or null.
  static Camera* main();

  // The view as of `alpha` between the previous tick and this one.
  Camera2D view(float alpha = 1) const;

 private:
  static inline float aspect_ = 16.f / 9.f;
};

}  // namespace engine
