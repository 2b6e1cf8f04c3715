#pragma once
// The game's faces (text_face.hpp), from the embedded files: DejaVu Sans and its bold for all that
// is read, League Spartan Bold for headings; and a least-recently-used cache of single text lines:
// their measured size and, once drawn, a white texture of the line that draws tint per call.
// Steady frames with unchanged texts neither rasterise nor allocate. Sizes are whole pixels (the
// font's em size).
#include <SDL.h>
#include <SDL_ttf.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/text_face.hpp"

namespace engine {

class TextCache {
 public:
  static constexpr size_t kCapacity = 256;  // cached lines
  static constexpr size_t kFontSlots = 12;  // open (size, face) fonts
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

  // False when the embedded fonts could not be opened (logged once); text then draws nothing. A
  // missing display face is not fatal: headings are set in the bold one, as is a heading with a
  // letter the display face lacks (a remote text in another script).
  bool fonts_ok() const { return fonts_ok_; }

  // One line (no "\n"). With `want_texture` the line is rasterised if it is not yet; the
  // texture may still be null for an empty line or a failure. The reference lives until the
  // next call.
  // `tint` (kTintColour, kTintAlpha) keeps a texture of the line apart for each way it is drawn:
  // a software renderer rebuilds a texture's blitter whenever its drawing switches between plain,
  // coloured and transparent, so a label and its shadow sharing one texture would cost that every
  // frame.
  static constexpr uint8_t kTintColour = 1, kTintAlpha = 2;
  const Line& line(std::string_view text, int pixel_size, TextFace face, bool want_texture, uint8_t tint = 0);
  int line_skip(int pixel_size, TextFace face);

  // Drops every texture (after a lost render device); sizes stay cached.
  void drop_textures();
  size_t size() const { return used_; }
  uint64_t rasterisations() const { return rasterisations_; }

 private:
  struct Entry {
    uint64_t hash = 0;
    int pixel_size = 0;
    TextFace face = TextFace::Regular;
    TextFace set_in = TextFace::Regular;  // the face it was measured and drawn in
    uint8_t tint = 0;
    bool failed = false;
    std::string text;
    Line line;
    uint64_t last_used = 0;
  };
  struct FontSlot {
    int pixel_size = 0;
    TextFace face = TextFace::Regular;
    TTF_Font* font = nullptr;
    uint64_t last_used = 0;
  };

  TTF_Font* font(int pixel_size, TextFace face);
  // The face a line is set in: the display face only when it is there and has all its letters.
  TextFace face_for(std::string_view text, int pixel_size, TextFace face);
  Entry& find_or_add(std::string_view text, int pixel_size, TextFace face, uint8_t tint);
  void rasterise(Entry& e);

  SDL_Renderer* renderer_;
  bool ttf_ready_ = false;
  bool fonts_ok_ = false;
  bool display_ok_ = false;
  std::vector<Entry> entries_;
  size_t used_ = 0;
  std::array<FontSlot, kFontSlots> fonts_{};
  // Line spacing per face and size, so layout with many sizes does not reopen fonts.
  std::array<std::array<int, kMaxPixelSize + 1>, TextFace::kCount> line_skips_{};
  uint64_t clock_ = 0;
  uint64_t rasterisations_ = 0;
};

}  // namespace engine
