// The framing of the fight at every screen shape from 4:3 to 21:9: real rooms built by the world
// system, the hero rig's camera, and the off-screen frame resized between checks.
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

TEST(RoomExtent, InsideEndsAtTheWallsInnerFaces) {
  struct Case {
    const char* what;
    std::vector<Vec4> grounds;
    float left, right;
  } cases[] = {
      {"walls beside the floor",
       {{-19, 4.25f, 6, 21.5f}, {19, 4.25f, 6, 21.5f}, {0, -3, 32, 6}, {2, 0.5f, 4, 1}},
       -16,
       16},
      // A floor reaching a little past the walls does not count as a wall, nor does a low block.
      {"walls on the floor",
       {{0.74f, -3.17f, 39.08f, 6.57f}, {-14.08f, 6.38f, 9.27f, 12.55f}, {13.79f, 6.38f, 13.84f, 12.55f}},
       -9.445f,
       6.87f},
      {"a floor alone", {{0, -1, 40, 2}}, -20, 20},
  };
  for (const Case& c : cases) {
    auto extent = Active_Level::extent_of(c.grounds);
    ASSERT_TRUE(extent) << c.what;
    Rect inside = Active_Level::inside_of(c.grounds, *extent);
    EXPECT_NEAR(inside.min.x, c.left, 1e-3f) << c.what;
    EXPECT_NEAR(inside.max.x, c.right, 1e-3f) << c.what;
    EXPECT_EQ(inside.min.y, extent->min.y) << c.what;
  }
}

