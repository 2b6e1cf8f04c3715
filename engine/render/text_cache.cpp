/*
 * Keeps single lines of text measured and, on demand, drawn to textures. line() asks find_or_add()
 * for the entry, which picks the face, measures the text and replaces the least recently used
 * entry when the cache is full; rasterise() adds the texture when the caller wants one. Open fonts
 * sit in a smaller cache of their own, and one counter, clock_, dates the uses in both. A later
 * font() call may close a font, so entries keep size and face instead of the pointer.
 */
#include "engine/render/text_cache.hpp"

#include <algorithm>

#include "engine/core/embedded.hpp"
#include "engine/core/log.hpp"

namespace engine {
namespace {

constexpr std::string_view kRegularFont = "fonts/DejaVuSans.ttf";
constexpr std::string_view kBoldFont = "fonts/DejaVuSans-Bold.ttf";
constexpr std::string_view kDisplayFont = "fonts/LeagueSpartan-Bold.otf";

std::string_view file_of(TextFace face) {
  switch (face.kind()) {
    case TextFace::Bold: return kBoldFont;
    case TextFace::Display: return kDisplayFont;
    default: return kRegularFont;
  }
}

const char* name_of(TextFace face) {
  switch (face.kind()) {
    case TextFace::Bold: return "bold";
    case TextFace::Display: return "display";
    default: return "regular";
  }
}

uint64_t hash_line(std::string_view text, int pixel_size, TextFace face, uint8_t tint) {
  uint64_t h = 1469598103934665603ull;  // FNV-1a
  auto mix = [&h](uint8_t byte) { h = (h ^ byte) * 1099511628211ull; };
  for (char c : text) mix(static_cast<uint8_t>(c));
  for (int i = 0; i < 4; ++i) mix(static_cast<uint8_t>(pixel_size >> (i * 8)));
  // The face takes the two low bits and the tint those above: display (2) with tint 3 gives 14. A
  // collision does no harm, since find_or_add() compares the fields as well.
  mix(static_cast<uint8_t>(face.kind() | tint << 2));
  return h;
}

}  // namespace

TextCache::TextCache(SDL_Renderer* renderer) : renderer_(renderer) {
  // TTF_Init counts its callers, so every cache pairs it with one TTF_Quit.
  if (TTF_Init() != 0) {
    Log::errorf("RENDER: TTF_Init failed: {}", TTF_GetError());
    return;
  }
  ttf_ready_ = true;
  fonts_ok_ = embedded_file(kRegularFont).has_value() && embedded_file(kBoldFont).has_value();
  if (!fonts_ok_) Log::errorf("RENDER: embedded fonts missing ({}, {}); text is not drawn", kRegularFont, kBoldFont);
  display_ok_ = embedded_file(kDisplayFont).has_value();
  if (fonts_ok_ && !display_ok_)
    Log::errorf("RENDER: embedded font missing ({}); headings are drawn bold", kDisplayFont);
  // Sized once, so entries never move and evicted slots keep their string buffers.
  entries_.resize(kCapacity);
}

TextCache::~TextCache() {
  // Textures and fonts go before TTF_Quit(), and the SDL renderer must still exist here, as
  // destroying it frees its textures too.
  drop_textures();
  for (FontSlot& slot : fonts_)
    if (slot.font) TTF_CloseFont(slot.font);
  if (ttf_ready_) TTF_Quit();
}

TTF_Font* TextCache::font(int pixel_size, TextFace face) {
  if (!fonts_ok_) return nullptr;
  if (face == TextFace::Display && !display_ok_) face = TextFace::Bold;
  ++clock_;
  FontSlot* oldest = &fonts_[0];
  for (FontSlot& slot : fonts_) {
    if (slot.font && slot.pixel_size == pixel_size && slot.face == face) {
      slot.last_used = clock_;
      return slot.font;
    }
    // An empty slot beats an open font; among open ones the smallest last_used wins. The loop goes
    // on to the end because the wanted font may sit in a later slot.
    if (!slot.font || (oldest->font && slot.last_used < oldest->last_used)) oldest = &slot;
  }
  // The slot is cleared at once, so a failed open below leaves it empty and not with a closed
  // font.
  if (oldest->font) TTF_CloseFont(oldest->font);
  *oldest = FontSlot{};
  std::string_view bytes = *embedded_file(file_of(face));
  // SDL reads these bytes in place, so they must outlive the font. The 1 makes TTF_OpenFontRW
  // close the stream, on failure too.
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  TTF_Font* f = rw ? TTF_OpenFontRW(rw, 1, pixel_size) : nullptr;
  if (!f) {
    Log::errorf("RENDER: cannot open the {} font at {} px: {}", name_of(face), pixel_size, TTF_GetError());
    if (face == TextFace::Display) {
      display_ok_ = false;  // headings go on in the bold face
      return font(pixel_size, TextFace::Bold);
    }
    fonts_ok_ = false;
    return nullptr;
  }
  *oldest = FontSlot{pixel_size, face, f, clock_};
  return f;
}

TextFace TextCache::face_for(std::string_view text, int pixel_size, TextFace face) {
  if (face != TextFace::Display) return face;
  TTF_Font* f = font(pixel_size, face);
  // font() may have fallen back to bold and cleared display_ok_ just now, so a non-null font alone
  // does not prove the display face.
  if (!f || !display_ok_) return TextFace::Bold;
  // UTF-8 by hand: a line is decoded once, when it enters the cache.
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<uint8_t>(text[i]);
    const size_t length = lead < 0x80 ? 1 : lead >> 5 == 0x6 ? 2 : lead >> 4 == 0xE ? 3 : lead >> 3 == 0x1E ? 4 : 1;
    // The mask strips the length bits of the lead byte. For the bytes C3 A9 the length is 2, the
    // mask 1F leaves 3, and shifting that by 6 and adding 29 gives the code E9, all in hex.
    uint32_t code = length == 1 ? lead : lead & (0x7Fu >> length);
    for (size_t k = 1; k < length && i + k < text.size(); ++k)
      code = code << 6 | (static_cast<uint8_t>(text[i + k]) & 0x3Fu);
    // One missing letter moves the whole line to bold, so a heading does not mix faces.
    if (code > ' ' && !TTF_GlyphIsProvided32(f, code)) return TextFace::Bold;
    i += length;
  }
  return face;
}

