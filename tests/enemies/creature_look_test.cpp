// The looks of the enemy kinds: the checks of the looks table, every shipped kind drawn around its
// collider, and the wind-up showing on the real enemy.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>

#include "enemies/creature_looks.hpp"
#include "engine/core/embedded.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/world.hpp"
#include "engine/view/look.hpp"
#include "tests/enemies/enemy_fixture.hpp"

using namespace vorlash;
using engine::Color;
using engine::Rect;
using engine::Vec2;
using nlohmann::json;

namespace {

// Records the pixel bounds of everything drawn and how many shapes were drawn.
class BoundsRenderer final : public engine::Renderer {
 public:
  // Starts inside out, with its minimum at the largest float and its maximum at the lowest, so the
  // first shape added sets both corners. With nothing drawn it stays that way, so `shapes` must be
  // checked before it is read.
  Rect bounds{{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()},
              {std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()}};
  // Counts calls to `add`, not draw calls: a triangle counts 3 and a capsule 2. That is enough for
  // tests that ask whether it is zero or has grown.
  int shapes = 0;
  void begin_frame(Color) override {}
  void end_frame() override {}
  Vec2 output_size() const override { return {2000, 2000}; }
  void fill_rect(const Rect& r, Color, float = 0, float = 0) override { add(r.min, r.max); }
  void outline_rect(const Rect& r, Color, float, float = 0, float = 0) override { add(r.min, r.max); }
  void fill_ellipse(Vec2 c, Vec2 r, Color, float = 0, engine::Roundness = engine::Roundness::Sharp) override {
    add(c - r, c + r);
  }
  void outline_ellipse(Vec2 c, Vec2 r, Color, float, float = 0, engine::Roundness = engine::Roundness::Sharp) override {
    add(c - r, c + r);
  }
  void fill_polygon(std::span<const Vec2> points, Color) override {
    for (Vec2 p : points) add(p, p);
  }
  void draw_line(Vec2 a, Vec2 b, Color, float) override { add(a, b); }
  void draw_polyline(std::span<const Vec2> points, Color, float, bool = false) override {
    for (Vec2 p : points) add(p, p);
  }
  // A capsule reaches furthest at its round ends, so the boxes of the two end circles together
  // bound it exactly.
  void fill_capsule(Vec2 a, Vec2 b, float r, Color, engine::Roundness = engine::Roundness::Sharp) override {
    add(a - Vec2{r, r}, a + Vec2{r, r});
    add(b - Vec2{r, r}, b + Vec2{r, r});
  }
  // Gradients, clips and text leave the record alone. A clip does not cut the bounds either: a
  // shape drawn under one counts in full.
  void fill_vertical_gradient(const Rect&, Color, Color) override {}
  void push_clip(const Rect&) override {}
  void pop_clip() override {}
  void draw_text(std::string_view, Vec2, float, Color, engine::TextAlign = engine::TextAlign::Left,
                 engine::TextAlign = engine::TextAlign::Top, engine::TextFace = {}) override {}
  Vec2 measure_text(std::string_view, float, engine::TextFace = {}) override { return {}; }