TEST(CameraFraming, FloorLineHoldAndBossFitAsTables) {
  const float wide = 16.f / 9.f;
  // The floor line sits kFloorShare up the view while the rig stands on its floor, and the view
  // rises with the rig above it.
  for (float height : {10.f, 13.f, 16.f}) {
    Framing low = Camera_FollowPlayer::room_framing({3, 12.5f}, height);
    EXPECT_FLOAT_EQ(low.center.x, 3);
    EXPECT_NEAR(0 - (low.center.y - height * 0.5f), Camera_FollowPlayer::kFloorShare * height, 1e-4f) << height;
    EXPECT_NEAR(Camera_FollowPlayer::room_framing({3, 17.5f}, height).center.y, low.center.y + 5, 1e-4f);
  }
  // Held between the walls with their slivers, and above the floor's underside.
  const Rect space{{-16.6f, -6}, {16.6f, 15}};
  struct Hold {
    Framing f, want;
  } holds[] = {
      {{{-9, 2}, 13}, {{-16.6f + 6.5f * wide, 2}, 13}},        // at the entry: the wall beyond stays out
      {{{9, 2}, 13}, {{16.6f - 6.5f * wide, 2}, 13}},          // and at the exit
      {{{0, -2}, 13}, {{0, 0.5f}, 13}},                        // lifted off the floor's underside
      {{{0, 30}, 13}, {{0, 30}, 13}},                          // upwards the sky is free
      {{{5, 2}, 30}, {{0, -6 + 16.6f / wide}, 33.2f / wide}},  // wider than the space: shortened to fit it
  };
  for (const Hold& h : holds) {
    Framing got = Camera_FollowPlayer::hold_inside(h.f, space, -6, wide);
    EXPECT_NEAR(got.center.x, h.want.center.x, 1e-3f) << h.f.center.x << "," << h.f.center.y;
    EXPECT_NEAR(got.center.y, h.want.center.y, 1e-3f) << h.f.center.x << "," << h.f.center.y;
    EXPECT_NEAR(got.height, h.want.height, 1e-3f) << h.f.center.x << "," << h.f.center.y;
  }
  // A boss and the hero framed together: deeper only as far as the pair needs, the bottom kept,
  // sideways as little as fits, never deeper than allowed, and the hero kept in view first.
  const Framing room = Camera_FollowPlayer::room_framing({-10, 12.5f}, 13);
  const Rect hero{{-15.6f, 0}, {-14.4f, 1.8f}};
  struct Fit {
    const char* what;
    Rect keep;
    float max_height;
  } fits[] = {
      {"near: nothing to do", {{-16, 0}, {-8, 3}}, 30},
      {"across the room", {{-17, -1}, {11, 5}}, 30},
      {"tall", {{-16, 0}, {-8, 14}}, 30},
      {"too far for the limit", {{-17, -1}, {21, 5}}, 16},
  };
  for (const Fit& c : fits) {
    Framing got = Camera_FollowPlayer::fit_around(room, c.keep, hero, wide, c.max_height);
    const float half_w = got.height * wide * 0.5f;
    EXPECT_GE(got.height, room.height) << c.what;
    EXPECT_LE(got.height, c.max_height + 1e-3f) << c.what;
    EXPECT_NEAR(got.center.y - got.height * 0.5f, room.center.y - room.height * 0.5f, 1e-3f) << c.what;
    EXPECT_LE(got.center.x - half_w, hero.min.x + 1e-3f) << c.what;
    EXPECT_GE(got.center.x + half_w, hero.max.x - 1e-3f) << c.what;
    if (c.keep.size().x <= 2 * half_w) {
      EXPECT_LE(got.center.x - half_w, c.keep.min.x + 1e-3f) << c.what;
      EXPECT_GE(got.center.x + half_w, c.keep.max.x - 1e-3f) << c.what;
      EXPECT_GE(got.center.y + got.height * 0.5f, c.keep.max.y - 1e-3f) << c.what;
    }
  }
  EXPECT_FLOAT_EQ(Camera_FollowPlayer::fit_around(room, fits[0].keep, hero, wide, 30).height, room.height);
  EXPECT_FLOAT_EQ(Camera_FollowPlayer::fit_around(room, fits[0].keep, hero, wide, 30).center.x, room.center.x);
  EXPECT_FLOAT_EQ(Camera_FollowPlayer::fit_around(room, fits[3].keep, hero, wide, 16).height, 16);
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

TEST_F(CameraRoomTest, ViewShowsASliverOfWallTheFloorLowAndTheHeroLargeFrom4x3To21x9) {
  // One zone of each setting; their first rooms differ in width and in where entry and exit lie.
  for (int zone : {1, 6, 11}) {
    shut_down();
    boot();
    GI::last_unlocked_world = zone;
    resume_or_start_zone(zone);
    ASSERT_TRUE(tick_until([&] { return room_ready(); })) << zone;
    ticks(3);
    ASSERT_TRUE(GI::level.extent && GI::level.inside) << zone;
    const Rect room = *GI::level.extent, inside = *GI::level.inside;
    const float sliver = Camera_FollowPlayer::kWallSliver;
    std::string name = GI::persistentRunData.level_name;
    for (const Shape& s : kShapes) {
      resize(s);
      float aspect = static_cast<float>(s.width) / static_cast<float>(s.height);
      // Standing at either wall, after the camera has caught up, and the moment after a teleport.
      for (float x : {GI::level.entry.x, GI::level.exit.x, 0.f}) {
        // Kept out of the fight: a hero that dies leaves the room.
        Player::current()->conditions[INVINCIBLE] = -1;
        Player::current()->teleport_player({x, 0.2f, 0});
        ticks(240);
        Rect v = view_rect(s);
        engine::Vec3 hero = Player::current()->position();
        SCOPED_TRACE(name + " " + s.name + " hero x " + std::to_string(x) + " at " + std::to_string(hero.x) + "," +
                     std::to_string(hero.y) + " view " + std::to_string(v.min.x) + ".." + std::to_string(v.max.x) +
                     ", " + std::to_string(v.min.y) + ".." + std::to_string(v.max.y));
        EXPECT_GE(v.min.x, inside.min.x - sliver - 1e-3f) << "no more than a sliver of the left wall";
        EXPECT_LE(v.max.x, inside.max.x + sliver + 1e-3f) << "no more than a sliver of the right wall";
        EXPECT_GE(v.min.y, room.min.y - 1e-3f);
        if (hero.y < 0.5f) {  // on the floor, not on a block it was put into
          float floor_share = (0 - v.min.y) / v.size().y;
          EXPECT_GT(floor_share, 0.f) << "the floor line is on screen";
          EXPECT_LT(floor_share, 0.2f) << "the floor line is in the bottom fifth";
        }
        // The hero's figure is about 1.25 units tall.
        EXPECT_GT(1.25f / v.size().y, 1.f / 13) << "the hero is about a tenth of the screen's height";
        EXPECT_TRUE(v.contains({hero.x, hero.y + 0.8f})) << "the hero is in view";
        EXPECT_NEAR(engine::Camera::main()->field_of_view, Camera_FollowPlayer::fov_for_aspect(aspect), 1e-4f);
      }
    }
  }
}

TEST_F(CameraRoomTest, WindowResizedMidRoomIsHeldInAtOnce) {
  GI::last_unlocked_world = 1;
  resume_or_start_zone(1);
  ASSERT_TRUE(tick_until([&] { return room_ready(); }));
  ticks(3);
  const Rect room = *GI::level.extent, inside = *GI::level.inside;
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
    EXPECT_GE(v.min.x, inside.min.x - Camera_FollowPlayer::kWallSliver - 1e-3f) << from.name << " to " << to.name;
    EXPECT_GE(v.min.y, room.min.y - 1e-3f) << from.name << " to " << to.name;
  }
}

}  // namespace
}  // namespace vorlash
