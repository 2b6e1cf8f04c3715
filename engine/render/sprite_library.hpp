#pragma once
// Procedural pictures by name: UI images and world looks ask for a sprite name ("MORE_DAMAGE",
// "FROST_NOVA", "coin", …) and the game registers a draw function per name. A name nobody
// registered draws a placeholder — a rounded square in a colour picked from the name, with the
// name's initials — and is logged once as a warning.
// `fill_amount` (0..1) is the image's fill; the placeholder fills from the bottom up.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/math.hpp"
#include "engine/render/renderer.hpp"

namespace engine {

using SpriteDrawFn = std::function<void(Renderer&, const Rect& dest_pixels, Color tint, float fill_amount)>;

class SpriteLibrary {
 public:
  // The library the game's UI draws from.
  static SpriteLibrary& shared();

  // Adds or replaces the sprite of that name.
  void register_sprite(std::string name, SpriteDrawFn draw);
  bool contains(std::string_view name) const;
  size_t size() const { return sprites_.size(); }
  void clear();

  void draw(std::string_view name, Renderer& renderer, const Rect& dest, Color tint = Color::white(),
            float fill_amount = 1.f);
  static void draw_placeholder(std::string_view name, Renderer& renderer, const Rect& dest, Color tint,
                               float fill_amount);

 private:
  std::map<std::string, SpriteDrawFn, std::less<>> sprites_;
  std::set<std::string, std::less<>> warned_;
};

}  // namespace engine
