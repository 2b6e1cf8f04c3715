// Pictures of every tutorial panel over its room, with the touch texts and with the keyboard's, at
// the size of a laptop's window: the panel stands clear of the hero, of the pointer and of the control
// it points at, and its text is drawn (light letters on the dark panel). The pictures stay in the
// test's folder to be looked at.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

#include "engine/render/png_io.hpp"
#include "tests/app/pictures.hpp"
#include "tests/app/run_program.hpp"

namespace {

constexpr float kWidth = 1280, kHeight = 720;

struct Box {
  float x0, y0, x1, y1;
  bool overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

std::ostream& operator<<(std::ostream& out, const Box& b) {
  return out << "[" << b.x0 << ", " << b.y0 << " - " << b.x1 << ", " << b.y1 << "]";
}

std::optional<Box> box_of(const nlohmann::json& rect) {
  if (!rect.is_array() || rect.size() != 4) return std::nullopt;
  return Box{rect[0].get<float>(), rect[1].get<float>(), rect[2].get<float>(), rect[3].get<float>()};
}

// The hero's figure on screen, from where the report's camera looks.
Box hero_on_screen(const nlohmann::json& report) {
  const nlohmann::json& cam = report["camera"];
  const float cx = cam["x"], cy = cam["y"], cw = cam["width"], ch = cam["height"];
  const float x = report["player"]["x"], y = report["player"]["y"];
  auto sx = [&](float wx) { return (wx - cx) / cw * kWidth; };
  auto sy = [&](float wy) { return kHeight - (wy - cy) / ch * kHeight; };
  return {sx(x - 0.5f), sy(y + 2.0f), sx(x + 0.5f), sy(y)};
}

// Pixels much lighter than the panel's dark ground inside the box: its letters.
int light_pixels(const engine::Image& image, const Box& b) {
  int n = 0;
  for (int y = static_cast<int>(b.y0); y < static_cast<int>(b.y1); y += 2)
    for (int x = static_cast<int>(b.x0); x < static_cast<int>(b.x1); x += 2) {
      if (x < 0 || y < 0 || x >= image.width || y >= image.height) continue;
      const uint8_t* p = &image.pixels[(static_cast<size_t>(y) * image.width + x) * 4];
      n += p[0] + p[1] + p[2] > 500;
    }
  return n;
}

TEST(TutorialPictures, EachPanelStandsClearOfTheHeroAndThePointer) {
  struct Shot {
    const char* name;
    const char* room;
    const char* input;  // TAB is a key that does nothing in a room but make the keyboard the device
    int frames;
    const char* state;
    const char* target;  // the control the pointer shows, when one is up
  } shots[] = {
      {"start_touch", "t1", "", 120, "TUTORIAL_START", nullptr},
      {"start_keys", "t1", "50 down TAB\n52 up TAB\n", 120, "TUTORIAL_START", nullptr},
      {"move_touch", "t1", "90 pointer down 960 430\n92 pointer up 960 430\n", 120, "MOVE", "joystick_rect"},
      {"move_keys", "t1", "90 down ENTER\n92 up ENTER\n", 120, "MOVE", nullptr},
      {"jump_touch", "t2", "", 120, "JUMP", "jump_button_rect"},
      {"jump_keys", "t2", "50 down TAB\n52 up TAB\n", 120, "JUMP", nullptr},
      {"shoot_touch", "t3", "", 120, "SHOOT", nullptr},
      {"shoot_keys", "t3", "50 down TAB\n52 up TAB\n", 120, "SHOOT", nullptr},
      {"platform_touch", "t4", "", 120, "UP_PLATFORM", nullptr},
      {"platform_keys", "t4", "50 down TAB\n52 up TAB\n", 120, "UP_PLATFORM", nullptr},
  };
  auto dir = fresh_dir("tutorial_pictures");
  for (const Shot& s : shots) {
    SCOPED_TRACE(s.name);
    const auto input = dir / (std::string(s.name) + ".txt");
    const auto picture = dir / (std::string(s.name) + ".png");
    const auto report_file = dir / (std::string(s.name) + ".json");
    std::ofstream(input) << s.input;
    ProgramResult r =
        run_vorlash("--headless --seed 3 --window 1280x720 --room " + std::string(s.room) + " --frames " +
                    std::to_string(s.frames) + " --data-dir " + (dir / s.name).string() + " --input " + input.string() +
                    " --screenshot " + picture.string() + " --report " + report_file.string());
    ASSERT_EQ(r.status, 0) << r.output;
    nlohmann::json report = read_json(report_file);
    const nlohmann::json& guide = report["tutorial"];
    ASSERT_TRUE(guide.is_object()) << "no tutorial room up";
    ASSERT_EQ(guide["state"], s.state) << guide;
    EXPECT_EQ(guide["device"], std::string(s.name).ends_with("keys") ? "keys" : "touch");
    std::optional<Box> panel = box_of(guide["panel_rect"]);
    ASSERT_TRUE(panel) << guide;
    const Box hero = hero_on_screen(report);
    EXPECT_FALSE(panel->overlaps(hero)) << "panel " << *panel << " hero " << hero;
    if (std::optional<Box> arrow = box_of(guide["arrow_rect"])) {
      EXPECT_FALSE(panel->overlaps(*arrow)) << *arrow;
    }
    if (s.target) {
      ASSERT_FALSE(guide["arrow"].is_null()) << "a pointer at the " << s.target;
      std::optional<Box> target = box_of(guide[s.target]);
      ASSERT_TRUE(target) << guide;
      EXPECT_FALSE(panel->overlaps(*target)) << *target;
    }
    engine::Image image;
    ASSERT_TRUE(engine::read_png(picture.string(), image)) << picture;
    EXPECT_GT(light_pixels(image, *panel), 200) << "the panel's text is drawn";
  }
}

}  // namespace
