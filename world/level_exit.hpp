#pragma once
// The room exit: lights up once the room has no enemies and nothing is loading, and when the hero
// stands within 1 unit of its centre (with no enemies and no run level-up pending) banks the room
// and completes it. Used at most once: `collided` is set when it completes the room.
// States: inactive → active (lit) → used.
#include "engine/scene/object.hpp"

namespace vorlash {

class PortalLook;

class Level_Exit : public engine::Component {
 public:
  // Reach of the exit in world units (x-y plane, inclusive).
  static constexpr float kReach = 1.0f;

  void start() override;
  void update() override;
  // Switches the look to the lit portal and plays its burst.
  void activate();
  bool is_active() const { return active; }
  bool has_collided() const { return collided; }

 private:
  engine::ObjectRef player_transform;  // the hero's object, looked up on first need
  engine::Transform* my_transform = nullptr;
  bool collided = false;
  PortalLook* mesh = nullptr;  // its look; `active` selects the lit colours
  bool active = false;
};

}  // namespace vorlash
