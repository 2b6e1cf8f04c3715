// Damage numbers: pooled per room, created from the "Damage_Text" template when the pool is empty.
#include <gtest/gtest.h>

#include "engine/assets/asset_store.hpp"
#include "engine/platform/engine.hpp"
#include "fx/damage_text.hpp"
#include "game/active_level.hpp"
#include "game/gi.hpp"

namespace {

using namespace vorlash;

class DamageTextTest : public ::testing::Test {
 protected:
  DamageTextTest() : eng(config()) {
    eng.start();
    GI::reset_static_state();
    engine::AssetStore::instance().clear();
  }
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
  GI::level.free_texts.push_back(text);
  engine::Ref<Damage_Text> gone(text);
  engine::destroy(&text->object());
  eng.tick();
  EXPECT_FALSE(gone);
  Damage_Text* fresh = GI::level.get_free_text();
  ASSERT_NE(fresh, nullptr);
  EXPECT_TRUE(engine::Ref<Damage_Text>(fresh)) << "a live copy, not the destroyed one";
  EXPECT_TRUE(GI::level.free_texts.empty());
}

}  // namespace
