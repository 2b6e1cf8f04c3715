// Templates for the placement keys of a room: every enemy kind and hazard of
// content/enemies/kinds.json, registered into the asset store by address.
#include "enemies/enemy_templates.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "enemies/bone_pile.hpp"
#include "enemies/bullet_enemy.hpp"
#include "enemies/creature_looks.hpp"
#include "enemies/droppable_movement.hpp"
#include "enemies/enemy.hpp"
#include "enemies/health_bar_enemy.hpp"
#include "enemies/shockwave.hpp"
#include "engine/assets/asset_store.hpp"
#include "engine/core/embedded.hpp"
#include "engine/core/log.hpp"
#include "engine/physics/components/collider.hpp"
#include "engine/scene/world.hpp"

namespace vorlash {
namespace {

using engine::Color;
using engine::Object;
using engine::Transform;
using engine::Vec3;

Object* make_root(const std::string& name, Vec3 position, Transform* parent) {
  Object* o = engine::create_object(name, parent);
  o->transform().set_position(position);
  return o;
}

Color family_colour(const std::string& key, const std::string& setting) {
  if (key.find("frost") != std::string::npos) return Color::rgb(150, 210, 240);
  if (key.find("green") != std::string::npos) return Color::rgb(90, 180, 80);
  if (key.find("blue") != std::string::npos || key.find("glaceon") != std::string::npos)
    return Color::rgb(80, 130, 220);
  if (key.find("red") != std::string::npos || key.find("infernum") != std::string::npos) return Color::rgb(200, 60, 50);
  if (key.find("rose") != std::string::npos) return Color::rgb(230, 80, 120);
  if (key.find("toxic") != std::string::npos) return Color::rgb(120, 200, 60);
  if (key.find("light") != std::string::npos) return Color::rgb(250, 230, 120);
  if (key.find("undead") != std::string::npos) return Color::rgb(140, 160, 130);
  if (setting == "graveyard") return Color::rgb(150, 130, 170);
  if (setting == "dungeon") return Color::rgb(170, 110, 90);
  switch (creature_family(key)) {
    case CreatureFamily::Bat: return Color::rgb(120, 80, 150);
    case CreatureFamily::Spider: return Color::rgb(90, 70, 100);
    case CreatureFamily::Snake: return Color::rgb(100, 170, 70);
    case CreatureFamily::Wolf: return Color::rgb(140, 130, 130);
    case CreatureFamily::Bee: return Color::rgb(250, 200, 50);
    case CreatureFamily::Beetle: return Color::rgb(90, 160, 140);
    case CreatureFamily::Plant: return Color::rgb(240, 120, 160);
    default: return Color::rgb(170, 120, 90);
  }
}

void register_enemy(const std::string& key, const nlohmann::json& kind, const nlohmann::json* record,
                    const nlohmann::json& kinds, std::vector<std::string>& errors) {
  float radius = kind.value("radius", 0.5f);
  bool flies = kind.value("flies", false);
  std::string setting = kind.value("setting", std::string("forest"));
  Color colour = family_colour(key, setting);
  auto definition = std::make_shared<Enemy_Definition>();
  if (record)
    *definition = parse_enemy_definition(key, *record, errors);
  else
    errors.push_back(key + ": no definition in content/enemies/roster.json; it stands still");
  if (definition->distance_to_collision <= 0) definition->distance_to_collision = radius * radius * 1.6f;
  definition->is_flying = flies;
  validate_enemy_definition(
      key, *definition, [&](const std::string& name) { return kinds.contains(name); }, errors);
  engine::AssetStore::instance().register_template(key, [=](Vec3 position, Transform* parent) {
    Object* o = make_root(key, position, parent);
    o->layer = engine::kLayerEnemy;
    o->tag = "Enemy";
    // Walkers stand with their feet on the placement point, fliers are centred on it.
    auto* body = o->add_component<engine::CharacterController>(radius * 0.8f, radius * 2.f);
    if (flies) body->set_center({0, 0});
    // The picture is a child, so facing (its z scale) never touches the body.
    Object* gfx = engine::create_object("gfx", &o->transform());
    gfx->transform().set_local_scale({1, 1, -1});  // drawn facing left; -1 faces right, like is_right
    gfx->add_component<CreatureLook>(creature_family(key), radius, colour, !flies);
    float top = flies ? radius * 1.3f : radius * 2.4f;
    o->add_component<HealthBarEnemyController>(engine::Vec2{std::max(1.f, radius * 1.6f), 0.14f},
                                               Vec3{0, top + 0.25f, -0.2f});
    auto* enemy = o->add_component<Enemy>();
    static_cast<Enemy_Definition&>(*enemy) = *definition;
    enemy->m_collider = body;
    enemy->gfx = &gfx->transform();
    return o;
  });
  if (definition->verify_has_behavior(UNDEAD))
    engine::AssetStore::instance().register_template(key + "_bones", [=](Vec3 position, Transform* parent) {
      Object* o = make_root(key + "_bones", position, parent);
      o->add_component<BonePiles>();
      o->add_component<BonesLook>(std::max(0.6f, radius * 1.4f));
      return o;
    });
}

void register_figure(const std::string& key, HazardLook::Kind kind, float rotation = 0, bool mirrored = false) {
  engine::AssetStore::instance().register_template(key, [=](Vec3 position, Transform* parent) {
    Object* o = make_root(key, position, parent);
    o->add_component<HazardLook>(kind, rotation, mirrored);
    return o;
  });
}

float spike_rotation(const std::string& key) {
  if (key.find("down") != std::string::npos) return 180;
  for (const char* r : {"_90", "_180", "_270"})
    if (key.size() >= std::char_traits<char>::length(r) &&
        key.compare(key.size() - std::char_traits<char>::length(r), std::string::npos, r) == 0)
      return static_cast<float>(std::stoi(r + 1));
  return 0;
}

void register_placement(const std::string& key, const nlohmann::json& kind, const nlohmann::json& roster,
                        const nlohmann::json& kinds, std::vector<std::string>& errors) {
  std::string role = kind.value("role", std::string("enemy"));
  if (role == "enemy") {
    auto record = roster.is_object() ? roster.find(key) : roster.end();
    return register_enemy(key, kind, roster.is_object() && record != roster.end() ? &*record : nullptr, kinds, errors);
  }
  if (key.rfind("e_spike", 0) == 0) return register_figure(key, HazardLook::Kind::Spikes, spike_rotation(key));
  if (key == "e_hole") return register_figure(key, HazardLook::Kind::Hole);
  if (key == "e_forest_web") return register_figure(key, HazardLook::Kind::Web);
  if (key == "e_fire_gargoyle") return register_figure(key, HazardLook::Kind::Gargoyle);
  if (key == "e_fire_gargoyle_right") return register_figure(key, HazardLook::Kind::Gargoyle, 0, true);
  if (key == "angel") return register_figure(key, HazardLook::Kind::Angel);
  if (key == "ghost_angel") return register_figure(key, HazardLook::Kind::GhostAngel);
  if (key == "ad_merchant") return register_figure(key, HazardLook::Kind::Merchant);
  if (key == "e_dummy") return register_figure(key, HazardLook::Kind::Dummy);
  engine::Log::warningf("No template look for placement key {}", key);
}

void register_placements() {
  auto text = engine::embedded_file("content/enemies/kinds.json");
  if (!text) {
    engine::Log::error("content/enemies/kinds.json is missing: no enemy or hazard templates");
    return;
  }
  nlohmann::json kinds = nlohmann::json::parse(*text, nullptr, false);
  if (kinds.is_discarded() || !kinds.is_object()) {
    engine::Log::error("content/enemies/kinds.json is not a JSON object: no enemy or hazard templates");
    return;
  }
  nlohmann::json roster;
  if (auto roster_text = engine::embedded_file("content/enemies/roster.json"))
    roster = nlohmann::json::parse(*roster_text, nullptr, false);
  if (!roster.is_object()) engine::Log::error("content/enemies/roster.json is missing or not a JSON object");
  std::vector<std::string> errors;
  for (auto it = kinds.begin(); it != kinds.end(); ++it)
    if (it.value().is_object()) register_placement(it.key(), it.value(), roster, kinds, errors);
  for (const std::string& e : errors) engine::Log::errorf("Enemy definition: {}", e);
}

void register_behavior_steps() {
  auto& steps = EnemyHooks::behavior_steps();
  steps[RANGED] = [](Enemy& e) { e.handle_ranged_behavior(false); };
  steps[RANGED_LOOK_PLAYER] = [](Enemy& e) { e.handle_ranged_behavior(true); };
  steps[MULTIPLE_ATTACK] = [](Enemy& e) {
    for (Behaviors b : e.attacks) {
      if (b == RANGED_LOOK_PLAYER)
        e.handle_ranged_behavior(true);
      else if (b == SUMMONER && EnemyHooks::behavior_steps()[SUMMONER])
        EnemyHooks::behavior_steps()[SUMMONER](e);
      if (e.is_dead) return;
    }
  };
}

}  // namespace

void register_enemy_templates() {
  register_behavior_steps();
  register_enemy_bullet_templates();
  register_coin_template();
  register_shockwave_template();
  register_placements();
}

}  // namespace vorlash
