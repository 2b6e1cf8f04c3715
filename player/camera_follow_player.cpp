/*
 * Each late update refreshes the field of view from the screen's aspect, moves the rig toward the
 * hero, then works out what the camera under it shows. The wanted framing starts from the rig's
 * height, may widen for a boss, and is held inside the room before it is eased. The eased state is
 * an offset from the rig, so the rig has to move first. A teleport or show_arena overwrites that
 * state, and later ticks ease on from there.
 */
#include "player/camera_follow_player.hpp"

#include <algorithm>
#include <cmath>

#include "enemies/enemy.hpp"
#include "engine/core/time.hpp"
#include "engine/core/utils.hpp"
#include "engine/render/camera2d.hpp"
#include "engine/view/camera.hpp"
#include "fx/feedback.hpp"
#include "game/active_level.hpp"
#include "game/gi.hpp"

namespace vorlash {
namespace {

// The hero's figure about its feet, with its health bar.
engine::Rect hero_box(engine::Vec3 at) { return {{at.x - 0.6f, at.y - 0.1f}, {at.x + 0.6f, at.y + 1.8f}}; }

engine::Rect grown(const engine::Rect& r, float by) {
  return {r.min - engine::Vec2{by, by}, r.max + engine::Vec2{by, by}};
}

engine::Rect joined(const engine::Rect& a, const engine::Rect& b) {
  return {{std::min(a.min.x, b.min.x), std::min(a.min.y, b.min.y)},
          {std::max(a.max.x, b.max.x), std::max(a.max.y, b.max.y)}};
}

// The bodies of the room's living bosses together; false when none lives.
bool bosses_box(engine::Rect& box) {
  // The first living boss replaces whatever `box` held and later ones extend it. With none, `box`
  // is left untouched, so callers must check the result.
  bool any = false;
  for (const engine::Ref<Unit>& u : GI::level.enemys) {
    const auto* e = dynamic_cast<const Enemy*>(u.get());
    if (!e || !e->is_boss || !e->is_alive()) continue;
    box = any ? joined(box, e->picture_bounds()) : e->picture_bounds();
    any = true;
  }
  return any;
}

// Moves `v` toward `target` by `rate` of the way, as the rig does.
float ease(float v, float target, float rate) {
  // The step is a share of the remaining distance: at rate 0.25, going from 0 to 8 moves 2.
  // Callers clamp the rate to 0..1.
  return engine::Utils::move_towards(v, target, rate * std::fabs(target - v));
}

}  // namespace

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
  // The exit may lie on either side of the entry, or close to it, so the bounds are sorted first;
  // std::clamp needs lo <= hi. Entry 0 and exit 40 hold x within 5 to 35.
  float lo = std::min(exit.x - 5, entry.x + 5);
  float hi = std::max(exit.x - 5, entry.x + 5);
  return {std::clamp(hero.x, lo, hi), std::max(hero.y + 10, kRigFloor)};
}

float Camera_FollowPlayer::fov_for_aspect(float aspect) {
  return engine::Utils::map_into_range(aspect, 1.3f, 2.f, 4.f, 3.f);
}

Framing Camera_FollowPlayer::room_framing(engine::Vec2 rig, float height) {
  // A view 20 tall with the rig at 12.5 is centred at y 7, so it reaches down to -3 and y 0 sits 3
  // units, or 15%, up.
  return {{rig.x, rig.y - kRigFloor + (0.5f - kFloorShare) * height}, height};
}

Framing Camera_FollowPlayer::fit_around(Framing f, const engine::Rect& keep, const engine::Rect& hero, float aspect,
                                        float max_height) {
  // Tall enough for the box across and, with the floor line where it sits, upwards.
  const float bottom = f.center.y - f.height * 0.5f;
  float across = keep.size().x / aspect;
  float up = keep.max.y - bottom;
  // The upper bound is never below the incoming height, which keeps std::clamp valid and means
  // this step can deepen the view but not shrink it.
  float height = std::clamp(std::max({f.height, across, up}), f.height, std::max(max_height, f.height));
  // Deeper views keep their bottom where it was.
  Framing out{{f.center.x, bottom + height * 0.5f}, height};
  float half_w = height * aspect * 0.5f;
  // Sideways as little as fits the box, then as the hero needs if the box did not fit.
  if (keep.size().x <= 2 * half_w)
    out.center.x = std::clamp(out.center.x, keep.max.x - half_w, keep.min.x + half_w);
  else
    out.center.x = keep.center().x;
  // Runs last so the hero wins over the boss. The view must be at least as wide as `hero`, or the
  // clamp bounds cross.
  out.center.x = std::clamp(out.center.x, hero.max.x - half_w, hero.min.x + half_w);
  return out;
}

Framing Camera_FollowPlayer::hold_inside(Framing f, const engine::Rect& space, float floor_bottom, float aspect) {
  float width = space.size().x;
  // A space 40 wide at aspect 2 cuts a height of 24 to 20. The centre stays put here, so the
  // bottom edge rises by 2.
  if (width > 0 && f.height * aspect > width) f.height = width / aspect;
  float half_w = f.height * aspect * 0.5f;
  float lo = space.min.x + half_w, hi = space.max.x - half_w;
  // Rounding after the cut can leave lo just above hi, where std::clamp is undefined; the view is
  // then centred on the space.
  f.center.x = lo <= hi ? std::clamp(f.center.x, lo, hi) : space.center().x;
  f.center.y = std::max(f.center.y, floor_bottom + f.height * 0.5f);
  return f;
}

