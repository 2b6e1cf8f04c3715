#pragma once
// Keeps the hero in view: the rig follows the hero between the room's entry and exit (from
// GI::level), never below y 12.5 (the view centre sits 10 below the rig), with an exponential
// approach at `follow_speed` per second that never overshoots. The zoom comes from the screen's
// aspect ratio. Does nothing while `player` is unset.
//
// The view is also held inside the room's drawn extent (GI::level.extent): at no screen shape does
// it show past the outer side of a wall or below the lowest ground. A room narrower than the
// view gets a narrower field of view instead. Upwards the view is free: the sky is part of the
// room.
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

  // Where the rig is heading now: target_for the hero, held inside the room.
  engine::Vec2 current_target() const;

  // Where the rig wants to be for a hero at `hero`, given the room's entry and exit.
  static engine::Vec2 target_for(engine::Vec3 hero, engine::Vec2 entry, engine::Vec2 exit);
  // Field of view in degrees for a width / height ratio.
  static float fov_for_aspect(float aspect);
  // `fov_deg`, or the angle at which a view of `aspect` from `distance` is exactly as wide as
  // `extent` when it would be wider.
  static float fov_within_extent(float fov_deg, float aspect, float distance, const engine::Rect& extent);
  // The nearest rig position to `rig` whose view of `view_size` world units stays inside
  // `extent` sideways and at the bottom (centred on the extent when it is narrower).
  static engine::Vec2 clamp_to_extent(engine::Vec2 rig, engine::Vec2 view_size, const engine::Rect& extent);

 private:
  engine::Vec2 view_size() const;
  engine::Vec2 held_in_room(engine::Vec2 rig) const;
};

}  // namespace vorlash
