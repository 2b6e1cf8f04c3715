// The view held inside the room at every screen shape from 4:3 to 21:9: real rooms built by the
// world system, the hero rig's camera, and the off-screen frame resized between checks.
#include <gtest/gtest.h>

#include "engine/render/null_renderer.hpp"
#include "engine/view/camera.hpp"
#include "player/camera_follow_player.hpp"
#include "tests/game/world_fixture.hpp"
#include "world/content_loader.hpp"
#include "world/level_exit.hpp"
#include "world/zone_start.hpp"

namespace vorlash {
namespace {

using engine::Rect;
using engine::Vec2;
using engine::Vec4;

struct Shape {
  const char* name;
  int width, height;
};
constexpr Shape kShapes[] = {
    {"4:3", 1024, 768}, {"16:10", 1280, 800}, {"16:9", 1280, 720}, {"2:1", 1440, 720}, {"21:9", 1680, 720}};

TEST(RoomExtent, SidesAreTheWallsAndTheBottomIsTheFloorsUnderside) {
  struct Case {
    const char* what;
    std::vector<Vec4> grounds;
    Rect want;
  } cases[] = {
      // Walls reach half a unit deeper than the floor; what shows there is the backdrop.
      {"walls deeper than the floor",
       {{-19, 4.25f, 6, 21.5f}, {19, 4.25f, 6, 21.5f}, {0, -3, 32, 6}, {2, 0.5f, 4, 1}},
       {{-22, -6}, {22, 15}}},
      {"a pit through the floor",
       {{-21, 4.25f, 6, 21.5f}, {21, 4.25f, 6, 21.5f}, {-8.63f, -3, 18.75f, 6}, {10.63f, -3, 14.75f, 6}},
       {{-24, -6}, {24, 15}}},
      // Walls standing on a floor that is a little narrower than the room.
      {"walls on the floor",
       {{0.74f, -3.17f, 39.08f, 6.57f}, {-14.08f, 6.38f, 9.27f, 12.55f}, {13.79f, 6.38f, 13.84f, 12.55f}},
       {{-18.8f, -6.455f}, {20.71f, 12.655f}}},
      {"a floor alone", {{0, -1, 40, 2}}, {{-20, -2}, {20, 0}}},
  };
  for (const Case& c : cases) {
    auto got = Active_Level::extent_of(c.grounds);
    ASSERT_TRUE(got) << c.what;
    EXPECT_NEAR(got->min.x, c.want.min.x, 1e-3f) << c.what;
    EXPECT_NEAR(got->min.y, c.want.min.y, 1e-3f) << c.what;
    EXPECT_NEAR(got->max.x, c.want.max.x, 1e-3f) << c.what;
    EXPECT_NEAR(got->max.y, c.want.max.y, 1e-3f) << c.what;
  }
  EXPECT_FALSE(Active_Level::extent_of({}));
}

TEST(CameraExtent, ClampAndNarrowingAsATable) {
  const Rect room{{-22, -6}, {22, 15}};
  struct Case {
    Vec2 rig, view, want;
  } cases[] = {
      {{-9, 12.5f}, {30, 16.9f}, {-7, 12.5f}},    // 16:9 at the entry: the left wall's far side stayed out
      {{9, 12.5f}, {30, 16.9f}, {7, 12.5f}},      // and at the exit
      {{0, 12.5f}, {26.8f, 20.1f}, {0, 14.05f}},  // 4:3 is tall: lifted off the floor's underside
      {{0, 30}, {30, 16.9f}, {0, 30}},            // upwards the sky is free
      {{5, 12.5f}, {50, 16.9f}, {0, 12.5f}},      // wider than the room: centred on it
      {{-22, -20}, {44, 10}, {0, 9}},             // exactly as wide: one place only
  };
  for (const Case& c : cases) {
    Vec2 got = Camera_FollowPlayer::clamp_to_extent(c.rig, c.view, room);
    EXPECT_NEAR(got.x, c.want.x, 1e-4f) << c.rig.x << "," << c.rig.y;
    EXPECT_NEAR(got.y, c.want.y, 1e-4f) << c.rig.x << "," << c.rig.y;
  }
  // The zoom stays where the room is wide enough, and narrows to the room's width where it is not.
  const float distance = engine::Camera2D::kDefaultDistance;
  for (const Shape& s : kShapes) {
    float aspect = static_cast<float>(s.width) / static_cast<float>(s.height);
    float fov = Camera_FollowPlayer::fov_for_aspect(aspect);
    EXPECT_FLOAT_EQ(Camera_FollowPlayer::fov_within_extent(fov, aspect, distance, room), fov) << s.name;
    const Rect narrow{{-10, -6}, {10, 15}};
    float narrowed = Camera_FollowPlayer::fov_within_extent(fov, aspect, distance, narrow);
    EXPECT_LT(narrowed, fov) << s.name;
    engine::Camera2D view{.fov_deg = narrowed, .distance = distance};
    EXPECT_NEAR(view.view_width(aspect), 20.f, 1e-3f) << s.name;
  }
}

class CameraRoomTest : public WorldTest {
 protected:
  bool room_ready() {
    engine::Object* exit = engine::World::current().find("level_exit");
    return exit && ws->loading_addressables <= 0 && GI::player && GI::loading_count == 0 &&
           engine::SceneManager::active_scene() == kRunScene;
  }
  void resize(const Shape& s) {
    auto* frame = dynamic_cast<engine::NullRenderer*>(eng->renderer());
    ASSERT_NE(frame, nullptr);
    frame->set_output_size({static_cast<float>(s.width), static_cast<float>(s.height)});
  }
  Rect view_rect(const Shape& s) {
    engine::Camera* cam = engine::Camera::main();
    return cam->view(1).view_rect({static_cast<float>(s.width), static_cast<float>(s.height)});
  }
};

TEST_F(CameraRoomTest, ViewNeverShowsPastTheWallsOrBelowTheFloorFrom4x3To21x9) {
  // One zone of each setting; their first rooms differ in width and in where entry and exit lie.
  for (int zone : {1, 6, 11}) {
    shut_down();
    boot();
    GI::last_unlocked_world = zone;
    resume_or_start_zone(zone);
    ASSERT_TRUE(tick_until([&] { return room_ready(); })) << zone;
    ticks(3);
    ASSERT_TRUE(GI::level.extent) << zone;
    const Rect room = *GI::level.extent;
    std::string name = GI::persistentRunData.level_name;
    for (const Shape& s : kShapes) {
      resize(s);
      float aspect = static_cast<float>(s.width) / static_cast<float>(s.height);
      // Standing at either wall, after the camera has caught up, and the moment after a teleport.
      for (float x : {GI::level.entry.x, GI::level.exit.x, 0.f}) {
        Player::current()->teleport_player({x, 0.2f, 0});
        ticks(240);
        Rect v = view_rect(s);
        SCOPED_TRACE(name + " " + s.name + " hero x " + std::to_string(x));
        EXPECT_GE(v.min.x, room.min.x - 1e-3f);
        EXPECT_LE(v.max.x, room.max.x + 1e-3f);
        EXPECT_GE(v.min.y, room.min.y - 1e-3f);
        EXPECT_NEAR(engine::Camera::main()->field_of_view, Camera_FollowPlayer::fov_for_aspect(aspect), 1e-4f)
            << "the zoom is unchanged in a room wide enough";
      }
    }
  }
}

TEST_F(CameraRoomTest, WindowResizedMidRoomIsHeldInAtOnce) {
  GI::last_unlocked_world = 1;
  resume_or_start_zone(1);
  ASSERT_TRUE(tick_until([&] { return room_ready(); }));
  ticks(3);
  const Rect room = *GI::level.extent;
  Player::current()->teleport_player({GI::level.entry.x, 0.2f, 0});
  // 4:3 to 2:1 makes the view wider, 2:1 to 4:3 taller: inside from the first tick on, not once
  // the camera has caught up.
  const Shape& tall = kShapes[0];
  const Shape& wide = kShapes[3];
  for (auto [from, to] : {std::pair{tall, wide}, std::pair{wide, tall}}) {
    resize(from);
    ticks(240);
    resize(to);
    ticks(1);
    Rect v = view_rect(to);
    EXPECT_GE(v.min.x, room.min.x - 1e-3f) << from.name << " to " << to.name;
    EXPECT_GE(v.min.y, room.min.y - 1e-3f) << from.name << " to " << to.name;
  }
}

}  // namespace
}  // namespace vorlash
