#pragma once
// Procedural looks of what a room places from its placement keys: creatures by family, hazards and
// the friendly figures, drawn around their own origin.
#include <cstdint>
#include <string>

#include "engine/view/look.hpp"

namespace vorlash {

enum class CreatureFamily : uint8_t {
  Bat,
  Spider,
  Snake,
  Wolf,
  Skeleton,
  Dragon,
  Bee,
  Beetle,
  Plant,
  Ghost,
  Fairy,
  Robed,
  Knight,
  Blob,
  Cactus,
  Robot,
  Reaper
};
// The family a creature key belongs to ("e_forest_dad_wolf" is a wolf).
CreatureFamily creature_family(const std::string& key);

// A creature of a family drawn around its body centre, facing left; `radius` in world units.
class CreatureLook : public engine::Look {
 public:
  CreatureLook(CreatureFamily family, float radius, engine::Color body, bool feet_at_origin)
      : family_(family), radius_(radius), body_(body), feet_(feet_at_origin) {}
  void draw(engine::WorldPainter& p) override;

 private:
  CreatureFamily family_;
  float radius_;
  engine::Color body_;
  bool feet_;
};

// Hazards and friends, by placement key.
class HazardLook : public engine::Look {
 public:
  enum class Kind : uint8_t { Spikes, Hole, Web, Gargoyle, Angel, GhostAngel, Merchant, Dummy };
  // `rotation` turns spikes (0 up, 90 left, 180 down, 270 right); gargoyles face right when
  // `mirrored`.
  HazardLook(Kind kind, float rotation, bool mirrored) : kind_(kind), rotation_(rotation), mirrored_(mirrored) {}
  void draw(engine::WorldPainter& p) override;

 private:
  Kind kind_;
  float rotation_;
  bool mirrored_;
};

}  // namespace vorlash
