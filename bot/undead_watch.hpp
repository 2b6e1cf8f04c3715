#pragma once
// The undead of a room as the bot sees them. An undead that falls while other enemies stand rises
// from its bones a few seconds later, so a room with undead is cleared only by last blows that
// fall together: after the first undead of them falls, the rest must follow within its rising
// time. The watch keeps the hero's damage per second and says when an undead may fall: when what
// stands besides it can be shot away in half the time before it, or one fallen earlier, rises.
// Until then the bot wears the undead down but spares one that a burst more would kill, and then
// fights from where it sees as many of the last enemies as it can.
#include <cstddef>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/scene/object.hpp"
#include "game/unit.hpp"

namespace vorlash {

class UndeadWatch {
 public:
  // Forgets the last room.
  void begin_room();
  // Once a tick: notes the undead that fell (their rise is due after their rising time), the
  // health that stands and the damage the hero deals while `aiming`.
  void look(double time_now, float dt, bool aiming);
  bool any() const { return living_undead_ > 0 || !rises_.empty(); }
  // The last blows are due: an undead waits to rise, or all that stands can fall in time.
  bool finishing() const;
  // Whether shooting at `target` now would bring an undead down too early.
  bool spare(const Unit* target) const;
  // How a place to shoot from serves, 0 best: one whose aim takes another enemy before one whose
  // aim takes an undead, and last one whose aim would take an undead to spare; while finishing,
  // the more of the standing enemies it sees the better.
  int rank(engine::Vec2 feet) const;
  float damage_per_second() const { return dps_; }

 private:
  struct Watched {
    engine::Ref<Unit> unit;
    float revive = 0;
  };
  float health_of(const Unit& u) const;
  // The share of the time left, before a fallen undead rises, in which the rest may be shot.
  float window(float revive) const;
  bool may_fall(const Unit& u, float revive) const;
  const Watched* watched(const Unit* u) const;

  std::vector<Watched> undead_;
  std::vector<double> rises_;  // game times at which fallen undead rise
  size_t living_undead_ = 0;
  size_t living_ = 0;
  float standing_health_ = 0;  // health and armour of every living enemy
  float last_health_ = 0;
  size_t last_living_ = 0;
  double now_ = 0;
  float dps_ = 300;  // a modest hero's, until the room shows the real one
};

}  // namespace vorlash
