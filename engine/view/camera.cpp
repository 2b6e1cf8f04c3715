#include "engine/view/camera.hpp"

#include "engine/scene/world.hpp"

namespace engine {

Camera* Camera::main() {
  World* w = World::current_or_null();
  return w ? w->find_component<Camera>() : nullptr;
}

Camera2D Camera::view(float alpha) const {
  Vec3 p = transform().drawn_position(alpha);
  Camera2D c;
  c.rig = p.xy();
  c.fov_deg = field_of_view;
  c.distance = distance;
  return c;
}

}  // namespace engine
