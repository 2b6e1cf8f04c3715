#pragma once
// The engine sandbox (--scene sandbox): grounds, a wall, a one-way platform and a capsule moved
// with A/D, jumping with W and dropping through the platform with S, followed by the camera.
// A developer's check that the engine works, in the window and headless.
namespace vorlash::app {

void register_sandbox_scene(int build_index);

}  // namespace vorlash::app
