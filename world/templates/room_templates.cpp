/*
 * Fills the asset store with builders for a room's scenery and pieces, and registers the scene a
 * run takes place in. Nothing is built at registration: each template is a lambda that makes a
 * fresh root object and attaches the look and collider it needs when a copy is requested. Keys are
 * put together from a stem per setting, so they must match the addresses the spawners load. The
 * scene builder is separate and places the start object, then whatever its caller adds.
 */
#include "world/templates/room_templates.hpp"

#include <nlohmann/json.hpp>

#include <string>
#include <utility>

#include "engine/assets/asset_store.hpp"
#include "engine/core/embedded.hpp"
#include "engine/core/log.hpp"
#include "engine/physics/components/collider.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/scene/world.hpp"
#include "world/level_exit.hpp"
#include "world/player_start.hpp"
#include "world/templates/room_looks.hpp"

namespace vorlash {
namespace {

using engine::Color;
using engine::Object;
using engine::Transform;
using engine::Vec2;
using engine::Vec3;

// The platform spawner scales only x, so this height stays the same at any width.
constexpr float kPlatformThickness = 0.3f;
// Depths: scenery far behind, blocks behind the figures, figures in front.
constexpr float kBackdropDepth = 50;

Object* make_root(const std::string& name, Vec3 position, Transform* parent) {
  Object* o = engine::create_object(name, parent);
  o->transform().set_position(position);
  return o;
}

// Forest leaves the switch and shares the final return, which also covers a value outside the
// enum. The words become part of template keys, so changing one changes every address built from
// it.
const char* setting_name(Setting s) {
  switch (s) {
    case Setting::Graveyard: return "graveyard";
    case Setting::Dungeon: return "dungeon";
    case Setting::Frost: return "frost";
    case Setting::Forest: break;
  }
  return "forest";
}

void register_setting(Setting setting) {
  auto& store = engine::AssetStore::instance();
  std::string stem = std::string("env_") + setting_name(setting) + "_";
  for (int variant = 1; variant <= 5; ++variant) {
    std::string key = stem + std::to_string(variant);
    // Captures by value, since the builder can run long after this loop's key and variant are
    // gone.
    store.register_template(key, [key, setting, variant](Vec3 position, Transform* parent) {
      Object* root = make_root(key, position, parent);
      Object* sky = engine::create_object("backdrop", &root->transform());
      sky->transform().set_local_position({0, 0, kBackdropDepth});
      sky->add_component<BackdropLook>(setting, variant);
      return root;
    });
  }
  store.register_template(stem + "platform", [name = stem + "platform", setting](Vec3 position, Transform* parent) {
    Object* o = make_root(name, position, parent);
    o->layer = engine::kLayerPlatform;
    o->tag = "Platform";
    o->add_component<engine::BoxCollider>(Vec2{1, kPlatformThickness});
    o->add_component<PlatformLook>(setting);
    return o;
  });
  struct PieceName {
    const char* suffix;
    GroundLook::Piece piece;
  };
  static const PieceName pieces[] = {{"_top", GroundLook::Piece::Top},
                                     {"_middle", GroundLook::Piece::Middle},
                                     {"_bottom", GroundLook::Piece::Bottom},
                                     {"_wall", GroundLook::Piece::Wall},
                                     {"_ice", GroundLook::Piece::Ice}};
  for (const PieceName& piece : pieces) {
    // The suffix brings its own underscore, giving for example env_frost_ground_ice.
    // spawn_addressables_for_grounds appends the same suffixes to its address, so the two must
    // change together.
    std::string name = stem + "ground" + piece.suffix;
    store.register_template(name, [name, setting, p = piece.piece](Vec3 position, Transform* parent) {
      // A unit box: the ground spawner's scale makes it the block.
      Object* o = make_root(name, position, parent);
      o->layer = engine::kLayerGround;
      // The hero's ground probe reads the tag: an ice top is slippery.
      o->tag = p == GroundLook::Piece::Ice ? "IceGround" : "Ground";
      o->add_component<engine::BoxCollider>(Vec2{1, 1});
      o->add_component<GroundLook>(setting, p);
      return o;
    });
  }
}

void register_exit() {
  engine::AssetStore::instance().register_template("level_exit", [](Vec3 position, Transform* parent) {
    Object* o = make_root("level_exit", position, parent);
    // Replaces the z that make_root has just set, so the caller's z has no effect here.
    o->transform().set_position({position.x, position.y, 0.5f});  // behind the figures, before blocks
    o->add_component<PortalLook>();
    o->add_component<Level_Exit>();
    return o;
  });
}

}  // namespace

void register_world_templates() {
  for (Setting s : {Setting::Forest, Setting::Graveyard, Setting::Dungeon, Setting::Frost}) register_setting(s);
  register_exit();
}

void build_run_scene() {
  Object* start = engine::create_object("Player_Start");
  start->add_component<Player_Start>();
}

void register_run_scene(std::function<void()> also_build) {
  // The callback is moved into the stored builder and runs whenever the scene is built, so
  // whatever it refers to must live that long. An empty one is skipped.
  engine::SceneManager::register_scene(kRunScene, "run", [also_build = std::move(also_build)] {
    build_run_scene();
    if (also_build) also_build();
  });
}

}  // namespace vorlash
