// The HUD over a real room, as the screenshot draws it (kept in the build folder's screens/hud):
// the health number reads over every part of its bar, the texts of the top row stand on dark plates
// over the bright forest sky, and an enemy's shot that flies under a label is drawn over it. Over
// it, the pause screen's sound switches say whether they are on or off.
#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "enemies/bullet_enemy.hpp"
#include "engine/render/png_io.hpp"
#include "engine/view/camera.hpp"
#include "fx/audio.hpp"
#include "tests/hud/played_run_fixture.hpp"

namespace vorlash {
namespace {

using engine::Rgba8;

int luminance(Rgba8 p) { return (p.r * 299 + p.g * 587 + p.b * 114) / 1000; }
bool ink(Rgba8 p) { return p.r > 245 && p.g > 245 && p.b > 245; }

class HudReadsTest : public PlayedRunTest {
 protected:
  static constexpr int kWidth = 1280, kHeight = 720;

  void SetUp() override {
    PlayedRunTest::SetUp();
    keep = std::filesystem::path(VORLASH_BINARY_DIR) / "screens" / "hud";
    std::filesystem::create_directories(keep);
    start_room("1_1");
    ASSERT_TRUE(tick_until([] { return level_up().is_open(); }, 60));
    ASSERT_TRUE(take_first_option());
    ASSERT_TRUE(tick_until([] { return !level_up().is_open(); }, 60));
    engine::Time::set_time_scale(1);
    ticks(130);  // the chosen perk's popup has gone
  }
  engine::Image frame(const std::string& name) {
    auto path = keep / (name + ".png");
    EXPECT_TRUE(eng->screenshot(path.string()));
    engine::Image image;
    EXPECT_TRUE(engine::read_png(path.string(), image));
    return image;
  }
  // The pixels the label's text covers, as it was last laid out.
  static engine::Rect text_pixels(const engine::ui::Text& t) {
    return t.laid_out_rect(engine::ui::draw_area_of(t.object()));
  }
  std::filesystem::path keep;
};

TEST_F(HudReadsTest, TheHealthNumberHasADarkEdgeOverEveryPartOfItsBar) {
  struct State {
    const char* name;
    float value, band;  // the fill and the trailing band of recent damage
  };
  // The number stands in the middle of the bar: over the fill, over the pale band, over the dark
  // rest, and across where they meet.
  const State states[] = {{"full", 1, 1},
                          {"over_the_band", 0.3f, 0.75f},
                          {"over_the_rest", 0.2f, 0.2f},
                          {"across_fill_and_band", 0.5f, 0.9f}};
  HealthBar& bar = *hud().health_bar;
  for (const State& s : states) {
    SCOPED_TRACE(s.name);
    bar.value = s.value;
    bar.old_value = s.band;
    engine::Image f = frame(std::string("health_") + s.name);
    engine::Rect r = text_pixels(*hud().health_text.text);
    // Every edge of the number's white: the pixel beside it, or the next, is dark.
    size_t edges = 0, dark_edges = 0;
    for (int y = int(r.min.y); y < int(r.max.y); ++y)
      for (int x = int(r.min.x); x < int(r.max.x); ++x) {
        if (!ink(f.pixel(x, y))) continue;
        for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
          if (ink(f.pixel(x + dx, y + dy))) continue;
          ++edges;
          dark_edges += luminance(f.pixel(x + dx, y + dy)) < 80 || luminance(f.pixel(x + 2 * dx, y + 2 * dy)) < 80;
        }
      }
    EXPECT_GT(edges, 100u) << "the number is drawn";
    EXPECT_GT(static_cast<double>(dark_edges), 0.9 * static_cast<double>(edges));  // without the edge: under half
  }
}

TEST_F(HudReadsTest, TheTopRowsTextsStandOnDarkPlatesOverTheSky) {
  engine::Image f = frame("top_row");
  for (const ShadowedText* label : {&hud().zone_label, &hud().room_label, &hud().run_level, &hud().gold}) {
    SCOPED_TRACE(label->text->text);
    engine::Rect r = text_pixels(*label->text);
    // What lies between the letters and round them: the sky of the forest is bright there.
    std::vector<int> behind;
    for (int y = int(r.min.y); y < int(r.max.y); ++y)
      for (int x = int(r.min.x) - 4; x < int(r.max.x) + 4; ++x)
        if (Rgba8 p = f.pixel(x, y); luminance(p) < 200) behind.push_back(luminance(p));
    ASSERT_GT(behind.size(), 100u);
    auto middle = behind.begin() + static_cast<std::ptrdiff_t>(behind.size() / 2);
    std::nth_element(behind.begin(), middle, behind.end());
    EXPECT_LT(*middle, 95) << "a dark plate behind the text";
  }
}

TEST_F(HudReadsTest, AnEnemyShotUnderALabelIsDrawnOverIt) {
  BulletEnemy* shot = nullptr;
  ASSERT_TRUE(tick_until(
      [&] {
        engine::World::current().for_each_component<BulletEnemy>([&](BulletEnemy& b) {
          if (!b.in_pool && !shot) shot = &b;
        });
        return shot != nullptr;
      },
      900))
      << "the room's enemies shoot";
  engine::Time::set_time_scale(0);  // the shot stays where it is put
  frame("before_the_shot");         // lays the labels out at this size
  for (const ShadowedText* label : {&hud().zone_label, &hud().gold, &hud().run_level}) {
    SCOPED_TRACE(label->text->text);
    engine::Rect r = text_pixels(*label->text);
    engine::Vec2 at = engine::Camera::main()->view(1).screen_to_world(r.center(), {{0, 0}, {kWidth, kHeight}});
    shot->transform().set_position({at.x, at.y, shot->transform().position().z});
    shot->transform().snap_interpolation();
    engine::Image f = frame("shot_under_" + std::string(label->text->object().name));
    const engine::Color c = shot->object().get_component<BulletEnemyLook>()->core();
    const Rgba8 core{static_cast<uint8_t>(c.r * 255), static_cast<uint8_t>(c.g * 255), static_cast<uint8_t>(c.b * 255),
                     255};
    size_t seen = 0;
    for (int y = int(r.min.y); y < int(r.max.y); ++y)
      for (int x = int(r.min.x); x < int(r.max.x); ++x) {
        Rgba8 p = f.pixel(x, y);
        seen += std::abs(p.r - core.r) < 20 && std::abs(p.g - core.g) < 20 && std::abs(p.b - core.b) < 20;
      }
    EXPECT_GT(seen, 20u) << "the shot shows over the label";
  }
}

TEST_F(HudReadsTest, ThePauseScreensSwitchesSayWhetherTheyAreOnOrOff) {
  pause_game(true);
  ticks(1);
  click(pause().musicButton);
  ASSERT_EQ(Audio::MusicVolume, 0);
  engine::Image f = frame("pause_switches");
  const Rgba8 on{120, 235, 130, 255}, off{255, 100, 90, 255};
  auto count = [&](const engine::ui::Button* b, Rgba8 c) {
    engine::Rect r = b->object().get_component<engine::ui::RectTransform>()->screen_rect();
    size_t n = 0;
    for (int y = int(r.min.y); y < int(r.max.y); ++y)
      for (int x = int(r.min.x); x < int(r.max.x); ++x) {
        Rgba8 p = f.pixel(x, y);
        n += std::abs(p.r - c.r) < 16 && std::abs(p.g - c.g) < 16 && std::abs(p.b - c.b) < 16;
      }
    return n;
  };
  EXPECT_GT(count(pause().sfxButton, on), 40u) << "the sound effects say ON";
  EXPECT_EQ(count(pause().sfxButton, off), 0u);
  EXPECT_GT(count(pause().musicButton, off), 40u) << "the music says OFF";
  EXPECT_EQ(count(pause().musicButton, on), 0u);
  EXPECT_EQ(pause().World_text.text->text, hud().zone_label.text->text) << "the title names the zone as the HUD";
  pause_game(false);
}

}  // namespace
}  // namespace vorlash
