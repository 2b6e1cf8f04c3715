// A level gained in play, frame by frame, as the screenshot draws it, kept in the build folder's
// screens/level_up: the room cleared, the experience bar fills and "LEVEL UP" stands over the hero
// while play goes on slowly; only then does the roulette open, its icons rolling behind the rim of
// each card's window instead of stopping at a bare edge, under a title that says what it offers.
#include <filesystem>
#include <string>

#include <fmt/format.h>

#include "engine/render/png_io.hpp"
#include "engine/view/camera.hpp"
#include "tests/hud/played_run_fixture.hpp"
#include "ui/hud/level_up_banner.hpp"
#include "ui/hud/reel_window.hpp"

namespace vorlash {
namespace {

using engine::Rgba8;
using engine::Vec2;
using State = LevelUpScreen::State;

Rgba8 rgba(engine::Color c) {
  auto b = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255)); };
  return {b(c.r), b(c.g), b(c.b), 255};
}

bool near(Rgba8 p, Rgba8 c, int tolerance) {
  return std::abs(p.r - c.r) <= tolerance && std::abs(p.g - c.g) <= tolerance && std::abs(p.b - c.b) <= tolerance;
}

class LevelUpFramesTest : public PlayedRunTest {
 protected:
  static constexpr int kWidth = 1280, kHeight = 720;

  void SetUp() override {
    PlayedRunTest::SetUp();
    keep = std::filesystem::path(VORLASH_BINARY_DIR) / "screens" / "level_up";
    std::filesystem::create_directories(keep);
  }
  engine::Image frame(const std::string& name) {
    auto path = keep / (name + ".png");
    EXPECT_TRUE(eng->screenshot(path.string()));
    engine::Image image;
    EXPECT_TRUE(engine::read_png(path.string(), image));
    return image;
  }
  // Pixels near `colour` in the screen rectangle `r`.
  static size_t count_in(const engine::Image& image, const engine::Rect& r, Rgba8 colour, int tolerance) {
    size_t n = 0;
    for (int y = std::max(0, int(r.min.y)); y < std::min(image.height, int(r.max.y)); ++y)
      for (int x = std::max(0, int(r.min.x)); x < std::min(image.width, int(r.max.x)); ++x)
        n += near(image.pixel(x, y), colour, tolerance);
    return n;
  }
  // The part of the screen where the words stand over the hero.
  engine::Rect above_hero() {
    engine::Camera2D view = engine::Camera::main()->view(1);
    engine::Rect viewport{{0, 0}, {kWidth, kHeight}};
    Vec2 feet = view.world_to_screen(hero().position().xy(), viewport);
    float ppu = view.pixels_per_unit(viewport);
    Vec2 words{feet.x, feet.y - LevelUpBanner::kAboveHero * ppu};
    Vec2 half{3.5f * ppu, 0.9f * ppu};
    return {words - half, words + half};
  }
  static engine::Rect screen_rect(const engine::Object& o) {
    return o.get_component<engine::ui::RectTransform>()->screen_rect();
  }
  std::filesystem::path keep;
};

