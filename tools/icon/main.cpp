// vorlash_icon: writes the game's icon (player/hero_icon.hpp), drawn by the game's own painter, as
// an icon theme: a PNG for every size a desktop asks for and an SVG.
//   vorlash_icon NAME DIR   writes DIR/<N>x<N>/apps/NAME.png for each size and DIR/scalable/apps/NAME.svg
#include <fmt/format.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/render/png_io.hpp"
#include "engine/render/svg_renderer.hpp"
#include "player/hero_icon.hpp"

namespace {

// The sizes of the hicolor theme's fixed-size folders that desktops look in.
constexpr std::array kSizes{16, 22, 24, 32, 48, 64, 128, 256, 512};

bool write_svg_icon(const std::filesystem::path& path) {
  constexpr float kSide = 512;  // the document's own size; it scales to any
  engine::SvgRenderer renderer({kSide, kSide});
  renderer.begin_frame(engine::Color::clear());
  vorlash::draw_hero_icon(renderer, kSide);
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
    engine::Image icon = vorlash::hero_icon_image(size);
    if (!icon.valid() || !engine::write_png(icon, (folder / (name + ".png")).string())) {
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