int TextCache::line_skip(int pixel_size, TextFace face) {
  pixel_size = std::clamp(pixel_size, 1, kMaxPixelSize);
  int& skip = line_skips_[face.kind()][static_cast<size_t>(pixel_size)];
  // 0 means not known yet, so a size whose font failed is asked for again.
  if (skip == 0) {
    TTF_Font* f = font(pixel_size, face);
    skip = f ? TTF_FontLineSkip(f) : 0;
  }
  return skip;
}

TextCache::Entry& TextCache::find_or_add(std::string_view text, int pixel_size, TextFace face, uint8_t tint) {
  uint64_t h = hash_line(text, pixel_size, face, tint);
  ++clock_;
  Entry* victim = &entries_[0];
  for (size_t i = 0; i < used_; ++i) {
    Entry& e = entries_[i];
    if (e.hash == h && e.pixel_size == pixel_size && e.face == face && e.tint == tint && e.text == text) {
      e.last_used = clock_;
      return e;
    }
    if (e.last_used < victim->last_used) victim = &e;
  }
  if (used_ < entries_.size()) victim = &entries_[used_++];
  if (victim->line.texture) SDL_DestroyTexture(victim->line.texture);
  Entry& e = *victim;
  e.hash = h;
  e.pixel_size = pixel_size;
  e.face = face;
  e.tint = tint;
  e.failed = false;
  e.text.assign(text);  // reuses the slot's capacity
  e.line = Line{};
  e.last_used = clock_;
  e.set_in = face_for(e.text, pixel_size, face);
  if (TTF_Font* f = font(pixel_size, e.set_in)) {
    e.line.height = TTF_FontHeight(f);
    if (!e.text.empty() && TTF_SizeUTF8(f, e.text.c_str(), &e.line.width, nullptr) != 0) e.line.width = 0;
  }
  return e;
}

void TextCache::rasterise(Entry& e) {
  e.failed = true;  // until it worked, so a broken line is not retried every frame
  TTF_Font* f = font(e.pixel_size, e.set_in);
  if (!f || e.text.empty() || e.text[0] == '\0') return;
  ++rasterisations_;
  SDL_Surface* surface = TTF_RenderUTF8_Blended(f, e.text.c_str(), SDL_Color{255, 255, 255, 255});
  if (!surface) {
    Log::warningf("RENDER: cannot rasterise a {}-byte text at {} px: {}", e.text.size(), e.pixel_size, TTF_GetError());
    return;
  }
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
  int w = surface->w, h = surface->h;
  SDL_FreeSurface(surface);
  if (!texture) {
    Log::warningf("RENDER: cannot make a {}x{} text texture: {}", w, h, SDL_GetError());
    return;
  }
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  e.line.texture = texture;
  e.line.texture_width = w;
  e.line.texture_height = h;
  e.failed = false;
}

const TextCache::Line& TextCache::line(std::string_view text, int pixel_size, TextFace face, bool want_texture,
                                       uint8_t tint) {
  Entry& e = find_or_add(text, pixel_size, face, tint);
  // A line only measured so far gets its texture here, at its first draw. A failed one is left
  // alone while its entry lasts, until drop_textures() clears the flag.
  if (want_texture && !e.line.texture && !e.failed) rasterise(e);
  return e.line;
}

void TextCache::drop_textures() {
  for (size_t i = 0; i < used_; ++i) {
    Entry& e = entries_[i];
    if (e.line.texture) SDL_DestroyTexture(e.line.texture);
    e.line.texture = nullptr;
    e.failed = false;
  }
}

}  // namespace engine
