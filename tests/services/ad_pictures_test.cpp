// Pictures of the house ads over a real room, at a wide and a squarer screen, drawn off screen by
// the game's renderer: an interstitial of each kind of creative (a world, a boss, a perk) and a
// rewarded video halfway through. Written to the build folder for people to look at; the test
// checks that each ad fills the screen with its picture and that its close button lies inside.
#include <filesystem>

#include "engine/render/png_io.hpp"
#include "services/ads/ad_screen.hpp"
#include "tests/app/pictures.hpp"
#include "tests/hud/run_screens_fixture.hpp"
#include "ui/ads/ad_creatives.hpp"
#include "ui/ads/house_ad_screen.hpp"
#include "ui/hud/perk_icons.hpp"
#include "ui/i18n/i18n.hpp"

namespace vorlash {
namespace {

struct Shape {
  int width;
  int height;
};

class Listener : public AdScreenListener {
 public:
  void ad_closed(bool) override {}
};

class AdPicturesTest : public RunScreensTest, public ::testing::WithParamInterface<Shape> {
 protected:
  void SetUp() override {
    RunScreensTest::SetUp();
    shut_down();
    boot();
    eng.reset();
    const Shape s = GetParam();
    eng = std::make_unique<engine::Engine>(
        engine::EngineConfig{.headless = true, .offscreen_width = s.width, .offscreen_height = s.height});
    eng->start();
    engine::SceneManager::reset();
    engine::AssetStore::instance().clear();
    register_world_templates();
    register_enemy_templates();
    register_player_template();
    register_run_scene();
    register_perk_icons();
    I18N::init_i18n_data();
    engine::SceneManager::register_scene(0, "menu", [] {});
    engine::Object* host = engine::create_object("GI");
    ws = host->add_component<WorldSystem>();
    GI::go = host;
    create_run_screens();
  }
  std::string picture(const std::string& name) {
    const Shape s = GetParam();
    std::filesystem::path dir = std::filesystem::path(VORLASH_BINARY_DIR) / "screens";
    std::filesystem::create_directories(dir);
    std::string path =
        (dir / (name + "_" + std::to_string(s.width) + "x" + std::to_string(s.height) + ".png")).string();
    EXPECT_TRUE(eng->screenshot(path)) << path;
    return path;
  }
  // The first creative of `kind`.
  static uint32_t first_of(CreativeKind kind) {
    const auto& all = house_creatives();
    for (uint32_t i = 0; i < all.size(); ++i)
      if (all[i].kind == kind) return i;
    return 0;
  }
  void looks_whole(const std::string& path) {
    engine::Image shot;
    ASSERT_TRUE(engine::read_png(path, shot));
    EXPECT_GT(colour_variety(shot), 40u) << path << ": a picture, not a blank screen";
    engine::Rect frame = engine::ui::Canvas::canvas_rect();
    engine::Rect close = screen->close_button->object().get_component<engine::ui::RectTransform>()->rect();
    EXPECT_GE(close.min.x, frame.min.x);
    EXPECT_GE(close.min.y, frame.min.y);
    EXPECT_LE(close.max.x, frame.max.x);
    EXPECT_LE(close.max.y, frame.max.y);
  }
  HouseAdScreen* screen = nullptr;
  Listener listener;
};

TEST_P(AdPicturesTest, EachKindOfAdOverARoom) {
  start_zone(6);
  screen = build_house_ad_screen();
  struct Ad {
    const char* name;
    AdFormat format;
    CreativeKind kind;
    float seconds;
  };
  for (const Ad& ad : {Ad{"ad_world", AdFormat::Interstitial, CreativeKind::World, 1.5f},
                       Ad{"ad_boss", AdFormat::Interstitial, CreativeKind::Boss, 6},
                       Ad{"ad_perk", AdFormat::Interstitial, CreativeKind::Perk, 2},
                       Ad{"ad_video", AdFormat::Rewarded, CreativeKind::Boss, 7}}) {
    SCOPED_TRACE(ad.name);
    uint32_t creative = first_of(ad.kind) + (ad.format == AdFormat::Rewarded ? 3 : 0);
    ASSERT_TRUE(screen->open({.format = ad.format, .placement = "Run End", .creative = creative}, listener));
    seconds(ad.seconds);
    looks_whole(picture(ad.name));
    screen->close();
    if (screen->is_open()) {
      seconds(5);
      screen->close();
    }
    ASSERT_FALSE(screen->is_open());
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, AdPicturesTest, ::testing::Values(Shape{1920, 1080}, Shape{1440, 1080}),
                         [](const ::testing::TestParamInfo<Shape>& i) {
                           return std::to_string(i.param.width) + "x" + std::to_string(i.param.height);
                         });

}  // namespace
}  // namespace vorlash
