/*
 * Chains picture-taking onto the engine's end-of-tick callback: the callback already installed is
 * kept and runs first, then a due tick is captured.
 */
#include "app/screenshot_strip.hpp"

#include <fmt/format.h>

#include <filesystem>

#include "engine/platform/engine.hpp"

namespace vorlash::app {

std::string numbered_picture(const std::string& file, uint64_t tick) {
  std::filesystem::path path(file);
  std::filesystem::path named =
      path.parent_path() / fmt::format("{}_{:06}{}", path.stem().string(), tick, path.extension().string());
  return named.string();
}

void install_screenshot_strip(engine::Engine& eng, const std::string& file, uint64_t every) {
  auto after = eng.on_tick_end;
  eng.on_tick_end = [after, &eng, file, every](uint64_t frame) {
    if (after) after(frame);
    // `every` is a divisor and must be above 0; with 60, ticks 60, 120 and 180 are captured.
    if (frame % every == 0) eng.screenshot(numbered_picture(file, frame));
  };
}

}  // namespace vorlash::app
