#pragma once
// The room templates in the asset store: "level_exit", the environment scenery of the four
// settings ("env_forest_1" … "env_frost_5"), their platforms and ground pieces (an "_ice" top
// among them, tagged "IceGround"), and one template
// per placement key of the room layouts (enemy kinds, hazards, the angel, the merchant). Also the
// run scene (build index 1): a Player_Start at the origin; the hero rig brings the camera.
#include <functional>

namespace vorlash {

constexpr int kRunScene = 1;

// Registers every room template; call once at start-up (again after AssetStore::clear()).
void register_world_templates();
// Builds the run scene's objects (the scene builder of build index 1).
void build_run_scene();
// Registers build_run_scene as build index 1; `also_build` adds what the layers above keep in
// every room (the tutorial's guide), after the scene's own objects.
void register_run_scene(std::function<void()> also_build = {});

}  // namespace vorlash
