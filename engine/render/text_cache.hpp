#pragma once
// The UI fonts (DejaVu Sans and its bold, from the embedded files) and a least-recently-used cache
// of single text lines: their measured size and, once drawn, a white texture of the line that
// draws tint per call. Steady frames with unchanged texts neither rasterise nor allocate.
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
  static constexpr size_t kCapacity = 256;  // cached lines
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

  // One line (no "\n"). With `want_texture` the line is rasterised if it is not yet; the
  // texture may still be null for an empty line or a failure. The reference lives until the
  // next call.
  // `tint` (kTintColour, kTintAlpha) keeps a texture of the line apart for each way it is drawn:
  // a software renderer rebuilds a texture's blitter whenever its drawing switches between plain,
  // coloured and transparent, so a label and its shadow sharing one texture would cost that every
  // frame.
  static constexpr uint8_t kTintColour = 1, kTintAlpha = 2;
  const Line& line(std::string_view text, int pixel_size, bool bold, bool want_texture, uint8_t tint = 0);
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
    uint8_t tint = 0;
    bool failed = false;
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
  Entry& find_or_add(std::string_view text, int pixel_size, bool bold, uint8_t tint);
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
