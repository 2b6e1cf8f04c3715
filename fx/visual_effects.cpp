/*
 * Passes effects by name to the registered player, and lets an owner hold one past its recipe's
 * duration and end it later.
 */
#include "fx/visual_effects.hpp"

#include "engine/scene/object.hpp"
#include "fx/visual_effects_player.hpp"

namespace vorlash {

void VisualEffects::Spawn(std::string_view name) {
  if (vfx_player) vfx_player->Spawn(name);
}

engine::Object* VisualEffects::SpawnAtPosition(std::string_view name, engine::Vec3 pos, engine::Transform* parent,
                                               float radius) {
  return vfx_player ? vfx_player->SpawnAtPosition(name, pos, parent, radius) : nullptr;
}

engine::Object* VisualEffects::SpawnHeld(std::string_view name, engine::Vec3 pos, engine::Transform* parent,
                                         float radius) {
  engine::Object* o = SpawnAtPosition(name, pos, parent, radius);
  // Must follow the spawn, which sets lifetime back to 0.
  if (auto* look = o ? o->get_component<EffectLook>() : nullptr) look->lifetime = EffectLook::kHeld;
  return o;
}

void VisualEffects::End(engine::Object* effect) {
  auto* look = effect ? effect->get_component<EffectLook>() : nullptr;
  // An effect already in the pool is left alone, so ending it twice does not release it twice.
  if (!look || look->in_pool) return;
  if (vfx_player)
    vfx_player->release(look);
  else
    effect->set_active(false);
}

}  // namespace vorlash
