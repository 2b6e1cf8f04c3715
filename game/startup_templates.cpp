/*
 * Gives the asset store factories that build start-up objects on demand, each sharing one helper
 * that creates the root, parents it and then positions it.
 */
#include "game/startup_templates.hpp"

#include "engine/assets/asset_store.hpp"
#include "engine/scene/world.hpp"
#include "fx/audio_player.hpp"
#include "fx/visual_effects_player.hpp"
#include "game/loading_screen.hpp"

namespace vorlash {
namespace {

engine::Object* make_root(const char* name, engine::Vec3 position, engine::Transform* parent) {
  engine::Object* o = engine::create_object(name, parent);
  o->transform().set_position(position);
  return o;
}

}  // namespace

// The loading screen registers itself through its own function. The rest store captureless
// lambdas, so nothing here has to outlive the call.
void register_startup_templates() {
  engine::AssetStore& store = engine::AssetStore::instance();
  register_loading_screen_template();
  store.register_template("audio_player", [](engine::Vec3 p, engine::Transform* parent) {
    engine::Object* o = make_root("audio_player", p, parent);
    o->add_component<AudioPlayer>();  // survives scene loads on its own
    return o;
  });
  store.register_template("vfx_player", [](engine::Vec3 p, engine::Transform* parent) {
    engine::Object* o = make_root("vfx_player", p, parent);
    o->add_component<VisualEffectsPlayer>();
    // Marked to survive scene loads only when spawned without a parent; under a parent this call
    // is skipped.
    if (!parent) engine::dont_destroy_on_load(o);
    return o;
  });
  store.register_template("Shop",
                          [](engine::Vec3 p, engine::Transform* parent) { return make_root("Shop", p, parent); });
}

}  // namespace vorlash
