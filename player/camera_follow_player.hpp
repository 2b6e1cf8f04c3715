#pragma once
// Keeps the hero in view: the rig follows the hero between the room's entry and exit (from
// GI::level), never below y 12.5 (the view centre sits 10 below the rig), with an exponential
// approach at `follow_speed` per second that never overshoots. The zoom comes from the screen's
// aspect ratio. Does nothing while `player` is unset.
#include "engine/core/math.hpp"
#include "engine/scene/object.hpp"

namespace engine {
class Camera;
}

namespace vorlash {

class Camera_FollowPlayer : public engine::Component {
 public:
  engine::Transform* player = nullptr;
  engine::Transform* my_transform = nullptr;
  float follow_speed = 5;
  engine::Camera* cam = nullptr;

  void start() override;
  void late_update() override;

  void follow_player_between_entry_and_exit(bool teleport);
  void update_cam_zoom();

  // Where the rig wants to be for a hero at `hero`, given the room's entry and exit.
  static engine::Vec2 target_for(engine::Vec3 hero, engine::Vec2 entry, engine::Vec2 exit);
  // Field of view in degrees for a width / height ratio.
  static float fov_for_aspect(float aspect);
};

}  // namespace vorlash
