#pragma once
// PNG files for screenshots and test pictures (RGBA8, no gamma or colour-space handling).
// Failures are logged and reported through the return value; nothing throws.
#include <string>

#include "engine/render/image.hpp"

namespace engine {

// Writes `image` as an 8-bit RGBA PNG. False (and a logged error) for an invalid image or a
// file that cannot be written.
bool write_png(const Image& image, const std::string& path);

// Reads any PNG libpng understands, converted to RGBA8. On failure `out` is left empty.
bool read_png(const std::string& path, Image& out);

}  // namespace engine
