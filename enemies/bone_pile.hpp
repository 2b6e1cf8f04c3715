#pragma once
// A pile of bones left by an undead enemy. It lasts `time_to_destroy` seconds of game time (the
// enemy rises from it then) and crumbles at once when the room is cleared; either way it leaves
// the resurrection effect.
#include "engine/view/look.hpp"
#include "world/expiring_spawn.hpp"

namespace vorlash {

class BonePiles : public Expiring_Spawn {
 public:
  void update() override;
  void on_destroy() override;

 private:
  float age_ = 0;
};

class BonesLook : public engine::Look {
 public:
  explicit BonesLook(float size) : size_(size) {}
  void draw(engine::WorldPainter& p) override;

 private:
  float size_;
};

}  // namespace vorlash
