#pragma once
// The hero template "player": a rig that survives room loads carrying the camera, the on-screen
// controls and the health bar, with the hero object (layer 7, capsule controller 0.3 × 1.2, feet
// at the position) and its figure as children. The rig sits at the world origin; `position`
// places the hero.
#include "engine/core/math.hpp"

namespace engine {
class Object;
class Transform;
}  // namespace engine

namespace vorlash {

void register_player_template();
// Builds the rig and returns it (the hero is its child "Player").
engine::Object* build_player_rig(engine::Vec3 position, engine::Transform* parent);

}  // namespace vorlash