 private:
  // The corners may come in either order, since both are weighed for the minimum and the maximum;
  // `draw_line` passes its ends as they are.
  void add(Vec2 lo, Vec2 hi) {
    ++shapes;
    bounds.min = {std::min({bounds.min.x, lo.x, hi.x}), std::min({bounds.min.y, lo.y, hi.y})};
    bounds.max = {std::max({bounds.max.x, lo.x, hi.x}), std::max({bounds.max.y, lo.y, hi.y})};
  }
};

// 100 pixels a unit, the look's origin at the middle of the output.
constexpr float kPixels = 100;
struct Drawn {
  Rect world;  // y up, in world units
  int shapes;
};
// Draws one pose and turns the recorded pixel box back into world units. The view starts at (-10,
// -10) and its 2000 pixels span 20 units, so the look's origin lands on pixel (1000, 1000).
Drawn draw_into_bounds(const Look_Definition& look, const Look_Pose& pose) {
  BoundsRenderer r;
  engine::WorldPainter p(r, {-10, -10}, kPixels, 2000);
  p.set_frame({0, 0}, 0, {1, 1});
  draw_creature(p, look, pose);
  // With no shapes the bounds still hold the float limits, which would turn into a meaningless
  // box.
  if (r.shapes == 0) return {{}, 0};
  // Output y grows downwards from the top of the 20-unit view.
  auto world = [](Vec2 px) { return Vec2{px.x / kPixels - 10, 10 - px.y / kPixels}; };
  // Flipping y swaps top and bottom: pixel rows 900 to 1000 become world heights 1 to 0. The
  // corners are therefore sorted again below.
  Vec2 a = world(r.bounds.min), b = world(r.bounds.max);
  return {{{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}}, r.shapes};
}

// A missing file gives a null value and malformed text a discarded one; parsing is told not to
// throw.
json embedded_json(const char* name) {
  auto text = engine::embedded_file(name);
  return text ? json::parse(*text, nullptr, false) : json();
}

// Each error ends in a newline, so comparing the whole text with one message and its newline also
// proves there was just one error.
std::string joined(const std::vector<std::string>& errors) {
  std::string all;
  for (const std::string& e : errors) all += e + "\n";
  return all;
}

// A looks document with one kind whose body holds `part`.
json one_part(json part, json palette = json{{"body", "#804020"}}) {
  return json{{"bodies", {{"lump", {{"parts", json::array({std::move(part)})}}}}},
              {"kinds", {{"e_lump", {{"body", "lump"}, {"palette", std::move(palette)}}}}}};
}

}  // namespace