TEST_F(LevelUpFramesTest, TheWordsStandOverTheHeroBeforeTheRouletteOpensInItsFramedWindows) {
  start_room("1_1");
  ASSERT_TRUE(tick_until([] { return level_up().state() == State::Rolling; }, 60)) << "the zone's starting perk";
  ticks(20);  // mid-roll: the icons are cut where the windows end
  engine::Image rolling = frame("starting_perk_rolling");
  const Rgba8 rim = rgba(ReelWindow::kRim);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const engine::Object* card = level_up().slots[static_cast<size_t>(i)].root;
    const engine::Transform* window = card->transform().find_child("window_rim");
    ASSERT_NE(window, nullptr);
    engine::Rect w = screen_rect(window->object());
    // The rim runs along the window's top and bottom edges, over the icons cut there.
    for (float y : {w.min.y + 2, w.max.y - 3}) {
      size_t along = count_in(rolling, {{w.min.x + 20, y}, {w.max.x - 20, y + 1}}, rim, 24);
      EXPECT_GT(along, static_cast<size_t>((w.size().x - 40) * 0.9f)) << "a rim at y " << y;
    }
  }
  const engine::Rect title = screen_rect(level_up().title->object());
  EXPECT_GT(count_in(rolling, title, rgba(level_up().title->color), 30), 300u) << "a title over the cards";
  ASSERT_TRUE(take_first_option());
  ASSERT_TRUE(tick_until([] { return !level_up().is_open(); }, 60));
  engine::Time::set_time_scale(1);

  // The room paid a level; the power that ends it is pressed as a player does.
  ASSERT_GE(GI::level.run_xp, hero().get_xp_needed_to_level_up(hero().run_level));
  GI::power_uses_left[ARMAGEDDON] = 1;
  tap_key(engine::Key::Two);
  ASSERT_TRUE(GI::level.enemys.empty());
  ASSERT_TRUE(tick_until([] { return level_up().state() == State::Announcing; }, 240)) << "the bar fills";
  const Rgba8 words = rgba(LevelUpBanner::kWordsColour);
  size_t most_words = 0;
  int frames = 0;
  bool slow = false;
  while (level_up().state() == State::Announcing && frames < 60) {
    engine::Image f = frame(fmt::format("level_up_{:02}", frames++));
    most_words = std::max(most_words, count_in(f, above_hero(), words, 20));
    slow = slow || engine::Time::pace() < 1;
    EXPECT_FALSE(level_up().screen->active_self()) << "nothing opens over the words";
    ticks(3);
  }
  EXPECT_GT(most_words, 400u) << "\"LEVEL UP\" over the hero";
  EXPECT_TRUE(slow) << "play slows under the words";
  EXPECT_GE(frames, 8) << "for half a second";
  ASSERT_EQ(level_up().state(), State::Rolling);
  ticks(1);
  engine::Image roulette = frame("level_up_roulette");
  EXPECT_LT(count_in(roulette, above_hero(), words, 20), most_words / 10) << "the words leave with the roulette";
  EXPECT_EQ(level_up().title->text, "LEVEL UP");
}

TEST_F(LevelUpFramesTest, TheAngelsTwoCardsStandAroundTheMiddleUnderTheirTitle) {
  start_room("1_1");
  ASSERT_TRUE(tick_until([] { return level_up().is_open(); }, 60));
  ASSERT_TRUE(take_first_option());
  ASSERT_TRUE(tick_until([] { return !level_up().is_open(); }, 60));
  engine::Bound<OfferScreens>::get().open_angel();
  ASSERT_TRUE(tick_until([] { return level_up().state() == State::Choosing; }, 60));
  ticks(1);
  frame("angel");
  EXPECT_FALSE(hud().object().get_component<engine::ui::Canvas>()->visible) << "the title has the top to itself";
  engine::Rect a = screen_rect(*level_up().slots[0].root), b = screen_rect(*level_up().slots[1].root);
  EXPECT_NEAR((a.center().x + b.center().x) / 2, kWidth / 2.f, 1) << "the pair is centred";
  EXPECT_GT(b.min.x, a.max.x) << "side by side";
  EXPECT_EQ(level_up().title->text, I18N::get_localized_string("[lucky]"));
  // The next level-up has its three cards back in their places.
  click(*level_up().slots[0].root);
  ASSERT_TRUE(tick_until([] { return !level_up().is_open(); }, 60));
  engine::Bound<OfferScreens>::get().open_level_ups(1);
  ASSERT_TRUE(tick_until([] { return level_up().state() == State::Rolling; }, 60));
  EXPECT_NEAR(screen_rect(*level_up().slots[1].root).center().x, kWidth / 2.f, 1);
  EXPECT_TRUE(level_up().slots[2].root->active_self());
}

}  // namespace
}  // namespace vorlash
