#pragma once
// Procedural perk icons, registered in the sprite library under each perk's enum name. An icon is
// a frame whose shape and colour say the rarity (Common a rounded square, Rare a circle, Epic a
// hexagon, Legendary an eight-pointed star) around a glyph drawn from one row of data per perk:
// a figure, a count or angle, and a colour, no two rows alike.
#include <cstdint>
#include <span>

#include "engine/core/math.hpp"
#include "game/upgrade.hpp"

namespace vorlash {

enum class Glyph : uint8_t {
  Sword,
  Heart,
  Shield,
  Drop,
  Bullets,
  Coin,
  Star,
  Wing,
  Blank,
  Cross,
  Plus,
  Spark,
  Arrow,
  Bounce,
  Fan,
  Pierce,
  Jump,
  Anvil,
  Fang,
  Flame,
  Eye,
  Missile,
  Blast,
  Rifle,
  Pellets,
  Grenade,
  Feather,
  Mask,
  Rocket,
  Orb,
  Clock,
  Skull,
  Fist,
  Dash,
  Nova,
  Dummy,
  Clover,
  Boot,
  Shields,
  Wall,
  Ghost,
  Flask,
  Snail,
  Drip,
  Dwarf,
  Gear,
  Crosshair,
  Bolt,
  Snow,
  Poison,
  Sun,
  Count
};

struct PerkGlyph {
  Glyph figure = Glyph::Blank;
  int16_t count = 1;  // repeats or the figure's variant; negative turns it round
  engine::Color color = engine::Color::white();
};

// The glyph row of a perk (a blank one for a value outside the catalogue).
PerkGlyph perk_glyph(int32_t upgrade);
std::span<const PerkGlyph> perk_glyphs();
engine::Color perk_frame_color(Rarity rarity);
// Adds every perk's icon to SpriteLibrary::shared().
void register_perk_icons();
// Adds an icon per condition, named by condition_icon(), to SpriteLibrary::shared().
void register_condition_icons();

}  // namespace vorlash
