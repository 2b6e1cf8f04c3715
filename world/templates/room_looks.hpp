#pragma once
// Procedural looks of the room templates: backdrops per setting, ground pieces, platforms and the
// exit portal. Blocks and backdrops draw in world units (they read their own scale), so textures
// keep their size however a piece is scaled.
#include <cstdint>
#include <string>

#include "engine/view/look.hpp"

namespace vorlash {

enum class Setting : uint8_t { Forest, Graveyard, Dungeon, Frost };

// A setting's sky and scenery colours at one time of day (`variant` 1..5), also for pictures of a
// world drawn outside its rooms.
struct SkyPalette {
  engine::Color top, bottom, far, near, glow;
};
const SkyPalette& sky_palette(Setting setting, int variant);

// The sky, the far scenery and the haze of one setting; `variant` 1..5 shifts the time of day.
class BackdropLook : public engine::Look {
 public:
  // Drawn only where the ground leaves the screen open.
  BackdropLook(Setting setting, int variant) : setting_(setting), variant_(variant) { clip_to_uncovered = true; }
  void draw(engine::WorldPainter& p) override;
  bool gap_color(engine::Color& color) const override;

 private:
  void draw_forest(engine::WorldPainter& p, const engine::Rect& view);
  void draw_graveyard(engine::WorldPainter& p, const engine::Rect& view);
  void draw_dungeon(engine::WorldPainter& p, const engine::Rect& view);
  void draw_frost(engine::WorldPainter& p, const engine::Rect& view);
  Setting setting_;
  int variant_;
};

// One piece of a solid ground block; the unit box of the template is scaled to the block. An Ice
// piece is a top glazed with ice, which the hero slides on.
class GroundLook : public engine::Look {
 public:
  enum class Piece : uint8_t { Top, Middle, Bottom, Wall, Ice };
  GroundLook(Setting setting, Piece piece) : setting_(setting), piece_(piece) {}
  void draw(engine::WorldPainter& p) override;
  bool opaque_cover(engine::Rect& world) const override;

 private:
  Setting setting_;
  Piece piece_;
};

// A one-way platform, one unit wide before its scale.
class PlatformLook : public engine::Look {
 public:
  explicit PlatformLook(Setting setting) : setting_(setting) {}
  void draw(engine::WorldPainter& p) override;

 private:
  Setting setting_;
};

// The exit: a dim stone arch that fills with a swirling light once it is active.
class PortalLook : public engine::Look {
 public:
  void draw(engine::WorldPainter& p) override;
  void light_up();
  bool lit() const { return lit_; }

 private:
  bool lit_ = false;
  double lit_since_ = 0;
};

}  // namespace vorlash