bool Camera_FollowPlayer::play_space(engine::Rect& space, float& floor_bottom) const {
  if (!GI::level.extent) return false;
  const engine::Rect& extent = *GI::level.extent;
  engine::Rect inside = GI::level.inside.value_or(extent);
  // A sliver of wall, but never past the wall's outer side.
  space = {{std::max(extent.min.x, inside.min.x - kWallSliver), extent.min.y},
           {std::min(extent.max.x, inside.max.x + kWallSliver), extent.max.y}};
  floor_bottom = extent.min.y;
  return true;
}

engine::Vec2 Camera_FollowPlayer::current_target() const {
  if (!player) return my_transform ? my_transform->position().xy() : engine::Vec2{};
  return target_for(player->position(), GI::level.entry, GI::level.exit);
}

Framing Camera_FollowPlayer::wanted_framing() const {
  float fov = cam ? cam->field_of_view : fov_for_aspect(engine::Camera::aspect());
  float aspect = engine::Camera::aspect();
  engine::Vec2 rig = my_transform ? my_transform->position().xy() : engine::Vec2{};
  engine::Camera2D room_view{.fov_deg = fov, .distance = kRoomDistance};
  Framing f = room_framing(rig, room_view.view_height());
  engine::Rect space;
  float floor_bottom = 0;
  bool held = play_space(space, floor_bottom);
  engine::Rect boss;
  // Only a zone's boss room pulls back: a lesser boss in an ordinary room is fought up close.
  if (player && GI::is_last_level() && bosses_box(boss)) {
    engine::Rect hero = grown(hero_box(player->position()), 0.5f);
    float max_height = f.height * kBossMaxDepth;
    // Without this cap hold_inside could cut the deeper view around its centre, losing the bottom
    // edge that fit_around kept in place.
    if (held) max_height = std::min(max_height, space.size().x / aspect);
    f = fit_around(f, grown(joined(boss, hero_box(player->position())), kBossMargin), hero, aspect, max_height);
  }
  return held ? hold_inside(f, space, floor_bottom, aspect) : f;
}

void Camera_FollowPlayer::show_arena() {
  if (!cam || !my_transform) return;
  engine::Rect space;
  float floor_bottom = 0;
  if (!play_space(space, floor_bottom)) return;
  float aspect = engine::Camera::aspect();
  engine::Vec2 rig = my_transform->position().xy();
  Framing whole = hold_inside(room_framing(rig, space.size().x / aspect), space, floor_bottom, aspect);
  framed_ = {whole.center - rig, whole.height};
  // Without this the next unsnapped frame would jump to the wanted framing instead of easing from
  // the arena. A teleport after this call discards the arena view.
  framed_once_ = true;
  cam->frame(framed_.center, engine::Camera2D::distance_for_height(framed_.height, cam->field_of_view), true);
}

void Camera_FollowPlayer::frame(bool snap) {
  if (!cam || !my_transform) return;
  engine::Vec2 rig = my_transform->position().xy();
  Framing wanted = wanted_framing();
  engine::Vec2 offset = wanted.center - rig;
  if (snap || !framed_once_) {
    framed_ = {offset, wanted.height};
  } else {
    // At a speed of 5, a 0.02 s tick covers a tenth of the gap; ticks of 0.2 s or more land on the
    // target.
    float rate = std::clamp(engine::Time::delta_time() * follow_speed, 0.f, 1.f);
    framed_ = {{ease(framed_.center.x, offset.x, rate), ease(framed_.center.y, offset.y, rate)},
               ease(framed_.height, wanted.height, rate)};
  }
  framed_once_ = true;
  // Eased or not, what shows stays inside the room: a resized window is held in at once.
  Framing shown{rig + framed_.center, framed_.height};
  engine::Rect space;
  float floor_bottom = 0;
  if (play_space(space, floor_bottom)) shown = hold_inside(shown, space, floor_bottom, engine::Camera::aspect());
  cam->frame(shown.center - rig, engine::Camera2D::distance_for_height(shown.height, cam->field_of_view), snap);
  cam->shake = Feedback::shake_offset();
}

void Camera_FollowPlayer::follow_player_between_entry_and_exit(bool teleport) {
  if (!player || !my_transform) return;
  engine::Vec2 target = current_target();
  engine::Vec3 at = my_transform->position();
  if (teleport) {
    // Order matters: frame reads both the field of view and the rig's position, so both are set
    // before it.
    update_cam_zoom();
    my_transform->set_position({target.x, target.y, at.z});
    my_transform->snap_interpolation();
    frame(true);
    return;
  }
  float rate = std::clamp(engine::Time::delta_time() * follow_speed, 0.f, 1.f);
  float nx = engine::Utils::move_towards(at.x, target.x, rate * std::fabs(target.x - at.x));
  float ny = engine::Utils::move_towards(at.y, target.y, rate * std::fabs(target.y - at.y));
  my_transform->set_position({nx, ny, at.z});
  frame(false);
}

void Camera_FollowPlayer::update_cam_zoom() {
  if (cam) cam->field_of_view = fov_for_aspect(engine::Camera::aspect());
}

}  // namespace vorlash
