// vorlash_looks: draws every enemy kind's look into one picture, at rest and at the height of its
// wind-up, so an artist sees the roster side by side. Usage: vorlash_looks OUT.png [--time SECONDS]
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>

#include "enemies/creature_looks.hpp"
#include "enemies/enemy_templates.hpp"
#include "engine/core/embedded.hpp"
#include "engine/render/png_io.hpp"
#include "engine/render/sdl_renderer.hpp"
#include "engine/view/look.hpp"

namespace {

// Parsing does not throw: a missing file gives a null value and malformed text a discarded one.
nlohmann::json embedded_json(const char* name) {
  auto text = engine::embedded_file(name);
  return text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
}

constexpr int kColumns = 8;
constexpr float kCell = 4.f;  // world units a cell, two poses side by side
// Pixels per world unit: a cell is 4 * 40 = 160 pixels square and the picture 1280 wide.
constexpr float kPixels = 40;

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || std::strcmp(argv[1], "--help") == 0) {
    fmt::print("usage: vorlash_looks OUT.png [--time SECONDS]\n");
    return argc < 2 ? 2 : 0;
  }
  float time = 0.4f;
  if (argc == 4 && std::strcmp(argv[2], "--time") == 0) {
    char* end = nullptr;
    time = std::strtof(argv[3], &end);
    // strtof leaves end at the first character it could not use, so "0.5s" is refused instead of
    // being read as 0.5.
    if (!end || *end) {
      fmt::print(stderr, "--time wants a number of seconds, not \"{}\"\n", argv[3]);
      return 2;
    }
  } else if (argc != 2) {
    fmt::print(stderr, "usage: vorlash_looks OUT.png [--time SECONDS]\n");
    return 2;
  }
  nlohmann::json kinds = embedded_json("content/enemies/kinds.json");
  std::vector<std::string> errors;
  vorlash::Look_Table table = vorlash::read_enemy_looks(kinds, embedded_json("content/enemies/roster.json"), errors);
  // Errors do not stop the drawing. The looks that could be read still go into the picture, and
  // the exit status is 1 at the end.
  for (const std::string& e : errors) fmt::print(stderr, "{}\n", e);
  // Sorting by key fixes each look's place in the picture. The pointers are borrowed, so table
  // must outlive this map.
  std::map<std::string, const vorlash::Look_Definition*> sorted;
  for (const auto& [key, look] : table) sorted[key] = look.get();
  // Rounds up, so that 17 looks take (17 + 7) / 8 = 3 rows.
  int rows = (static_cast<int>(sorted.size()) + kColumns - 1) / kColumns;
  int width = static_cast<int>(kColumns * kCell * kPixels), height = static_cast<int>(rows * kCell * kPixels);
  auto renderer = engine::SdlRenderer::create_offscreen(width, height);
  if (!renderer) return 1;
  renderer->begin_frame(engine::Color::rgb(120, 150, 130));
  engine::WorldPainter p(*renderer, {0, 0}, kPixels, static_cast<float>(height));
  int i = 0;
  for (const auto& [key, look] : sorted) {
    const nlohmann::json& kind = kinds.value(key, nlohmann::json::object());
    float r = kind.value("radius", 0.5f);
    bool feet = !kind.value("flies", false);
    // Big kinds are shrunk to fit their cell; the label says so.
    float fit = std::min(1.f, 0.9f / r);
    // World y grows upwards, so rows are counted from the top down: with 3 rows, look 9 goes to
    // column 1 of the middle row, at {4, 4}.
    engine::Vec2 cell{(i % kColumns) * kCell, (rows - 1 - i / kColumns) * kCell};
    for (int pose = 0; pose < 2; ++pose) {
      // The resting pose stands at x 1 of the cell and the wind-up at x 3. Walkers are placed by
      // their feet near the bottom, flyers by their centre at mid-height.
      p.set_frame(cell + engine::Vec2{1.f + 2.f * pose, feet ? 0.6f : 1.9f}, 0, {fit, fit});
      vorlash::draw_creature(p, *look, vorlash::Look_Pose{r, feet, time, time, pose == 1 ? 1.f : 0.f});
    }
    // Back to the plain frame, or the label would be moved and shrunk along with the creature.
    p.set_frame({0, 0}, 0, {1, 1});
    p.text(fit < 1 ? fmt::format("{} x{:.1f}", key, fit) : key, cell + engine::Vec2{kCell / 2, 3.9f}, 0.3f,
           engine::Color::white());
    ++i;
  }
  renderer->end_frame();
  engine::Image image;
  if (!renderer->capture(image) || !engine::write_png(image, argv[1])) return 1;
  fmt::print("drew {} looks into {}\n", sorted.size(), argv[1]);
  return errors.empty() ? 0 : 1;
}
