/*
 * Moves Image pixels to and from PNG files through libpng's png_image. Both directions ask for
 * RGBA with a row stride of 0, meaning tightly packed rows, which is how Image stores them.
 * read_png() decodes into a local image and hands it over after the last step has succeeded.
 */
#include "engine/render/png_io.hpp"

#include <png.h>

#include <cstring>

#include "engine/core/log.hpp"

namespace engine {

// libpng's simplified API reports errors through png_image.message instead of longjmp, which
// keeps setjmp away from C++ destructors.
bool write_png(const Image& image, const std::string& path) {
  // libpng gets a bare pointer and reads width * height * 4 bytes from it, so the buffer's length
  // must be checked here.
  if (!image.valid()) {
    Log::errorf("PNG: [{}] refusing to write an invalid {}x{} image ({} bytes)", path, image.width, image.height,
                image.pixels.size());
    return false;
  }
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGBA;
  int ok = png_image_write_to_file(&png, path.c_str(), 0, image.pixels.data(), 0, nullptr);
  if (!ok) {
    Log::errorf("PNG: [{}] failed to write: {}", path, png.message);
    png_image_free(&png);
    return false;
  }
  return true;
}

bool read_png(const std::string& path, Image& out) {
  out = Image{};
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) {
    Log::errorf("PNG: [{}] failed to open: {}", path, png.message);
    png_image_free(&png);
    return false;
  }
  // A corrupt header could claim a huge picture; cap it well above any screenshot.
  constexpr png_uint_32 kMaxSide = 16384;
  // Checked before the buffer is allocated: the largest accepted picture takes 16384 * 16384 * 4
  // bytes, 1 GiB.
  if (png.width == 0 || png.height == 0 || png.width > kMaxSide || png.height > kMaxSide) {
    Log::errorf("PNG: [{}] unsupported size {}x{}", path, png.width, png.height);
    png_image_free(&png);
    return false;
  }
  // Reading the header set this to the file's own format; overwriting it before the finishing call
  // makes libpng convert.
  png.format = PNG_FORMAT_RGBA;
  Image img;
  img.resize(static_cast<int>(png.width), static_cast<int>(png.height));
  if (!png_image_finish_read(&png, nullptr, img.pixels.data(), 0, nullptr)) {
    Log::errorf("PNG: [{}] failed to read: {}", path, png.message);
    png_image_free(&png);
    return false;
  }
  out = std::move(img);
  return true;
}

}  // namespace engine
