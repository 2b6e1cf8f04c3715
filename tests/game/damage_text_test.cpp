// Damage numbers: pooled per room, created from the "Damage_Text" template when the pool is empty.
#include <gtest/gtest.h>

#include "engine/assets/asset_store.hpp"
#include "engine/platform/engine.hpp"
#include "engine/view/look.hpp"
#include "fx/damage_text.hpp"
#include "game/active_level.hpp"
#include "game/gi.hpp"

namespace {

using namespace vorlash;
using engine::Color;
using engine::Rect;
using engine::Vec2;

// Keeps the last text drawn: a number's own line, drawn over its outline copies.
class TextRecorder final : public engine::Renderer {
 public:
  Vec2 size{640, 360};
  // Each draw_text call overwrites this, so after a draw it holds the text that was drawn on top.
  struct Line {
    std::string text;
    Vec2 at;
    float pixels = 0;
    Color colour;
  } last;
  int texts = 0;
  void begin_frame(Color) override {}
  void end_frame() override {}
  Vec2 output_size() const override { return size; }
  void fill_rect(const Rect&, Color, float = 0, float = 0) override {}
  void outline_rect(const Rect&, Color, float, float = 0, float = 0) override {}
  void fill_ellipse(Vec2, Vec2, Color, float = 0, engine::Roundness = engine::Roundness::Sharp) override {}
  void outline_ellipse(Vec2, Vec2, Color, float, float = 0, engine::Roundness = engine::Roundness::Sharp) override {}
  void fill_polygon(std::span<const Vec2>, Color) override {}
  void draw_line(Vec2, Vec2, Color, float) override {}
  void draw_polyline(std::span<const Vec2>, Color, float, bool = false) override {}
  void fill_capsule(Vec2, Vec2, float, Color, engine::Roundness = engine::Roundness::Sharp) override {}
  void fill_vertical_gradient(const Rect&, Color, Color) override {}
  void push_clip(const Rect&) override {}
  void pop_clip() override {}
  void draw_text(std::string_view t, Vec2 at, float pixels, Color colour, engine::TextAlign = engine::TextAlign::Left,
                 engine::TextAlign = engine::TextAlign::Top, engine::TextFace = {}) override {
    // The view may point into text that is gone by the time the test reads it, so the characters
    // are copied.
    last = {std::string(t), at, pixels, colour};
    ++texts;
  }
  // A fixed 0.6 of the height per character keeps layout independent of fonts: five characters at
  // 20 pixels measure 60 wide.
  Vec2 measure_text(std::string_view t, float pixels, engine::TextFace = {}) override {
    return {pixels * 0.6f * static_cast<float>(t.size()), pixels};
  }
};

class DamageTextTest : public ::testing::Test {
 protected:
  DamageTextTest() : eng(config()) {
    eng.start();
    GI::reset_static_state();
    // Templates left by an earlier test would make the first request for a text succeed, where the
    // pool test expects null.
    engine::AssetStore::instance().clear();
  }
  // The body of the destructor runs before the engine member is destroyed, so the room lists are
  // emptied while the engine still exists.
  ~DamageTextTest() override { GI::level.clear_room_lists(); }
  static engine::EngineConfig config() {
    engine::EngineConfig c;
    c.headless = true;
    return c;
  }
  engine::Engine eng;
};

TEST_F(DamageTextTest, ANumberShowsItsIntegerPartAndReturnsToThePoolWhenDone) {
  EXPECT_EQ(GI::level.get_free_text(), nullptr) << "no template, no new text";
  register_damage_text_template();
  Damage_Text* text = GI::level.get_free_text();
  ASSERT_NE(text, nullptr);
  text->init({1, 2, 0}, "123.75", true);
  EXPECT_EQ(text->m_text, "123");
  EXPECT_TRUE(text->shown());
  EXPECT_NEAR(text->transform().position().z, -1, 1e-5) << "a step toward the viewer";
  float duration = text->duration_time;
  EXPECT_GT(duration, 1);
  // The lifetime in ticks at 60 a second, plus 3 to cover rounding: 1.5 s would give 93.
  int ticks = static_cast<int>(duration * 60) + 3;
  for (int i = 0; i < ticks; ++i) eng.tick();
  EXPECT_FALSE(text->shown());
  ASSERT_EQ(GI::level.free_texts.size(), 1u);
  EXPECT_EQ(GI::level.get_free_text(), text) << "taken from the front of the pool";
  EXPECT_TRUE(GI::level.free_texts.empty());
}

TEST_F(DamageTextTest, TextsOfARoomThatIsGoneAreSkipped) {
  register_damage_text_template();
  Damage_Text* text = GI::level.get_free_text();
  // Puts a text into the pool by hand and destroys it below, which leaves a dead entry at the
  // front for the next request to meet.
  GI::level.free_texts.push_back(text);
  engine::Ref<Damage_Text> gone(text);
  engine::destroy(&text->object());
  // The tick lets the destruction finish before the reference is checked.
  eng.tick();
  EXPECT_FALSE(gone);
  Damage_Text* fresh = GI::level.get_free_text();
  ASSERT_NE(fresh, nullptr);
  EXPECT_TRUE(engine::Ref<Damage_Text>(fresh)) << "a live copy, not the destroyed one";
  // The dead entry was dropped on the way, not left for a later request.
  EXPECT_TRUE(GI::level.free_texts.empty());
}

// Drawn as the scene draws it, on a small screen seen from far (20 pixels a unit, as a boss fight
// framed wide at 640x360) and from near (60).
TEST_F(DamageTextTest, NumbersPopThenSettleLegiblyAndStayInViewEachKindInItsColour) {
  register_damage_text_template();
  // Draws one number through a fresh recorder and returns it, so sizes taken at different moments
  // can be compared. ppu is the number of pixels per world unit.
  auto draw = [](Damage_Text& t, float ppu, Vec2 view_min = {0, 0}) {
    TextRecorder r;
    engine::WorldPainter p(r, view_min, ppu, r.size.y);
    p.set_frame(t.transform().position().xy(), 0, {1, 1});
    t.draw(p);
    return r;
  };
  // Whole ticks only, with the fraction cut: 0.1 s runs 6 ticks and 0.3 s runs 18.
  auto tick_for = [&](float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) eng.tick();
  };
  struct Case {
    const char* what;
    DamageStyle style;
    Color colour;
  } cases[] = {
      {"damage", DamageStyle::Damage, Color::white()},
      {"heal", DamageStyle::Heal, Color::rgb(110, 240, 110)},
      {"hurt", DamageStyle::Hurt, Color::rgb(255, 72, 64)},
      {"crit", DamageStyle::Crit, Color::rgb(255, 150, 40)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Damage_Text* text = GI::level.get_free_text();
    ASSERT_NE(text, nullptr);
    text->init({10, 5, 0}, "42", c.style);
    tick_for(0.1f);
    // The three samples are taken at 0.1, 0.4 and 0.7 s after init: during the pop, at rest and
    // while fading.
    TextRecorder popped = draw(*text, 20);
    tick_for(0.3f);
    TextRecorder settled = draw(*text, 20), near = draw(*text, 60);
    EXPECT_EQ(settled.last.text, "42");
    EXPECT_EQ(settled.last.colour, c.colour);
    // A critical number is held to sizes a quarter larger than the other kinds.
    const float big = c.style == DamageStyle::Crit ? 1.25f : 1.f;
    // The floor accepts a size cut to whole pixels, so a minimum of 12.5 would pass at 12.
    EXPECT_GE(settled.last.pixels, std::floor(Damage_Text::kMinPixels * big)) << "legible from far";
    // From near, the size follows the world height times 60 pixels a unit, with 2 pixels of
    // tolerance.
    EXPECT_GE(near.last.pixels, Damage_Text::kHeight * 60 * big - 2) << "its world size from near";
    EXPECT_GT(popped.last.pixels, settled.last.pixels * 1.3f) << "it popped large first";
    // Fading out at its size, not shrinking into a speck.
    tick_for(0.3f);
    TextRecorder fading = draw(*text, 20);
    // The number may already be gone at this moment; then nothing was drawn and the recorder holds
    // only its defaults, which must not be compared.
    if (fading.texts > 0) {
      EXPECT_EQ(fading.last.pixels, settled.last.pixels);
      EXPECT_LT(fading.last.colour.a, 1.f);
    }
    // Lets this number run out before the next kind is shown.
    tick_for(3);
  }
  // At the edge of the view: moved in until it reads whole.
  Damage_Text* edge = GI::level.get_free_text();
  ASSERT_NE(edge, nullptr);
  // At 20 pixels a unit the 640x360 screen covers 32 by 18 units, so this point is 2 pixels from
  // the right and top edges and most of a centred text would be cut off.
  edge->init({31.9f, 17.9f, 0}, "12345", DamageStyle::Damage);
  tick_for(0.4f);
  TextRecorder r = draw(*edge, 20);
  // Half the width of five characters, at 0.35 of the height each instead of the recorder's 0.3,
  // which leaves a margin at the side.
  const float half = r.last.pixels * 0.35f * 5;
  EXPECT_LE(r.last.at.x + half, r.size.x) << "inside the right edge";
  EXPECT_GE(r.last.at.y - r.last.pixels * 0.5f, 0) << "below the top edge";
  // A critical hit's number reads as one; a notice at the same moment keeps its white.
  {
    // While this object lives, a number started with the false flag takes the critical style; text
    // that is not a number does not.
    Damage_Text::CritScope crit;
    Damage_Text* number = GI::level.get_free_text();
    number->init({5, 5, 0}, "99", false);
    EXPECT_EQ(number->style(), DamageStyle::Crit);
    Damage_Text* notice = GI::level.get_free_text();
    notice->init({5, 5, 0}, "Armored!", false);
    EXPECT_EQ(notice->style(), DamageStyle::Damage);
  }
  // The scope has closed, so the same call gives the ordinary style again.
  Damage_Text* after = GI::level.get_free_text();
  after->init({5, 5, 0}, "99", false);
  EXPECT_EQ(after->style(), DamageStyle::Damage);
}

}  // namespace
