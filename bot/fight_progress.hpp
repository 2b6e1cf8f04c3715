#pragma once
// Whether the fight is getting anywhere, as a player feels it: how long since the hero's shots last
// took health or armour off an enemy (or one died), and how long since its aim last had an enemy.
// A hero that shoots on and on without effect stands where its aim sees an enemy its shots cannot
// reach; one that never gets a shot is kept from every line of fire.
#include <cstddef>

namespace vorlash {

class FightProgress {
 public:
  // Forgets the last room.
  void begin_room();
  // Once a tick: reads the room's enemies; `aiming` is whether the hero's aim has one.
  void look(bool aiming);
  int ticks_since_damage() const { return since_damage_; }
  int ticks_since_shot() const { return since_shot_; }

 private:
  float health_ = 0;  // health and armour of the living enemies, summed
  size_t alive_ = 0;
  int since_damage_ = 0;
  int since_shot_ = 0;
};

}  // namespace vorlash
