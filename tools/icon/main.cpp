// vorlash_icon: draws the game's icon, the hero in mid-jump with the gun raised, with the game's
// own painter: a PNG for every size a desktop asks for and an SVG, laid out as an icon theme.
//   vorlash_icon NAME DIR   writes DIR/<N>x<N>/apps/NAME.png for each size and DIR/scalable/apps/NAME.svg
#include <fmt/format.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/render/png_io.hpp"
#include "engine/render/sdl_renderer.hpp"
#include "engine/render/svg_renderer.hpp"
#include "engine/view/look.hpp"
#include "player/hero_look.hpp"

namespace {

using engine::Color;
using engine::Vec2;

// The sizes of the hicolor theme's fixed-size folders that desktops look in.
constexpr std::array kSizes{16, 22, 24, 32, 48, 64, 128, 256, 512};
// World units across the icon: the hero is about 1.2 tall.
constexpr float kUnits = 1.6f;
// The software rasteriser draws hard edges; each icon pixel is the mean of this many squared.
constexpr int kSupersample = 4;

// The badge and the figure in world units, y up, (0, 0) at the icon's lower left.
void draw_icon(engine::Renderer& renderer, float side) {
  engine::WorldPainter p(renderer, {0, 0}, side / kUnits, side);
  const Vec2 centre{kUnits / 2, kUnits / 2};
  p.rect(centre, {kUnits * 0.94f, kUnits * 0.94f}, Color::rgb(40, 40, 52), kUnits * 0.2f);  // rim
  p.rect(centre, {kUnits * 0.86f, kUnits * 0.86f}, Color::rgb(246, 158, 104), kUnits * 0.17f);  // evening sky
  p.circle({1.08f, 1.1f}, 0.24f, Color::rgb(255, 232, 168), engine::Roundness::Fine);  // the sun
  // A board of the rooms' one-way platforms below, the hero jumping off it with the gun raised.
  p.rect({0.8f, 0.25f}, {0.96f, 0.11f}, Color::rgb(104, 68, 40), 0.02f);
  p.rect({0.8f, 0.26f}, {0.92f, 0.07f}, Color::rgb(164, 112, 64));
  p.set_frame({0.64f, 0.3f}, 0, {0.86f, 0.86f});
  vorlash::draw_hero(p, {.grounded = false, .rising = true, .aim_deg = 28.f}, vorlash::HeroColours{});
}

// Each pixel the mean of a `factor` × `factor` block, colours weighted by their alpha.
engine::Image shrink(const engine::Image& big, int factor) {
  engine::Image out;
  out.resize(big.width / factor, big.height / factor);
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x) {
      double r = 0, g = 0, b = 0, a = 0;
      for (int j = 0; j < factor; ++j)
        for (int i = 0; i < factor; ++i) {
          engine::Rgba8 c = big.pixel(x * factor + i, y * factor + j);
          r += c.r * c.a, g += c.g * c.a, b += c.b * c.a, a += c.a;
        }
      auto level = [&](double v) { return static_cast<uint8_t>(a > 0 ? v / a + 0.5 : 0); };
      out.set_pixel(x, y, {level(r), level(g), level(b), static_cast<uint8_t>(a / (factor * factor) + 0.5)});
    }
  return out;
}

bool write_png_icon(int size, const std::filesystem::path& path) {
  const int big = size * kSupersample;
  auto renderer = engine::SdlRenderer::create_offscreen(big, big);
  if (!renderer) return false;
  renderer->begin_frame(Color::clear());
  draw_icon(*renderer, static_cast<float>(big));
  renderer->end_frame();
  engine::Image image;
  return renderer->capture(image) && engine::write_png(shrink(image, kSupersample), path.string());
}

bool write_svg_icon(const std::filesystem::path& path) {
  constexpr float kSide = 512;  // the document's own size; it scales to any
  engine::SvgRenderer renderer({kSide, kSide});
  renderer.begin_frame(Color::clear());
  draw_icon(renderer, kSide);
  renderer.end_frame();
  return renderer.write(path.string());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    fmt::print("usage: vorlash_icon NAME DIR\n");
    return 0;
  }
  if (argc != 3 || argv[1][0] == '\0' || std::strchr(argv[1], '/')) {
    fmt::print(stderr, "usage: vorlash_icon NAME DIR (NAME a file name without extension)\n");
    return 2;
  }
  const std::string name = argv[1];
  const std::filesystem::path dir = argv[2];
  std::error_code ec;
  for (int size : kSizes) {
    auto folder = dir / fmt::format("{0}x{0}", size) / "apps";
    std::filesystem::create_directories(folder, ec);
    if (!write_png_icon(size, folder / (name + ".png"))) {
      fmt::print(stderr, "vorlash_icon: cannot write the {0}x{0} icon into {1}\n", size, folder.string());
      return 1;
    }
  }
  auto scalable = dir / "scalable" / "apps";
  std::filesystem::create_directories(scalable, ec);
  if (!write_svg_icon(scalable / (name + ".svg"))) {
    fmt::print(stderr, "vorlash_icon: cannot write the scalable icon into {}\n", scalable.string());
    return 1;
  }
  fmt::print("drew {} icons and an SVG into {}\n", kSizes.size(), dir.string());
  return 0;
}
