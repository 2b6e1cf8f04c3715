// The title as the game draws it: the hero on a hilltop at dusk beside the main screen's row of
// buttons, at a wide and a squarer screen and in the smallest window, kept in the build folder's
// screens for people to look at. The figure is there, large enough to be seen, under no button, and
// it goes with the main screen: the other screens keep the plain hills.
#include <filesystem>

#include "engine/render/image.hpp"
#include "engine/render/png_io.hpp"
#include "engine/ui/button.hpp"
#include "player/hero_look.hpp"
#include "tests/menu/menu_fixture.hpp"
#include "ui/menu/menu_screen.hpp"

namespace {

bool hero_blue(engine::Rgba8 p) {
  const engine::Color body = vorlash::kHeroBody;
  auto near = [](uint8_t v, float c) { return std::abs(static_cast<int>(v) - static_cast<int>(c * 255)) <= 10; };
  return near(p.r, body.r) && near(p.g, body.g) && near(p.b, body.b);
}

int hero_pixels(const engine::Image& image, const engine::Rect& within) {
  int n = 0;
  for (int y = std::max(0, static_cast<int>(within.min.y)); y < std::min(image.height, static_cast<int>(within.max.y));
       ++y)
    for (int x = std::max(0, static_cast<int>(within.min.x)); x < std::min(image.width, static_cast<int>(within.max.x));
         ++x)
      n += hero_blue(image.pixel(x, y));
  return n;
}

class TitleScene : public MenuTest, public ::testing::WithParamInterface<ScreenShape> {
 protected:
  engine::Image picture(const std::string& name) {
    ScreenShape s = GetParam();
    std::filesystem::path dir = std::filesystem::path(VORLASH_BINARY_DIR) / "screens";
    std::filesystem::create_directories(dir);
    std::string path =
        (dir / (name + "_" + std::to_string(s.width) + "x" + std::to_string(s.height) + ".png")).string();
    EXPECT_TRUE(eng->screenshot(path)) << path;
    engine::Image image;
    EXPECT_TRUE(engine::read_png(path, image)) << path;
    return image;
  }
};

TEST_P(TitleScene, TheHeroStandsOnTheHillBesideTheButtonsWhileTheMainScreenShows) {
  write_player_save([] { vorlash::GI::lives = 3; });
  start(GetParam());
  engine::Image title = picture("title");
  const engine::Rect whole{{0, 0}, {static_cast<float>(title.width), static_cast<float>(title.height)}};
  const float h = static_cast<float>(title.height);
  // Its coat alone covers well over a thousandth of the screen's height squared at every shape.
  EXPECT_GT(hero_pixels(title, whole), static_cast<int>(0.001f * h * h));
  // On the right, below the middle, where the screen leaves room for it.
  EXPECT_EQ(hero_pixels(title, {{0, 0}, {title.width * 0.75f, h}}), 0) << "the hero stands at the right";
  EXPECT_EQ(hero_pixels(title, {{0, 0}, {static_cast<float>(title.width), h * 0.5f}}), 0);
  visit(menu().object(), [&](const engine::Object& o) {
    if (!o.active_in_hierarchy() || !o.get_component<engine::ui::Button>()) return;
    EXPECT_EQ(hero_pixels(title, engine::ui::draw_area_of(o).pixels), 0) << o.name << " stands over the hero";
  });

  menu().change_to_screen(static_cast<int>(vorlash::MenuScreenIndex::settings));
  ticks(40);
  EXPECT_EQ(hero_pixels(picture("title_then_settings"), whole), 0) << "the hero goes with the main screen";
}

INSTANTIATE_TEST_SUITE_P(Shapes, TitleScene,
                         ::testing::Values(ScreenShape{1920, 1080}, ScreenShape{1440, 1080}, ScreenShape{640, 360}),
                         [](const ::testing::TestParamInfo<ScreenShape>& i) {
                           return std::to_string(i.param.width) + "x" + std::to_string(i.param.height);
                         });

}  // namespace
