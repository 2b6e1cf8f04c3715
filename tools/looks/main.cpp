// vorlash_looks: draws every enemy kind's look into one picture, at rest and at the height of its
// wind-up, so an artist sees the roster side by side, each kind's name on a plate under its cell.
// Usage: vorlash_looks OUT.png [--time SECONDS]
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
#include "engine/ui/text_fit.hpp"
#include "engine/view/look.hpp"

namespace {

// Parsing does not throw: a missing file gives a null value and malformed text a discarded one.
nlohmann::json embedded_json(const char* name) {
  auto text = engine::embedded_file(name);
  return text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
}

constexpr int kColumns = 8;
constexpr float kCell = 4.f;       // world units a cell is wide, two poses side by side
constexpr float kFigures = 4.f;    // world units of a cell's height the figures take
constexpr float kLabelBand = 1.f;  // and the name's band under them
constexpr float kPixels = 40;
constexpr float kLabelPixels = 14;
const engine::Color kBackdrop = engine::Color::rgb(120, 150, 130);

// The kind's name fitted to its cell: broken after an underscore, or smaller, never wider than the
// cell, so no name runs into its neighbour's.
std::string fitted_name(engine::Renderer& r, const std::string& key, float width, float& pixels) {
  std::string spaced = key;
  std::replace(spaced.begin(), spaced.end(), '_', ' ');
  std::string laid;
  engine::ui::FittedText fit = engine::ui::fit_text(
      r, {.text = spaced, .box = {width, kLabelBand * kPixels}, .pixel_size = kLabelPixels, .min_pixel_size = 9}, laid);
  pixels = fit.pixel_size;
  std::string out;
  for (char c : laid) {
    if (c == ' ')
      out += '_';
    else if (c == '\n')
      out += "_\n";
    else
      out += c;
  }
  return out;
}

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
  for (const std::string& e : errors) fmt::print(stderr, "{}\n", e);
  std::map<std::string, const vorlash::Look_Definition*> sorted;
  for (const auto& [key, look] : table) sorted[key] = look.get();
  int rows = (static_cast<int>(sorted.size()) + kColumns - 1) / kColumns;
  const float row_height = kFigures + kLabelBand;
  int width = static_cast<int>(kColumns * kCell * kPixels), height = static_cast<int>(rows * row_height * kPixels);
  auto renderer = engine::SdlRenderer::create_offscreen(width, height);
  if (!renderer) return 1;
  renderer->begin_frame(kBackdrop);
  engine::WorldPainter p(*renderer, {0, 0}, kPixels, static_cast<float>(height));
  int i = 0;
  for (const auto& [key, look] : sorted) {
    const nlohmann::json& kind = kinds.value(key, nlohmann::json::object());
    float r = kind.value("radius", 0.5f);
    bool feet = !kind.value("flies", false);
    // Big kinds are shrunk to fit their cell; the corner says by how much.
    float fit = std::min(1.f, 0.9f / r);
    // A cell: its name's band at the bottom, the figures over it.
    engine::Vec2 cell{(i % kColumns) * kCell, (rows - 1 - i / kColumns) * row_height};
    engine::Vec2 figures = cell + engine::Vec2{0, kLabelBand};
    for (int pose = 0; pose < 2; ++pose) {
      p.set_frame(figures + engine::Vec2{1.f + 2.f * pose, feet ? 0.6f : 1.9f}, 0, {fit, fit});
      vorlash::draw_creature(p, *look, vorlash::Look_Pose{r, feet, time, time, pose == 1 ? 1.f : 0.f});
    }
    p.set_frame({0, 0}, 0, {1, 1});
    // The name on a dark plate inside the band, the plate as wide as the name and no wider than the cell.
    float pixels = kLabelPixels;
    const float inside = (kCell - 0.3f) * kPixels;
    std::string name = fitted_name(*renderer, key, inside - 8, pixels);
    engine::Vec2 size = renderer->measure_text(name, pixels);
    engine::Vec2 centre = p.world_to_screen(cell + engine::Vec2{kCell / 2, kLabelBand / 2});
    engine::Vec2 half{std::min(size.x / 2 + 4, inside / 2), std::min(size.y / 2 + 2, kLabelBand * kPixels / 2 - 1)};
    renderer->fill_rect({centre - half, centre + half}, engine::Color::rgb(24, 32, 30, 200), 4);
    renderer->draw_text(name, centre, pixels, engine::Color::white(), engine::TextAlign::Center,
                        engine::TextAlign::Center);
    if (fit < 1) {
      engine::Vec2 corner = p.world_to_screen(cell + engine::Vec2{kCell - 0.15f, row_height - 0.15f});
      renderer->draw_text(fmt::format("x{:.1f}", fit), corner, 12, engine::Color::rgb(230, 240, 220),
                          engine::TextAlign::End, engine::TextAlign::Start);
    }
    ++i;
  }
  renderer->end_frame();
  engine::Image image;
  if (!renderer->capture(image) || !engine::write_png(image, argv[1])) return 1;
  fmt::print("drew {} looks into {} in cells of {}x{} pixels, {} to a row, each name in the bottom {}\n", sorted.size(),
             argv[1], static_cast<int>(kCell * kPixels), static_cast<int>(row_height * kPixels), kColumns,
             static_cast<int>(kLabelBand * kPixels));
  return errors.empty() ? 0 : 1;
}
