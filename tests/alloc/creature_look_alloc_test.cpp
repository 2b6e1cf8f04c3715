// Drawing the enemies' looks allocates nothing once warm: every shipped kind, with its channels
// moving and its wind-up showing, drawn frame after frame into the software renderer.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "enemies/creature_looks.hpp"
#include "enemies/enemy_templates.hpp"
#include "engine/core/embedded.hpp"
#include "engine/render/sdl_renderer.hpp"
#include "engine/view/look.hpp"
#include "tests/support/allocation_counter.hpp"

namespace {

// A missing file gives a null value and malformed text a discarded one, since parse is told not to
// throw.
nlohmann::json embedded_json(const char* name) {
  auto text = engine::embedded_file(name);
  return text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
}

TEST(CreatureLookAlloc, DrawingEveryKindAllocatesNothingOnceWarm) {
  std::vector<std::string> errors;
  vorlash::Look_Table table = vorlash::read_enemy_looks(embedded_json("content/enemies/kinds.json"),
                                                        embedded_json("content/enemies/roster.json"), errors);
  ASSERT_FALSE(table.empty());
  std::vector<const vorlash::Look_Definition*> looks;
  // These pointers are borrowed from the table, which has to stay alive and unchanged while frames
  // are drawn.
  for (const auto& [key, look] : table) looks.push_back(look.get());
  auto renderer = engine::SdlRenderer::create_offscreen(320, 180);
  ASSERT_NE(renderer, nullptr);
  auto frame = [&](int n) {
    renderer->begin_frame(engine::Color::black());
    engine::WorldPainter p(*renderer, {-8, -4.5f}, 20, 180);
    for (size_t i = 0; i < looks.size(); ++i) {
      // Look 14, for example, falls in row 1, column 2, and stands at x = -7 + 2 * 1.3 = -4.4, y =
      // -3.5 + 1.5 = -2.
      const size_t row = i / 12, column = i % 12;  // twelve looks a row
      p.set_frame({-7.f + static_cast<float>(column) * 1.3f, -3.5f + static_cast<float>(row) * 1.5f}, 0, {1, 1});
      float t = static_cast<float>(n) * 0.016f;
      // The fifth value climbs from 0 to 59/60 and starts over every 60 frames; the colour is
      // white for ten frames, then red for ten.
      vorlash::Look_Pose pose{0.5f,
                              i % 2 == 0,
                              t,
                              t * 3,
                              static_cast<float>(n % 60) / 60.f,
                              n % 20 < 10 ? engine::Color::white() : engine::Color::rgb(255, 60, 60)};
      vorlash::draw_creature(p, *looks[i], pose);
    }
    renderer->end_frame();
  };
  // Frames 0 to 4 warm up. The 120 counted ones cover two full 60-frame cycles, and the red colour
  // first comes at frame 10, so its first use must not allocate either.
  for (int n = 0; n < 5; ++n) frame(n);
  long before = test_support::allocation_count();
  for (int n = 5; n < 125; ++n) frame(n);
  EXPECT_EQ(test_support::allocation_count() - before, 0);
}

}  // namespace
