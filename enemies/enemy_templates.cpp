// Templates for the placement keys of a room: every enemy kind and hazard of
// content/enemies/kinds.json, registered into the asset store by address.
#include "enemies/enemy_templates.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "enemies/bone_pile.hpp"
#include "enemies/bullet_enemy.hpp"
#include "enemies/creature_looks.hpp"
#include "enemies/droppable_movement.hpp"
#include "enemies/enemy.hpp"
#include "enemies/environment_object.hpp"
#include "enemies/friends.hpp"
#include "enemies/hazard_looks.hpp"
#include "enemies/health_bar_enemy.hpp"
#include "enemies/shockwave.hpp"
#include "engine/assets/asset_store.hpp"
#include "engine/core/embedded.hpp"
#include "engine/core/log.hpp"
#include "engine/physics/components/collider.hpp"
#include "engine/scene/world.hpp"

namespace vorlash {
namespace {

using engine::Object;
using engine::Transform;
using engine::Vec3;

// Hazards keep to a layer of their own: nothing collides with them, the hero's touch is tested
// against their bounds.
constexpr int kHazardLayer = 2;

Object* make_root(const std::string& name, Vec3 position, Transform* parent) {
  Object* o = engine::create_object(name, parent);
  o->transform().set_position(position);
  return o;
}

// The record is parsed and checked once, here, and the template then copies the finished
// definition into each enemy it builds. Trouble goes to `errors` and does not stop the
// registration: a kind without a record is still placeable, with the default values of
// `Enemy_Definition`, such as a speed of 0.
void register_enemy(const std::string& key, const nlohmann::json& kind, const nlohmann::json* record,
                    const nlohmann::json& kinds, const Look_Table& looks, std::vector<std::string>& errors) {
  float radius = kind.value("radius", 0.5f);
  bool flies = kind.value("flies", false);
  auto found = looks.find(key);
  std::shared_ptr<const Look_Definition> look = found != looks.end() ? found->second : placeholder_look();
  auto definition = std::make_shared<Enemy_Definition>();
  if (record)
    *definition = parse_enemy_definition(key, *record, errors);
  else
    errors.push_back(key + ": no definition in content/enemies/roster.json; it stands still");
  // `Enemy::contact_hit` compares this with a squared distance, so the fallback is squared too. A
  // radius of 0.5 gives 0.4, which is a reach of about 0.63 units. A record that holds zero or a
  // negative value gets the fallback as well.
  if (definition->distance_to_collision <= 0) definition->distance_to_collision = radius * radius * 1.6f;
  // The kinds table decides about flight and overwrites whatever the definition held. The body's
  // centre, the health bar's height and the movement code thereby follow the same flag.
  definition->is_flying = flies;
  // Summoned and swarm kinds are looked up in the kinds table, not in the roster, because
  // templates are registered from the keys of that table.
  validate_enemy_definition(
      key, *definition, [&](const std::string& name) { return kinds.contains(name); }, errors);
  // The lambda outlives this call and the parsed JSON, so it must capture by value: `key`,
  // `radius` and `flies` are copied, while the look and the definition are kept alive by their
  // shared pointers. Capturing by reference would leave it reading destroyed objects at the first
  // spawn.
  engine::AssetStore::instance().register_template(key, [=](Vec3 position, Transform* parent) {
    Object* o = make_root(key, position, parent);
    o->layer = engine::kLayerEnemy;
    o->tag = "Enemy";
    // Walkers stand with their feet on the placement point, fliers are centred on it.
    auto* body = o->add_component<engine::CharacterController>(radius * 0.8f, radius * 2.f);
    // A centre at height 0 also steers the probes: `is_grounded` and `verify_hit_wall` raise their
    // test point only when the centre lies above the position.
    if (flies) body->set_center({0, 0});
    // The picture is a child, so facing (its z scale) never touches the body.
    Object* gfx = engine::create_object("gfx", &o->transform());
    gfx->transform().set_local_scale({1, 1, -1});  // drawn facing left; -1 faces right, like is_right
    auto* picture = gfx->add_component<CreatureLook>(look, radius, !flies);
    // Measured from the object's position, which is the feet of a walker but the middle of a
    // flier. With a radius of 0.5 the bar hangs at 1.45 for a walker and at 0.9 for a flier.
    float top = flies ? radius * 1.3f : radius * 2.4f;
    o->add_component<HealthBarEnemyController>(engine::Vec2{std::max(1.f, radius * 1.6f), 0.14f},
                                               Vec3{0, top + 0.25f, -0.2f});
    auto* enemy = o->add_component<Enemy>();
    // Assigns only the `Enemy_Definition` part and leaves the enemy's running state alone. Each
    // enemy owns its copy, so changing a value on one reaches neither its siblings nor the shared
    // definition.
    static_cast<Enemy_Definition&>(*enemy) = *definition;
    enemy->m_collider = body;
    enemy->gfx = &gfx->transform();
    // Linked afterwards because the picture is created before the enemy it reads from.
    picture->telegraph_source = enemy;
    return o;
  });
  // An undead kind gets a second template under its own key plus "_bones". The pile grows with the
  // body but has a floor: a radius of 0.5 gives 0.7, a radius of 0.4 gives 0.6 instead of 0.56.
  if (definition->verify_has_behavior(UNDEAD))
    engine::AssetStore::instance().register_template(key + "_bones", [=](Vec3 position, Transform* parent) {
      Object* o = make_root(key + "_bones", position, parent);
      o->add_component<BonePiles>();
      o->add_component<BonesLook>(std::max(0.6f, radius * 1.4f));
      return o;
    });
}

// Turns counter-clockwise. Sine and cosine are rounded to five decimals so that quarter turns come
// out exact: {0, 1} turned by 90 becomes {-1, 0}, without a tiny remainder from the approximate
// radians factor.
engine::Vec2 turned(engine::Vec2 v, float degrees) {
  float a = degrees * 0.0174533f;
  float c = std::round(std::cos(a) * 1e5f) / 1e5f, s = std::round(std::sin(a) * 1e5f) / 1e5f;
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// Takes both numbers or neither: a missing value, a wrong length or one entry that is not a number
// yields the whole fallback.
engine::Vec2 vec2_of(const nlohmann::json& j, engine::Vec2 fallback) {
  if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return fallback;
  return {j[0].get<float>(), j[1].get<float>()};
}

// The hazard's values as the kinds table authors them, for a trap turned by `rotation`.
struct Hazard_Values {
  struct {
    bool apply_condition = false, respawn_player = false, movement = false, destroy_on_interact = false,
         damage_per_sec = false;
    std::vector<int32_t> conditions;
    std::vector<float> duration;
    float damage = 0, time_to_damage = 0;
    std::array<float, 3> times{1, 1, 1};
    engine::Vec2 up_axis{0, 1};
  } env;
  engine::Vec2 box{1, 1};
  engine::Vec2 center{};
};

// Returns false and leaves `out` untouched when the kind has no hazard object; the caller passes a
// null value in that case.
bool read_hazard(const std::string& key, const nlohmann::json& h, float rotation, Hazard_Values& out) {
  if (!h.is_object()) return false;
  auto& e = out.env;
  e.apply_condition = h.value("apply_condition", false);
  e.respawn_player = h.value("respawn_player", false);
  e.movement = h.value("movement", false);
  e.destroy_on_interact = h.value("destroy_on_interact", false);
  e.damage_per_sec = h.value("damage_per_sec", false);
  e.damage = h.value("damage", 0.f);
  e.time_to_damage = h.value("time_to_damage", 0.f);
  // Exactly three entries are needed, otherwise all three times stay 1. Inside a valid array, an
  // entry that is not a number becomes 1.
  if (h.contains("times") && h["times"].is_array() && h["times"].size() == 3)
    for (size_t i = 0; i < 3; ++i) e.times[i] = h["times"][i].is_number() ? h["times"][i].get<float>() : 1.f;
  if (h.contains("conditions") && h["conditions"].is_array())
    for (const auto& c : h["conditions"]) {
      int32_t found = -1;
      // The type test sits in the loop condition so that an entry that is not a string is never
      // read as one; it ends up in the same warning as an unknown name.
      for (int32_t i = 0; i < CONDITIONS_COUNT && c.is_string(); ++i)
        if (condition_name(i) == c.get<std::string>()) found = i;
      if (found < 0) engine::Log::warningf("{}: unknown condition in the kinds table", key);
      e.conditions.push_back(found);
    }
  if (h.contains("duration") && h["duration"].is_array())
    for (const auto& d : h["duration"]) e.duration.push_back(d.is_number() ? d.get<float>() : 0.f);
  if (e.conditions.size() != e.duration.size()) {
    engine::Log::warningf("{}: conditions and durations differ in length", key);
    size_t n = std::min(e.conditions.size(), e.duration.size());
    e.conditions.resize(n);
    e.duration.resize(n);
  }
  std::erase(e.conditions, -1);
  e.up_axis = turned({0, 1}, rotation);
  engine::Vec2 box = vec2_of(h.value("box", nlohmann::json()), {1, 1});
  // The box is not rotated; its sides are swapped when the trap points left or right. A box of {1,
  // 0.4} turned by 90 becomes {0.4, 1}, and a centre of {0, 0.2} moves to {-0.2, 0}. A half turn
  // keeps the box and only flips the centre.
  bool sideways = std::abs(e.up_axis.x) > 0.5f;
  out.box = sideways ? engine::Vec2{box.y, box.x} : box;
  out.center = turned(vec2_of(h.value("center", nlohmann::json()), {0, 0}), rotation);
  return true;
}

void add_hazard(Object* o, const Hazard_Values& v) {
  o->layer = kHazardLayer;
  auto* box = o->add_component<engine::BoxCollider>(v.box, v.center, true);
  auto* env = o->add_component<Environment_Object>();
  const auto& e = v.env;
  env->apply_condition = e.apply_condition;
  env->respawn_player = e.respawn_player;
  env->movement = e.movement;
  env->destroy_on_interact = e.destroy_on_interact;
  env->damage_per_sec = e.damage_per_sec;
  env->conditions = e.conditions;
  env->duration = e.duration;
  env->damage = e.damage;
  env->time_to_damage = e.time_to_damage;
  env->times = e.times;
  env->up_axis = e.up_axis;
  env->m_collider = box;
}

// The hazard values are read and turned once, then shared by all placements of the key. A hazard
// object in the table is enough to make the figure harmful or interactive, whatever its role says;
// the role only decides whether a lack of values is worth a warning.
void register_figure(const std::string& key, const nlohmann::json& kind, HazardLook::Kind look, float rotation = 0,
                     bool mirrored = false) {
  auto hazard = std::make_shared<Hazard_Values>();
  bool is_hazard = read_hazard(key, kind.value("hazard", nlohmann::json()), rotation, *hazard);
  if (kind.value("role", std::string()) == "hazard" && !is_hazard)
    engine::Log::warningf("{}: a hazard without values in the kinds table is only a sight", key);
  engine::AssetStore::instance().register_template(key, [=](Vec3 position, Transform* parent) {
    Object* o = make_root(key, position, parent);
    if (is_hazard) add_hazard(o, *hazard);
    switch (look) {
      case HazardLook::Kind::Angel:
      case HazardLook::Kind::GhostAngel: o->add_component<Angel>(); break;
      case HazardLook::Kind::Merchant: o->add_component<AdMerchant>(); break;
      case HazardLook::Kind::Dummy:
        o->tag = "Dummy";
        // Set after `add_hazard`, so this layer would win over the hazard layer.
        // `Enemy::can_shoot_player` adds the decoy layer to its sight ray when the hero has DUMMY.
        o->layer = engine::kLayerDecoy;
        o->add_component<engine::BoxCollider>(engine::Vec2{0.6f, 1.6f}, engine::Vec2{0, 0.8f}, true);
        o->add_component<Dummy>();
        break;
      default: break;
    }
    o->add_component<HazardLook>(look, rotation, mirrored);
    return o;
  });
}

// "down" anywhere in the key wins over a suffix. A suffix counts only at the very end:
// "e_spike_90" gives 90, "e_spike_90_b" gives 0. The length test comes first because the
// subtraction would wrap around for a key shorter than the suffix.
float spike_rotation(const std::string& key) {
  if (key.find("down") != std::string::npos) return 180;
  for (const char* r : {"_90", "_180", "_270"})
    if (key.size() >= std::char_traits<char>::length(r) &&
        key.compare(key.size() - std::char_traits<char>::length(r), std::string::npos, r) == 0)
      return static_cast<float>(std::stoi(r + 1));
  return 0;
}

// An entry without a role counts as an enemy. Other roles are matched by key, so a new hazard or
// figure needs a line here as well as its table entry; without one it gets a warning and no
// template.
void register_placement(const std::string& key, const nlohmann::json& kind, const nlohmann::json& roster,
                        const nlohmann::json& kinds, const Look_Table& looks, std::vector<std::string>& errors) {
  std::string role = kind.value("role", std::string("enemy"));
  if (role == "enemy") {
    auto record = roster.is_object() ? roster.find(key) : roster.end();
    // The pointer refers into `roster` and is used only during this call. A null pointer makes
    // `register_enemy` report the missing record.
    return register_enemy(key, kind, roster.is_object() && record != roster.end() ? &*record : nullptr, kinds, looks,
                          errors);
  }
  using K = HazardLook::Kind;
  if (key.rfind("e_spike", 0) == 0) return register_figure(key, kind, K::Spikes, spike_rotation(key));
  if (key == "e_hole") return register_figure(key, kind, K::Hole);
  if (key == "e_forest_web") return register_figure(key, kind, K::Web);
  if (key == "e_fire_gargoyle") return register_figure(key, kind, K::Gargoyle);
  if (key == "e_fire_gargoyle_right") return register_figure(key, kind, K::Gargoyle, 0, true);
  if (key == "angel") return register_figure(key, kind, K::Angel);
  if (key == "ghost_angel") return register_figure(key, kind, K::GhostAngel);
  if (key == "ad_merchant") return register_figure(key, kind, K::Merchant);
  if (key == "e_dummy") return register_figure(key, kind, K::Dummy);
  if (key == "phantom_orb") return register_figure(key, kind, K::PhantomOrb);
  engine::Log::warningf("No template look for placement key {}", key);
}

void register_placements() {
  auto text = engine::embedded_file("content/enemies/kinds.json");
  if (!text) {
    engine::Log::error("content/enemies/kinds.json is missing: no enemy or hazard templates");
    return;
  }
  // With exceptions switched off, malformed text gives a discarded value instead of a throw, which
  // the next test catches.
  nlohmann::json kinds = nlohmann::json::parse(*text, nullptr, false);
  if (kinds.is_discarded() || !kinds.is_object()) {
    engine::Log::error("content/enemies/kinds.json is not a JSON object: no enemy or hazard templates");
    return;
  }
  nlohmann::json roster;
  if (auto roster_text = engine::embedded_file("content/enemies/roster.json"))
    roster = nlohmann::json::parse(*roster_text, nullptr, false);
  // Unlike a broken kinds table, this does not end the registration: hazards need no roster, and
  // enemies fall back to default values with one error each.
  if (!roster.is_object()) engine::Log::error("content/enemies/roster.json is missing or not a JSON object");
  std::vector<std::string> errors;
  Look_Table looks = read_enemy_looks(kinds, roster, errors);
  for (auto it = kinds.begin(); it != kinds.end(); ++it)
    if (it.value().is_object()) register_placement(it.key(), it.value(), roster, kinds, looks, errors);
  for (const std::string& e : errors) engine::Log::errorf("Enemy definition: {}", e);
}

}  // namespace

// Joins both tables without duplicates, kinds first. If kinds has enemy "a" and hazard "b" and the
// roster has "a" and "c", the result is "a", "c".
std::vector<std::string> enemy_kind_names(const nlohmann::json& kinds, const nlohmann::json& roster) {
  std::vector<std::string> names;
  if (kinds.is_object())
    for (auto it = kinds.begin(); it != kinds.end(); ++it)
      if (it.value().is_object() && it.value().value("role", std::string("enemy")) == "enemy")
        names.push_back(it.key());
  if (roster.is_object())
    for (auto it = roster.begin(); it != roster.end(); ++it)
      if (it.value().is_object() && std::find(names.begin(), names.end(), it.key()) == names.end())
        names.push_back(it.key());
  return names;
}

// Coverage is checked against the names of both tables, so a roster record that has no placement
// key is checked for a look too. Errors are only collected here; the caller logs them.
Look_Table read_enemy_looks(const nlohmann::json& kinds, const nlohmann::json& roster,
                            std::vector<std::string>& errors) {
  nlohmann::json document;
  if (auto text = engine::embedded_file("content/enemies/looks.json"))
    document = nlohmann::json::parse(*text, nullptr, false);
  Look_Table looks = parse_look_table(document, errors);
  validate_looks_cover(looks, enemy_kind_names(kinds, roster), errors);
  return looks;
}

// The bullet, coin and shockwave templates do not depend on the kinds table, so they are
// registered even when `register_placements` gives up early.
void register_enemy_templates() {
  register_enemy_bullet_templates();
  register_coin_template();
  register_shockwave_template();
  register_placements();
}

}  // namespace vorlash
