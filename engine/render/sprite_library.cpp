#include "engine/render/sprite_library.hpp"

#include <array>

#include "engine/core/log.hpp"

namespace engine {
namespace {

bool is_alnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
bool is_upper(char c) { return c >= 'A' && c <= 'Z'; }

// Up to two letters: the first of each word ("MORE_DAMAGE" → "MD", "e_bat" → "EB", "coinBag" →
// "CB"), or the first two of a single word ("coin" → "CO"); "?" without any ASCII letter.
std::array<char, 3> initials(std::string_view name) {
  // Zero-filled with room for three, and at most two are written, so the result is always a
  // terminated C string for draw_text.
  std::array<char, 3> out{};
  size_t n = 0;
  for (size_t i = 0; i < name.size() && n < 2; ++i) {
    // Digits count like letters, and a run of capitals is one word: "HP" has a single start here
    // and gets its second letter from the loop below.
    bool starts_word =
        is_alnum(name[i]) && (i == 0 || !is_alnum(name[i - 1]) || (is_upper(name[i]) && !is_upper(name[i - 1])));
    if (starts_word) out[n++] = upper(name[i]);
  }
  if (n == 1) {
    for (size_t i = 0; i < name.size(); ++i) {
      if (upper(name[i]) == out[0] && i + 1 < name.size() && is_alnum(name[i + 1])) {
        out[n++] = upper(name[i + 1]);
        break;
      }
    }
  }
  if (n == 0) out[n++] = '?';
  return out;
}

Color color_from_name(std::string_view name) {
  uint32_t h = 2166136261u;
  // FNV-1a; the cast to unsigned keeps bytes above 127 from hashing differently where char is
  // signed.
  for (char c : name) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
  // A mid-bright hue so white initials stay readable.
  float hue = static_cast<float>(h % 360u) / 60.f;
  // The second-strongest channel, rising and falling between the pure hues. Hue 1.5 gives x = 0.5
  // and rgb {0.5, 1, 0}, which the return squeezes into 0.25 to 0.75 as {0.5, 0.75, 0.25}.
  float x = 1.f - std::abs(std::fmod(hue, 2.f) - 1.f);
  std::array<float, 3> rgb{};
  switch (static_cast<int>(hue)) {
    case 0: rgb = {1, x, 0}; break;
    case 1: rgb = {x, 1, 0}; break;
    case 2: rgb = {0, 1, x}; break;
    case 3: rgb = {0, x, 1}; break;
    case 4: rgb = {x, 0, 1}; break;
    default: rgb = {1, 0, x}; break;
  }
  return {0.25f + rgb[0] * 0.5f, 0.25f + rgb[1] * 0.5f, 0.25f + rgb[2] * 0.5f, 1};
}

Color tinted(Color c, Color tint) { return {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a}; }

}  // namespace

SpriteLibrary& SpriteLibrary::shared() {
  static SpriteLibrary library;
  return library;
}

void SpriteLibrary::register_sprite(std::string name, SpriteDrawFn draw) {
  // Calling an empty std::function throws, so it is refused here; a sprite already held under that
  // name stays.
  if (!draw) {
    Log::warningf("SPRITE: [{}] registered without a draw function; ignored", name);
    return;
  }
  sprites_.insert_or_assign(std::move(name), std::move(draw));
}

bool SpriteLibrary::contains(std::string_view name) const { return sprites_.find(name) != sprites_.end(); }

void SpriteLibrary::clear() {
  sprites_.clear();
  warned_.clear();
}

void SpriteLibrary::draw(std::string_view name, Renderer& renderer, const Rect& dest, Color tint, float fill_amount) {
  // NaN and infinities count as empty, so a draw function always receives a value from 0 to 1.
  fill_amount = std::isfinite(fill_amount) ? clamp01(fill_amount) : 0.f;
  auto it = sprites_.find(name);
  if (it != sprites_.end()) {
    it->second(renderer, dest, tint, fill_amount);
    return;
  }
  if (warned_.find(name) == warned_.end()) {
    warned_.emplace(name);
    Log::warningf("SPRITE: [{}] no sprite of that name; drawing a placeholder", name);
  }
  draw_placeholder(name, renderer, dest, tint, fill_amount);
}

void SpriteLibrary::draw_placeholder(std::string_view name, Renderer& renderer, const Rect& dest, Color tint,
                                     float fill_amount) {
  if (fill_amount <= 0) return;
  Vec2 size = dest.size();
  float side = std::min(std::abs(size.x), std::abs(size.y));
  if (!(side > 0)) return;
  Vec2 c = dest.center();
  Rect square{c - Vec2{side, side} * 0.5f, c + Vec2{side, side} * 0.5f};
  bool partial = fill_amount < 1;
  // Screen y points down, so the clip keeps the bottom part: side 40 at fill 0.25 shows the lowest
  // 10 pixels. The early returns come before this push, which keeps it paired with the pop at the
  // end.
  if (partial) renderer.push_clip({{square.min.x, square.max.y - side * fill_amount}, square.max});
  renderer.fill_rect(square, tinted(color_from_name(name), tint), side * 0.2f);
  renderer.outline_rect(square, tinted(Color{0, 0, 0, 0.6f}, tint), std::max(1.f, side * 0.05f), side * 0.2f);
  std::array<char, 3> letters = initials(name);
  // The letters take only the tint's alpha and stay white, whatever colour the square is tinted.
  renderer.draw_text(letters.data(), c, side * 0.4f, Color::white().with_alpha(tint.a), TextAlign::Center,
                     TextAlign::Center, true);
  if (partial) renderer.pop_clip();
}

}  // namespace engine
