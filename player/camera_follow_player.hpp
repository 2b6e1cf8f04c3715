#pragma once
// Keeps the hero in view. The rig follows the hero between the room's entry and exit (from
// GI::level), never below y 12.5, with an exponential approach at `follow_speed` per second that
// never overshoots; the field of view comes from the screen's aspect ratio.
//
// The camera under the rig frames the fight: its depth makes the hero about a tenth of a 16:9
// screen's height and its offset puts the floor line in the bottom sixth of the view. The view is
// held inside the play space between the walls, showing only a sliver of each wall, and never
// below the floor's underside. While a zone's boss lives the camera pulls back until its body and
// the hero fit together, and slides sideways only as far as that needs. Framing eases at the
// follow speed; the shake of a blow rides on top. Does nothing while `player` is unset.
#include "engine/core/math.hpp"
#include "engine/scene/object.hpp"

namespace engine {
class Camera;
}

namespace vorlash {

// What the view shows: its centre and its height in world units (the width follows the screen).
struct Framing {
  engine::Vec2 center;
  float height = 0;
};

class Camera_FollowPlayer : public engine::Component {
 public:
  // The camera's depth in a room without a boss.
  static constexpr float kRoomDistance = 215;
  // Where the floor line sits in the view while the rig stands at its lowest, from the bottom.
  static constexpr float kFloorShare = 0.15f;
  // The lowest the rig goes: the floor line's rig height.
  static constexpr float kRigFloor = 12.5f;
  // How much of each side wall the view may show beside the play space.
  static constexpr float kWallSliver = 0.6f;
  // Room kept around the hero and a boss when both are framed.
  static constexpr float kBossMargin = 1.5f;
  // How much deeper than in a room the camera may pull back for a boss: further, and the hero
  // would be too small to play; a boss at the far end of a wide arena then shows only in part.
  static constexpr float kBossMaxDepth = 1.6f;

  engine::Transform* player = nullptr;
  engine::Transform* my_transform = nullptr;
  float follow_speed = 5;
  engine::Camera* cam = nullptr;

  void start() override;
  void late_update() override;

  void follow_player_between_entry_and_exit(bool teleport);
  void update_cam_zoom();
  // Starts the framing from the whole play space, from where it settles on the fight (a boss's
  // entrance).
  void show_arena();

  // Where the rig is heading now: target_for the hero.
  engine::Vec2 current_target() const;
  // What the camera means to show now, before easing.
  Framing wanted_framing() const;

  // Where the rig wants to be for a hero at `hero`, given the room's entry and exit.
  static engine::Vec2 target_for(engine::Vec3 hero, engine::Vec2 entry, engine::Vec2 exit);
  // Field of view in degrees for a width / height ratio.
  static float fov_for_aspect(float aspect);
  // The framing of a rig at `rig` in a view `height` tall: the floor line kFloorShare up from the
  // bottom while the rig stands at kRigFloor, moving with the rig above that.
  static Framing room_framing(engine::Vec2 rig, float height);
  // `f` widened and moved as little as may be so that `keep` (hero and boss together, margins
  // included) fits, no taller than `max_height`; the hero's own box `hero` stays in view first.
  static Framing fit_around(Framing f, const engine::Rect& keep, const engine::Rect& hero, float aspect,
                            float max_height);
  // `f` held inside `space` (the play space with its wall slivers) sideways, and above
  // `floor_bottom`; a view wider than the space is made shorter until it fits.
  static Framing hold_inside(Framing f, const engine::Rect& space, float floor_bottom, float aspect);

 private:
  // The space the view may show sideways: between the walls and a sliver of each.
  bool play_space(engine::Rect& space, float& floor_bottom) const;
  // The framing eased toward `wanted` by this tick's step, or jumped to it.
  void frame(bool snap);
  Framing framed_{};  // offset from the rig (centre) and height, eased
  bool framed_once_ = false;
};

}  // namespace vorlash