// Each faulty case starts from a document that parses and spoils one thing, so the expected
// message can be put down to that change.
TEST(LookTable, ReportsEachFaultOfALook) {
  const json good = {{"shape", "ellipse"}, {"at", {0, 0}}, {"size", {0.8, 0.6}}, {"colour", "body"}};
  // Works on a copy of `good`, so one case's change never reaches the next. A field that `good`
  // lacks is added, which is how the unknown field and the animations get in.
  auto with = [&](const char* field, json value) {
    json p = good;
    p[field] = std::move(value);
    return one_part(p);
  };
  struct Case {
    const char* what;
    json document;
    // A text starting with "looks:" must be the entire output; others need only appear somewhere
    // in it.
    const char* error;  // nullptr: the look is good
  };
  // In these brace lists, pairs that all begin with a string make a JSON object, while {0, 0}
  // makes an array.
  const Case cases[] = {
      {"a good look", one_part(good), nullptr},
      {"written colour with alpha", with("colour", "#ff000080"), nullptr},
      {"unknown shape", with("shape", "blob"), "unknown shape \"blob\""},
      {"colour that is no colour", with("colour", "#12"), "colour \"#12\" is neither"},
      {"palette name that is not in the palette", with("colour", "skin"), "colour \"skin\" is neither"},
      {"bad palette colour", one_part(good, {{"body", "red"}}), "palette colour \"body\""},
      {"size too big", with("size", {3.5, 0.5}), "out of range"},
      {"size too small", with("size", {0.5, 0}), "out of range"},
      {"part far from the body", with("at", {4, 0}), "out of range"},
      {"unknown field", with("wobble", 1), "unknown field \"wobble\""},
      {"unknown channel", with("anim", {{"channel", "dance"}}), "unknown channel \"dance\""},
      {"channel too fast", with("anim", {{"channel", "bob"}, {"speed", 500}}), "speed"},
      {"moving point of a shape without points", with("anim", {{"channel", "flap"}, {"point", 0}}),
       "is not one of its points"},
      {"polygon of two points", one_part({{"shape", "polygon"}, {"points", {{0, 0}, {1, 0}}}, {"colour", "body"}}),
       "needs 3 to 8 points"},
      {"line without width", one_part({{"shape", "line"}, {"points", {{0, 0}, {1, 0}}}, {"colour", "body"}}),
       "has no width"},
      {"circle without size", one_part({{"shape", "circle"}, {"colour", "body"}}), "has no size"},
      {"body that does not exist",
       json{{"bodies", json::object()}, {"kinds", {{"e_lump", {{"body", "lump"}, {"palette", json::object()}}}}}},
       "body \"lump\" is not one of the bodies"},
      {"unknown top-level field",
       [&] {
         json d = one_part(good);
         d["kind"] = json::object();
         return d;
       }(),
       "looks: unknown field \"kind\""},
      {"no kinds at all", json{{"bodies", json::object()}}, "looks: no \"kinds\" object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> errors;
    Look_Table table = parse_look_table(c.document, errors);
    // Faults of the document as a whole name no kind, so the checks on "e_lump" further down do
    // not apply to them.
    if (c.error && std::string_view(c.error).starts_with("looks:")) {
      EXPECT_EQ(joined(errors), std::string(c.error) + "\n");
      continue;
    }
    if (!c.error) {
      EXPECT_TRUE(errors.empty()) << joined(errors);
      EXPECT_TRUE(table.contains("e_lump"));
      continue;
    }
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(joined(errors).find(c.error), std::string::npos) << joined(errors);
    // Position 0 means the first message starts with the kind's key, not merely that the key turns
    // up somewhere.
    EXPECT_EQ(joined(errors).find("e_lump"), 0u) << "errors name the kind";
    EXPECT_FALSE(table.contains("e_lump")) << "a faulty look is left out";
  }
}

// The names come from two sources: kinds whose role is enemy, and the roster's keys. The hazard
// "e_spike" and the roster's "//" note must not be asked for a look.
TEST(LookTable, EveryKindOfTheKindsTableAndTheRosterNeedsALook) {
  json kinds = {{"e_drawn", {{"role", "enemy"}}}, {"e_bare", {{"role", "enemy"}}}, {"e_spike", {{"role", "hazard"}}}};
  json roster = {{"//", "a note"}, {"e_only_in_roster", json::object()}};
  std::vector<std::string> errors;
  Look_Table table;
  // Being listed is enough here: even the placeholder look keeps "e_drawn" out of the errors.
  table.emplace("e_drawn", placeholder_look());
  validate_looks_cover(table, enemy_kind_names(kinds, roster), errors);
  EXPECT_EQ(errors, (std::vector<std::string>{"e_bare: no look in content/enemies/looks.json",
                                              "e_only_in_roster: no look in content/enemies/looks.json"}));
}

TEST(ShippedLooks, EveryKindHasAGoodLookThatCoversItsColliderAndShowsItsWindUp) {
  json kinds = embedded_json("content/enemies/kinds.json"), roster = embedded_json("content/enemies/roster.json");
  std::vector<std::string> errors;
  Look_Table table = read_enemy_looks(kinds, roster, errors);
  EXPECT_TRUE(errors.empty()) << joined(errors);
  std::vector<std::string> names = enemy_kind_names(kinds, roster);
  // Without a least count, an empty list of names would skip the loop and let the test pass.
  ASSERT_GE(names.size(), 66u);
  for (const std::string& key : names) {
    SCOPED_TRACE(key);
    ASSERT_TRUE(table.contains(key));
    const Look_Definition& look = *table.at(key);
    // A kind found only in the roster has no entry here; the empty object then yields the
    // defaults, a radius of 0.5 and a walker.
    const json& kind = kinds.value(key, json::object());
    float r = kind.value("radius", 0.5f);
    bool feet = !kind.value("flies", false);
    // A walker's origin is at its feet, so its collider's centre sits one radius up; a flyer's
    // origin is the centre itself.
    Vec2 centre{0, feet ? r : 0.f};
    for (float time : {0.f, 0.7f, 1.9f})
      for (float windup : {0.f, 1.f}) {
        SCOPED_TRACE(testing::Message() << "time " << time << " wind-up " << windup);
        // Several moments, each at rest and at full wind-up, are drawn because animation moves the
        // parts: a look that fits in one pose may stray out of bounds in another.
        Drawn d = draw_into_bounds(look, Look_Pose{r, feet, time, time * 2, windup});
        ASSERT_GT(d.shapes, 0);
        Vec2 size = d.world.size();
        // Roughly the collider (0.8 r wide each side, 2 r tall on a walker): upright figures are
        // narrower, wings reach further, none is many times its size.
        EXPECT_GE(size.x, 1.f * r);
        // The limits scale with the radius: at 0.5 the drawing must be between 0.5 and 2.5 units
        // high.
        EXPECT_GE(size.y, 1.f * r);
        EXPECT_LE(size.x, 5.f * r);
        EXPECT_LE(size.y, 5.f * r);
        EXPECT_TRUE(d.world.contains(centre));
        if (feet) {
          // This only stops a walker from floating: at radius 0.5 its lowest point may be at most
          // 0.1 above the ground. Reaching below the ground is not checked.
          EXPECT_LE(d.world.min.y, 0.2f * r) << "a walker stands on its feet";
        }
      }
    // A shot is read before it comes: the wind-up grows a charge or tips the body.
    bool telegraphs = look.lean != 0 || std::any_of(look.parts.begin(), look.parts.end(), [](const Look_Part& p) {
                        return p.channel == Look_Channel::CHARGE || p.channel == Look_Channel::WINDUP;
                      });
    EXPECT_TRUE(telegraphs);
  }
}

// The timers are written straight into the enemy and the look is drawn with no tick between, so
// they cannot run on before the drawing reads them.
TEST_F(EnemyTest, EveryKindDrawsFromItsTemplateAndItsShotAndDashWindUpsShow) {
  json kinds = embedded_json("content/enemies/kinds.json"), roster = embedded_json("content/enemies/roster.json");
  ground_floor();
  spawn({-40, 0.02f, 0});
  for (const std::string& key : enemy_kind_names(kinds, roster)) {
    SCOPED_TRACE(key);
    Enemy* e = enemy(key, {0, 0.02f, 0});
    ASSERT_NE(e, nullptr);
    CreatureLook* look = e->object().get_component_in_children<CreatureLook>();
    ASSERT_NE(look, nullptr);
    // A fresh renderer each time keeps counts from adding up. Only the count is used, so where the
    // shapes land does not matter.
    auto shapes = [&] {
      BoundsRenderer r;
      engine::WorldPainter p(r, {-10, -10}, kPixels, 2000);
      look->draw(p);
      return r.shapes;
    };
    // No shot is winding up, which gives the count that both wind-ups are compared with.
    e->time_to_shoot = 0;
    int resting = shapes();
    EXPECT_GT(resting, 0);
    e->time_shoot_counter = 1;
    // Half of a one-second wind-up is left. The count must rise, so growing or tilting the resting
    // shapes alone would not pass.
    e->time_to_shoot = 0.5f;
    EXPECT_GT(shapes(), resting) << "the charge of the wind-up is drawn";
    // The shot's wind-up is cleared first, so any extra shapes now come from the dash.
    e->time_to_shoot = 0;
    e->in_charge = true;
    e->time_to_charger = 1;
    e->charger_count = 0.5f;
    EXPECT_GT(shapes(), resting) << "the wind-up of a dash shows too";
    e->in_charge = false;
    // The enemy is destroyed and its list entry dropped before the next kind is made, so each kind
    // is tested alone in the room.
    engine::destroy(&e->object());
    GI::level.enemys.clear();
    tick(1);
  }
}
