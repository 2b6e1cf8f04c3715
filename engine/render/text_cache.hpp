#pragma once
// The UI fonts (DejaVu Sans and its bold, from the embedded files) and a least-recently-used cache
// of single text lines: their measured size and, once drawn, a white texture of the line tinted in
// one colour. A line drawn in two colours (a label and its drop shadow) has a texture per colour:
// tinting one texture by turns makes SDL's software renderer remap it, and allocate, at every
// change. Steady frames with unchanged texts neither rasterise nor allocate.
// Sizes are whole pixels (the font's em size).
#include <SDL.h>
#include <SDL_ttf.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class TextCache {
 public:
  static constexpr size_t kCapacity = 512;  // cached lines (in each colour they are drawn in)
  static constexpr size_t kFontSlots = 12;  // open (size, weight) faces
  static constexpr int kMaxPixelSize = 512;

  struct Line {
    int width = 0;   // advance width, for layout
    int height = 0;  // font height
    SDL_Texture* texture = nullptr;
    int texture_width = 0, texture_height = 0;
  };

  explicit TextCache(SDL_Renderer* renderer);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // False when the embedded fonts could not be opened (logged once); text then draws nothing.
  bool fonts_ok() const { return fonts_ok_; }

  // One line (no "\n"). With `want_texture` the line is rasterised if it is not yet, tinted in
  // `tint` (RGBA); the texture may still be null for an empty line or a failure. The reference
  // lives until the next call.
  const Line& line(std::string_view text, int pixel_size, bool bold, bool want_texture, uint32_t tint = 0xffffffffu);
  int line_skip(int pixel_size, bool bold);

  // Drops every texture (after a lost render device); sizes stay cached.
  void drop_textures();
  size_t size() const { return used_; }
  uint64_t rasterisations() const { return rasterisations_; }

 private:
  struct Entry {
    uint64_t hash = 0;
    int pixel_size = 0;
    bool bold = false;
    bool failed = false;
    uint32_t tint = 0;
    std::string text;
    Line line;
    uint64_t last_used = 0;
  };
  struct FontSlot {
    int pixel_size = 0;
    bool bold = false;
    TTF_Font* font = nullptr;
    uint64_t last_used = 0;
  };

  TTF_Font* font(int pixel_size, bool bold);
  // With `textured` only an entry of `tint` (or one not yet drawn, which takes it) answers.
  Entry& find_or_add(std::string_view text, int pixel_size, bool bold, bool textured, uint32_t tint);
  void rasterise(Entry& e);

  SDL_Renderer* renderer_;
  bool ttf_ready_ = false;
  bool fonts_ok_ = false;
  std::vector<Entry> entries_;
  size_t used_ = 0;
  std::array<FontSlot, kFontSlots> fonts_{};
  // Line spacing per weight and size, so layout with many sizes does not reopen faces.
  std::array<std::array<int, kMaxPixelSize + 1>, 2> line_skips_{};
  uint64_t clock_ = 0;
  uint64_t rasterisations_ = 0;
};

}  // namespace engine
