/*
 * Converts content records to compact JSON text and back. Writers build an ordered document, so
 * keys appear in the order they are added, and hand it to dump. Parsers create a default record
 * first and then fill it field by field, so a failed document or a refused field leaves the
 * defaults standing. Small helper pairs handle the nested sequences and placements, and the key
 * names in each pair must stay the same on both sides.
 */
#include "game/records/record_json.hpp"

#include "game/records/json_fields.hpp"

namespace vorlash {
namespace {

using json_fields::Json;
using json_fields::read_field;

Json sequence_value(const Level_Sequence& s) {
  return Json{{"env", s.env},
              {"first", s.first},
              {"last", s.last},
              {"difficulty", json_fields::float_value(s.difficulty)},
              {"levels", s.levels}};
}

// Each field is read independently and the results are ignored on purpose: a refused `first` keeps
// its default while `last` is still read.
Level_Sequence read_sequence(const Json& in) {
  constexpr std::string_view what = "Level_Sequence";
  Level_Sequence s;
  read_field(in, "env", s.env, what);
  read_field(in, "first", s.first, what);
  read_field(in, "last", s.last, what);
  read_field(in, "difficulty", s.difficulty, what);
  read_field(in, "levels", s.levels, what);
  return s;
}

Json placement_value(const Enemy_Placement& placement) {
  // Starting from an explicit array matters when there are no points: a default Json value would
  // be written as null, which find_array refuses on reading, instead of [].
  Json points = Json::array();
  for (engine::Vec2 p : placement.p) points.push_back(json_fields::vec_value(p));
  return Json{{"n", placement.n}, {"p", std::move(points)}};
}

Enemy_Placement read_placement(const Json& in) {
  constexpr std::string_view what = "Enemy_Placement";
  Enemy_Placement placement;
  read_field(in, "n", placement.n, what);
  read_field(in, "p", placement.p, what);
  return placement;
}

// An array of sub-records: elements that are not objects refuse the whole field, fields inside an
// element are read tolerantly by `read`.
template <class T, class Read>
void read_records(const Json& in, std::string_view key, std::vector<T>& out, std::string_view what, Read read) {
  // find_array has already logged a wrong type or an excessive length, so a null result needs no
  // message here.
  const Json* array = json_fields::find_array(in, key, what);
  if (!array) return;
  std::vector<T> records;
  records.reserve(array->size());
  for (const Json& element : *array) {
    if (!element.is_object()) {
      json_fields::log_refused(what, key, "has an element that is not an object");
      // One element that is not an object drops the records collected so far and leaves `out` as
      // it was. A bad field inside an object costs just that field.
      return;
    }
    records.push_back(read(element));
  }
  out = std::move(records);
}

template <class Vec>
Json vec_array(const std::vector<Vec>& values) {
  Json array = Json::array();
  for (const Vec& v : values) array.push_back(json_fields::vec_value(v));
  return array;
}

// Enemy numbers arrive as strings ("850", ".05") or, from hand-edited texts, as numbers.
void read_enemy_number(const Json& in, const char* key, float& out) {
  auto it = in.find(key);
  if (it == in.end()) return;
  // Both spellings end in the same float: "850" goes through float_from_text and 850 through
  // as_float. Booleans, null and nested values fail as_float and are refused below.
  std::optional<float> value =
      it->is_string() ? json_fields::float_from_text(it->get_ref<const std::string&>()) : json_fields::as_float(*it);
  if (!value) {
    json_fields::log_refused("Remote_Enemy", key, "is not a finite number");
    return;
  }
  out = *value;
}

}  // namespace

// The doubled braces make an object with the single key "w"; parse_worlds reads that same key.
std::string to_json_text(const Worlds& worlds) { return json_fields::dump(Json{{"w", worlds.w}}); }

std::string to_json_text(const World& world) {
  Json sequences = Json::array();
  for (const Level_Sequence& s : world.level_sequences) sequences.push_back(sequence_value(s));
  return json_fields::dump(Json{{"level_sequences", std::move(sequences)}});
}

std::string to_json_text(const Level& level) {
  Json placements = Json::array();
  for (const Enemy_Placement& p : level.e) placements.push_back(placement_value(p));
  // The assignments below fix the key order of the text, because the document type keeps insertion
  // order.
  Json out = Json::object();
  out["entr"] = json_fields::vec_value(level.entr);
  out["exit"] = json_fields::vec_value(level.exit);
  out["plat"] = vec_array(level.plat);
  out["grounds"] = vec_array(level.grounds);
  // Leaving the key out loses nothing, since parse_level then keeps its default of no ice.
  if (!level.ice.empty()) out["ice"] = level.ice;  // only rooms with ice carry the field
  out["e"] = std::move(placements);
  out["sc"] = level.sc;
  out["xp"] = level.xp;
  out["run_xp"] = level.run_xp;
  return json_fields::dump(out);
}

// The values are written as JSON strings, which read_enemy_number parses back with
// float_from_text.
std::string to_json_text(const Remote_Enemy& enemy) {
  Json out = Json::object();
  out["mult"] = enemy_number_text(enemy.mult);
  out["hp"] = enemy_number_text(enemy.hp);
  out["crit"] = enemy_number_text(enemy.crit);
  out["dmg"] = enemy_number_text(enemy.dmg);
  out["fr"] = enemy_number_text(enemy.fr);
  return json_fields::dump(out);
}

Worlds parse_worlds(std::string_view text) {
  Worlds worlds;
  // A text without a usable object skips the read and yields a default Worlds, so callers cannot
  // tell that from a text lacking "w" except by the log.
  if (std::optional<Json> doc = json_fields::parse_object(text, "Worlds")) read_field(*doc, "w", worlds.w, "Worlds");
  return worlds;
}

std::shared_ptr<World> parse_world(std::string_view text) {
  auto world = std::make_shared<World>();
  // read_sequence is applied to each array element; if the array is refused, the world keeps its
  // default sequences.
  if (std::optional<Json> doc = json_fields::parse_object(text, "World"))
    read_records(*doc, "level_sequences", world->level_sequences, "World", read_sequence);
  return world;
}

std::shared_ptr<Level> parse_level(std::string_view text) {
  constexpr std::string_view what = "Level";
  auto level = std::make_shared<Level>();
  std::optional<Json> doc = json_fields::parse_object(text, what);
  // The record already exists at this point, so callers get a non-null pointer to defaults even
  // when nothing could be parsed.
  if (!doc) return level;
  read_field(*doc, "entr", level->entr, what);
  read_field(*doc, "exit", level->exit, what);
  read_field(*doc, "plat", level->plat, what);
  read_field(*doc, "grounds", level->grounds, what);
  read_field(*doc, "ice", level->ice, what);
  // Placements are objects of their own and go through read_records, unlike the plain vectors and
  // numbers around them.
  read_records(*doc, "e", level->e, what, read_placement);
  read_field(*doc, "sc", level->sc, what);
  read_field(*doc, "xp", level->xp, what);
  read_field(*doc, "run_xp", level->run_xp, what);
  return level;
}

std::shared_ptr<Remote_Enemy> parse_remote_enemy(std::string_view text) {
  auto enemy = std::make_shared<Remote_Enemy>();
  std::optional<Json> doc = json_fields::parse_object(text, "Remote_Enemy");
  if (!doc) return enemy;
  // These keys must match those written by to_json_text. The lookups rely on the document being an
  // object, which parse_object has ensured.
  read_enemy_number(*doc, "mult", enemy->mult);
  read_enemy_number(*doc, "hp", enemy->hp);
  read_enemy_number(*doc, "crit", enemy->crit);
  read_enemy_number(*doc, "dmg", enemy->dmg);
  read_enemy_number(*doc, "fr", enemy->fr);
  return enemy;
}

}  // namespace vorlash
