#include "player/camera_follow_player.hpp"

#include <algorithm>
#include <cmath>

#include "audio/utils.hpp"
#include "engine/core/time.hpp"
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

float Camera_FollowPlayer::fov_for_aspect(float aspect) { return Utils::map_into_range(aspect, 1.3f, 2.f, 4.f, 3.f); }

void Camera_FollowPlayer::follow_player_between_entry_and_exit(bool teleport) {
  if (!player || !my_transform) return;
  engine::Vec2 target = target_for(player->position(), GI::level.entry, GI::level.exit);
  engine::Vec3 at = my_transform->position();
  if (teleport) {
    my_transform->set_position({target.x, target.y, at.z});
    my_transform->snap_interpolation();
    return;
  }
  float rate = std::clamp(engine::Time::delta_time() * follow_speed, 0.f, 1.f);
  float nx = Utils::move_towards(at.x, target.x, rate * std::fabs(target.x - at.x));
  float ny = Utils::move_towards(at.y, target.y, rate * std::fabs(target.y - at.y));
  my_transform->set_position({nx, ny, at.z});
}

void Camera_FollowPlayer::update_cam_zoom() {
  if (cam) cam->field_of_view = fov_for_aspect(engine::Camera::aspect());
}

}  // namespace vorlash
