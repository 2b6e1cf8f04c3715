#include "fx/visual_effects.hpp"

#include "fx/visual_effects_player.hpp"

namespace vorlash {

void VisualEffects::Spawn(std::string_view name) {
  if (vfx_player) vfx_player->Spawn(name);
}

engine::Object* VisualEffects::SpawnAtPosition(std::string_view name, engine::Vec3 pos, engine::Transform* parent,
                                               float radius) {
  return vfx_player ? vfx_player->SpawnAtPosition(name, pos, parent, radius) : nullptr;
}

}  // namespace vorlash
