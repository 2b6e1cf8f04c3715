// What a menu frame costs the software rasteriser against a frame of play: the pixels it fills
// (overdraw), the tiles that triangle edges cross and the triangles, counted by the renderer on
// the same 640x360 frame (small, to keep the test quick; the counts scale alike). The menu's screens must stay within
// the cost of the first room of a zone under its HUD, which the game already holds to its frame budget.
#include "bot/perk_picker.hpp"
#include "engine/render/sdl_renderer.hpp"
#include "engine/view/scene_renderer.hpp"
#include "tests/menu/menu_fixture.hpp"
#include "ui/menu/menu_screen.hpp"
#include "ui/menu/new_level_screen.hpp"
#include "ui/menu/well_done_screen.hpp"
#include "world/zone_start.hpp"

namespace {

using vorlash::GI;

struct Cost {
  double pixels = 0, edge_tiles = 0, triangles = 0;
};

class MenuFrameCost : public MenuTest {
 protected:
  Cost measure(engine::SdlRenderer& renderer, int frames) {
    renderer.reset_stats();
    for (int i = 0; i < frames; ++i) {
      eng->tick();
      engine::ui::Canvas::fold_veil(renderer);
      renderer.begin_frame(engine::Color::black());
      scene.draw(renderer, eng->world(), 1);
      engine::ui::Canvas::draw_all(renderer);
      renderer.end_frame();
    }
    const auto& s = renderer.stats();
    double n = static_cast<double>(std::max<uint64_t>(s.frames, 1));
    return {s.pixels / n, static_cast<double>(s.edge_tiles) / n, static_cast<double>(s.triangles) / n};
  }
  engine::SceneRenderer scene;
};

TEST_F(MenuFrameCost, EveryMenuScreenCostsNoMoreThanAFrameOfPlay) {
  write_player_save([] {
    GI::last_unlocked_world = 8;
    GI::lives = 3;
    GI::last_life_time = engine::DateTime::utc_now();
  });
  start({640, 360});
  auto renderer = engine::SdlRenderer::create_offscreen(640, 360);
  ASSERT_NE(renderer, nullptr);
  renderer->set_counting(true);
  std::vector<std::pair<std::string, Cost>> menu_costs;
  for (int screen : {0, 1, 2, 3, 4, 5}) {
    menu().change_to_screen(screen == 2 ? 0 : screen);
    if (screen == 2) {
      GI::player_level = 1;  // the talents open once a level is gained
      menu().change_to_screen(2);
    }
    measure(*renderer, 10);  // shown and settled
    menu_costs.emplace_back(std::string(vorlash::kMenuScreenNames[static_cast<size_t>(screen)]),
                            measure(*renderer, 10));
  }
  menu().change_to_screen(0);
  GI::persistentRunData.accumulated_xp = 50;
  menu().wellDone->show();
  measure(*renderer, 10);
  menu_costs.emplace_back("results", measure(*renderer, 10));
  menu().wellDone->hide();
  menu().NewLevel->show();
  measure(*renderer, 10);
  menu_costs.emplace_back("new level", measure(*renderer, 10));
  menu().NewLevel->hide();
  // The starting perk is taken at once, as --perk-policy first does: play, not the roulette.
  vorlash::install_perk_picker(vorlash::PerkPolicy::First);
  vorlash::resume_or_start_zone(1);
  ASSERT_TRUE(tick_until([] {
    return GI::player && engine::SceneManager::active_scene() == 1 && GI::loading_count == 0 && !GI::is_loading;
  }));
  ASSERT_TRUE(tick_until([] { return !engine::Time::is_paused(); })) << "the starting perk was taken";
  measure(*renderer, 30);
  const Cost play = measure(*renderer, 20);
  ASSERT_GT(play.triangles, 300) << "the room and its HUD were drawn";
  for (const auto& [name, cost] : menu_costs) {
    EXPECT_LE(cost.pixels, play.pixels) << name;
    EXPECT_LE(cost.edge_tiles, play.edge_tiles) << name;
    EXPECT_LE(cost.triangles, play.triangles) << name;
    std::printf("%-13s overdraw %.2f (play %.2f), edge tiles %.0f (%.0f), triangles %.0f (%.0f)\n", name.c_str(),
                cost.pixels / (640.0 * 360.0), play.pixels / (640.0 * 360.0), cost.edge_tiles, play.edge_tiles,
                cost.triangles, play.triangles);
  }
}

}  // namespace
