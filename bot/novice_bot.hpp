#pragma once
// The hero played as a newcomer plays it, to measure whether the first rooms are fair to one:
//   - heads for the exit once the room is clear;
//   - sees a shot or an enemy coming when it would touch the hero soon if the hero carries on,
//     and reacts a quarter second later (what the eyes saw reaches the hands that late), whether
//     or not the danger is still there;
//   - its reaction is a reflex, never weighed against the other shots: it jumps, running away
//     from what comes, or only runs aside from what falls from above;
//   - stands still while its gun has an enemy (the aim is the hero's own);
//   - otherwise walks toward the nearest enemy, to the standing point closest to it.
// It never plans a dodge ahead, looks for a better place to shoot from, or minds undead.
#include <array>
#include <cstdint>

#include "bot/dodge_planner.hpp"
#include "bot/fighter.hpp"
#include "bot/nav_bot.hpp"
#include "bot/threat_watch.hpp"

namespace vorlash {

struct NoviceConfig {
  float late_seconds = 0.25f;     // from seeing to acting
  float notice_seconds = 0.4f;    // a touch this near ahead is seen coming
  int jump_hold_ticks = 30;       // the reflex jump is a full one
  int flee_ticks = 12;            // the least a reflex's keys are held
  int rechoose_ticks = 60;        // the nearest enemy is looked for again after this many ticks
  int room_nav_ticks = 3 * 3600;  // the navigation bot's bound per goal
};

// What the novice saw coming on one tick.
struct Sighting {
  bool coming = false;
  int8_t away = 1;          // the side away from it
  bool from_above = false;  // a lobbed shot, or one on its way down from over the hero's head
  bool body = false;        // an enemy itself
};

// Sightings handed on a fixed number of ticks after they were made.
class LateSight {
 public:
  static constexpr int kMaxDelay = 120;
  explicit LateSight(int delay = 0) { reset(delay); }
  void reset(int delay);
  // Records this tick's sighting and gives back the one made `delay` ticks ago (nothing coming
  // before that many ticks have passed).
  Sighting pass(const Sighting& now);

 private:
  std::array<Sighting, kMaxDelay + 1> ring_{};
  int delay_ = 0;
  int at_ = 0;
  int seen_ = 0;
};

// The reflex for a sighting: run aside from what falls, else jump running away.
DodgeMove reflex_for(const Sighting& s, int jump_hold_ticks);

class NoviceBot : public Fighter {
 public:
  explicit NoviceBot(NoviceConfig config = {});

  void begin_room(engine::Vec2 exit) override;
  void step() override;
  void release_keys() override { nav_.release_keys(); }
  const NavBot& nav() const override { return nav_; }
  int dodges() const override { return dodges_; }

 private:
  Sighting look(const HeroState& s, bool aiming);
  void react(const Sighting& seen, bool was_jump);
  void approach(const HeroState& s);
  void go_to_exit();

  NoviceConfig config_;
  NavBot nav_;
  ThreatWatch watch_;
  LateSight late_;
  engine::Vec2 exit_{};
  DodgeMove reflex_{};
  bool reflex_release_ = false;
  int reflex_tick_ = 0;
  int reflex_left_ = 0;
  int since_choice_ = 0;
  bool exiting_ = false;
  bool seeking_ = false;
  int dodges_ = 0;
};

}  // namespace vorlash
