#pragma once
// The static facade through which the game shows visual effects by name. Without a player (a
// test, a tool) nothing is shown.
#include <string_view>

#include "engine/core/math.hpp"

namespace engine {
class Object;
class Transform;
}  // namespace engine

namespace vorlash {

class VisualEffectsPlayer;

struct VisualEffects {
  static inline VisualEffectsPlayer* vfx_player = nullptr;

  static void Spawn(std::string_view name);
  // The effect object, or null when the name is unknown or no player exists.
  static engine::Object* SpawnAtPosition(std::string_view name, engine::Vec3 pos, engine::Transform* parent = nullptr,
                                         float radius = 1);
  // An effect that lasts until its owner ends it (the ice around a frozen body); End() takes it
  // back. A held effect outlives its recipe's duration, so its object is never handed to another
  // effect while the owner still holds it.
  static engine::Object* SpawnHeld(std::string_view name, engine::Vec3 pos, engine::Transform* parent = nullptr,
                                   float radius = 1);
  static void End(engine::Object* effect);
};

}  // namespace vorlash
