#include "player/camera_follow_player.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/time.hpp"
#include "engine/core/utils.hpp"
#include "engine/render/camera2d.hpp"
#include "engine/view/camera.hpp"
#include "game/active_level.hpp"
#include "game/gi.hpp"

namespace vorlash {

void Camera_FollowPlayer::start() {
  if (!my_transform) my_transform = &transform();
  if (!cam) cam = object().get_component<engine::Camera>();
  update_cam_zoom();
}

void Camera_FollowPlayer::late_update() {
  update_cam_zoom();
  follow_player_between_entry_and_exit(false);
}

engine::Vec2 Camera_FollowPlayer::target_for(engine::Vec3 hero, engine::Vec2 entry, engine::Vec2 exit) {
  float lo = std::min(exit.x - 5, entry.x + 5);
  float hi = std::max(exit.x - 5, entry.x + 5);
  return {std::clamp(hero.x, lo, hi), std::max(hero.y + 10, 12.5f)};
}

float Camera_FollowPlayer::fov_for_aspect(float aspect) {
  return engine::Utils::map_into_range(aspect, 1.3f, 2.f, 4.f, 3.f);
}

float Camera_FollowPlayer::fov_within_extent(float fov_deg, float aspect, float distance, const engine::Rect& extent) {
  engine::Camera2D view{.fov_deg = fov_deg, .distance = distance};
  float room_width = extent.size().x;
  if (!(room_width > 0) || !(aspect > 0) || view.view_width(aspect) <= room_width) return fov_deg;
  float height = room_width / aspect;
  return 2.f * std::atan(height / (2.f * view.distance)) / engine::kDegToRad;
}

engine::Vec2 Camera_FollowPlayer::clamp_to_extent(engine::Vec2 rig, engine::Vec2 view_size,
                                                  const engine::Rect& extent) {
  float half_w = view_size.x * 0.5f;
  float lo = extent.min.x + half_w, hi = extent.max.x - half_w;
  float x = lo <= hi ? std::clamp(rig.x, lo, hi) : extent.center().x;
  // The view's centre sits below the rig.
  float lowest = extent.min.y + view_size.y * 0.5f + engine::Camera2D::kViewBelowRig;
  return {x, std::max(rig.y, lowest)};
}

engine::Vec2 Camera_FollowPlayer::view_size() const {
  engine::Camera2D view{.fov_deg = cam ? cam->field_of_view : engine::Camera2D::kDefaultFovDeg,
                        .distance = cam ? cam->distance : engine::Camera2D::kDefaultDistance};
  float aspect = engine::Camera::aspect();
  return {view.view_width(aspect), view.view_height()};
}

engine::Vec2 Camera_FollowPlayer::held_in_room(engine::Vec2 rig) const {
  return GI::level.extent ? clamp_to_extent(rig, view_size(), *GI::level.extent) : rig;
}

engine::Vec2 Camera_FollowPlayer::current_target() const {
  if (!player) return my_transform ? my_transform->position().xy() : engine::Vec2{};
  return held_in_room(target_for(player->position(), GI::level.entry, GI::level.exit));
}

void Camera_FollowPlayer::follow_player_between_entry_and_exit(bool teleport) {
  if (!player || !my_transform) return;
  if (teleport) update_cam_zoom();  // the new room's extent may narrow the view
  engine::Vec2 target = current_target();
  engine::Vec3 at = my_transform->position();
  if (teleport) {
    my_transform->set_position({target.x, target.y, at.z});
    my_transform->snap_interpolation();
    return;
  }
  float rate = std::clamp(engine::Time::delta_time() * follow_speed, 0.f, 1.f);
  float nx = engine::Utils::move_towards(at.x, target.x, rate * std::fabs(target.x - at.x));
  float ny = engine::Utils::move_towards(at.y, target.y, rate * std::fabs(target.y - at.y));
  // A window just resized may leave the rig where its new view shows past the room.
  engine::Vec2 held = held_in_room({nx, ny});
  my_transform->set_position({held.x, held.y, at.z});
}

void Camera_FollowPlayer::update_cam_zoom() {
  if (!cam) return;
  float aspect = engine::Camera::aspect();
  float fov = fov_for_aspect(aspect);
  if (GI::level.extent) fov = fov_within_extent(fov, aspect, cam->distance, *GI::level.extent);
  cam->field_of_view = fov;
}

}  // namespace vorlash
