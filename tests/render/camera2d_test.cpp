// The side-view camera's figures.
#include "engine/render/camera2d.hpp"

#include <gtest/gtest.h>

using namespace engine;

namespace {

TEST(Camera2DTest, SixteenByNineAtTheGameFieldOfViewShowsAboutThirtyUnits) {
  Camera2D cam;
  EXPECT_FLOAT_EQ(cam.fov_deg, 3.32f);
  EXPECT_NEAR(cam.view_width(16.f / 9.f), 30.f, 0.05f);
  EXPECT_NEAR(cam.view_height(), 16.87f, 0.01f);
  // The other shapes the game zooms for stay near 30 units across.
  struct Shape {
    float aspect, fov, width;
  };
  for (Shape s : {Shape{4.f / 3.f, 3.952f, 26.78f}, Shape{2.f, 3.f, 30.48f}, Shape{19.5f / 9.f, 2.762f, 30.40f}}) {
    cam.fov_deg = s.fov;
    EXPECT_NEAR(cam.view_width(s.aspect), s.width, 0.05f) << s.aspect;
  }
}

TEST(Camera2DTest, ViewIsCentredTenUnitsBelowTheRig) {
  Camera2D cam;
  cam.rig = {42, 22.5f};
  EXPECT_EQ(cam.view_center(), Vec2(42, 12.5f));
  const Rect viewport{{0, 0}, {1920, 1080}};
  Vec2 mid = cam.world_to_screen({42, 12.5f}, viewport);
  EXPECT_NEAR(mid.x, 960, 1e-3);
  EXPECT_NEAR(mid.y, 540, 1e-3);
  Rect view = cam.view_rect({1920, 1080});
  EXPECT_NEAR(view.center().y, 12.5f, 1e-4);
  EXPECT_NEAR(view.size().x, 30.f, 0.05f);
  // World y up is screen y down; the view's top-left corner is the viewport's.
  Vec2 top_left = cam.world_to_screen({view.min.x, view.max.y}, viewport);
  EXPECT_NEAR(top_left.x, 0, 0.01);
  EXPECT_NEAR(top_left.y, 0, 0.01);
  EXPECT_NEAR(cam.pixels_per_unit(viewport), 1080 / cam.view_height(), 1e-3);
}

TEST(Camera2DTest, WorldAndScreenRoundTripInAnOffsetViewport) {
  Camera2D cam;
  cam.rig = {-7.25f, 3};
  cam.fov_deg = 3.95f;
  const Rect viewport{{100, 50}, {900, 650}};
  for (Vec2 w : {Vec2{-7.25f, -7}, Vec2{0, 0}, Vec2{-20, 5.5f}, Vec2{3.3f, -14}}) {
    Vec2 back = cam.screen_to_world(cam.world_to_screen(w, viewport), viewport);
    EXPECT_NEAR(back.x, w.x, 1e-3);
    EXPECT_NEAR(back.y, w.y, 1e-3);
  }
  Vec2 s = cam.world_to_screen({-6.25f, -7}, viewport);  // one unit right of centre
  EXPECT_NEAR(s.x, 500 + cam.pixels_per_unit(viewport), 1e-3);
  EXPECT_NEAR(s.y, 350, 1e-3);
}

TEST(Camera2DTest, NonsenseSettingsStayFinite) {
  Camera2D cam;
  cam.fov_deg = 0;
  cam.distance = -1;
  EXPECT_GT(cam.view_height(), 0);
  cam.fov_deg = std::numeric_limits<float>::quiet_NaN();
  EXPECT_TRUE(std::isfinite(cam.view_height()));
  Vec2 s = cam.world_to_screen({1, 1}, Rect{{0, 0}, {0, 0}});
  EXPECT_TRUE(std::isfinite(s.x) && std::isfinite(s.y));
  Vec2 w = cam.screen_to_world({1, 1}, Rect{{0, 0}, {0, 0}});
  EXPECT_TRUE(std::isfinite(w.x) && std::isfinite(w.y));
}

}  // namespace
