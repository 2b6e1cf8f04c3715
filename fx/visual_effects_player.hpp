#pragma once
// The one persistent effects player: effects by name, drawn procedurally and pooled. An effect
// plays once for its length and goes back to the pool; one parented to a character moves with it
// and dies with it (its pool entry is then skipped).
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/scene/object.hpp"
#include "engine/view/look.hpp"

namespace vorlash {

enum class EffectKind : uint8_t { Burst, Ring, Puff, Sparkle, Flash, Glow, Cube, Bolt, Shatter, Nova };

struct EffectRecipe {
  std::string_view name;
  EffectKind kind;
  float duration;  // seconds
  float size;      // world units at radius 1
  engine::Color main, accent;
};

// The recipe named `name`, or null.
const EffectRecipe* find_effect(std::string_view name);

class EffectLook : public engine::Look {
 public:
  const EffectRecipe* recipe = nullptr;
  float start_time = 0;
  float radius = 1;
  float seed = 0;
  float lifetime = 0;                   // seconds, when the caller wants it longer or shorter than the recipe's
  static constexpr float kHeld = 1e9f;  // the lifetime of an effect its owner ends
  bool in_pool = false;

  // Draws this showing in `main` and `accent` instead of the recipe's colours (a death in the
  // colours of who died).
  void colour(engine::Color main, engine::Color accent);
  engine::Color main_colour() const { return main_; }
  engine::Color accent_colour() const { return accent_; }

  void update() override;
  void draw(engine::WorldPainter& painter) override;
  float age() const;
  float duration() const { return lifetime > 0 ? lifetime : (recipe ? recipe->duration : 0.f); }

 private:
  friend class VisualEffectsPlayer;
  engine::Color main_, accent_;
};

class VisualEffectsPlayer : public engine::Component {
 public:
  static constexpr size_t kPoolReserve = 128;

  void awake() override;
  void on_destroy() override;

  // At the world origin (the template's own place).
  void Spawn(std::string_view name);
  engine::Object* SpawnAtPosition(std::string_view name, engine::Vec3 pos, engine::Transform* parent, float radius);
  void release(EffectLook* e);
  size_t idle_count() const { return free_.size(); }

 private:
  std::vector<engine::Ref<EffectLook>> free_;
};

}  // namespace vorlash
