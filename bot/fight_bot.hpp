#pragma once
// The hero's fight through one room, by keys alone. The hero's gun fires by itself at the nearest
// enemy in sight, so the bot's part is where to stand: each tick, in this order, it
//   - heads for the exit once the room is clear;
//   - jumps from a shot or an enemy body about to hit (runs aside from what falls from above),
//     holding that for a short while, and on its way when it is going somewhere; after long
//     without a shot it walks on through the shots and dodges only bodies;
//   - stands still while the aim has an enemy and none is about to touch the hero (a jump toward
//     a standing point is played out first), unless its shots have long hurt nobody: then it
//     leaves that place alone a while;
//   - otherwise walks and jumps (the navigation bot) to the nearest standing point from which an
//     enemy can be seen, chosen again now and then as the enemies move.
// Undead rise again unless the room's last enemies fall together (UndeadWatch): the bot wears them
// down, leaves one a burst from death while the rest would take too long, and makes the last
// blows from where it sees as many of the last enemies as it can.
// Call begin_room once the room is built, then step() before every tick.
#include <cstdint>
#include <span>
#include <vector>

#include "bot/dodge_planner.hpp"
#include "bot/fight_progress.hpp"
#include "bot/fighter.hpp"
#include "bot/nav_bot.hpp"
#include "bot/threat_watch.hpp"
#include "bot/undead_watch.hpp"

namespace vorlash {

struct FightBotConfig {
  int react_ticks = 24;           // a touch this many ticks away is dodged
  int look_ticks = 40;            // a dodge is safe when nothing touches it this long
  int dodge_ticks = 12;           // the least a dodge's keys are held
  int rechoose_ticks = 60;        // a vantage point is chosen again after this many ticks
  float keep_off = 2.f;           // vantage points stay this far from enemies
  int room_nav_ticks = 3 * 3600;  // the navigation bot's bound per goal
  int futile_ticks = 180;         // shooting this long without hurting any enemy is in vain
  int futile_memory_ticks = 600;  // a place shot from in vain is not chosen again for this long
  int bold_ticks = 480;           // without a shot this long, only bodies are dodged
  int blind_ticks = 45;           // standing this long at a vantage point with nothing to aim at
};

enum class FightMode : uint8_t { Idle, Shoot, Seek, Dodge, Exit };
const char* fight_mode_name(FightMode m);

class FightBot : public Fighter {
 public:
  explicit FightBot(FightBotConfig config = {});

  void begin_room(engine::Vec2 exit) override;
  void step() override;
  void release_keys() override { nav_.release_keys(); }

  FightMode mode() const { return mode_; }
  const NavBot& nav() const override { return nav_; }
  int dodges() const override { return dodges_; }

 private:
  // Plays on a dodge under way while it stays clear; true when it did.
  bool keep_dodging(const DodgeSituation& sit);
  void dodge(const DodgeSituation& sit, const Mover* threat, const HeroState& s);
  void seek(const HeroState& s);
  bool shooting_in_vain() const;
  // What the dodges test against: everything that hurts, or only bodies while the hero is bold.
  std::span<const Mover> threats();
  void go_to_exit();

  FightBotConfig config_;
  NavBot nav_;
  ThreatWatch watch_;
  FightProgress progress_;
  UndeadWatch undead_;
  struct Futile {
    engine::Vec2 at;
    int until = 0;
  };
  std::vector<Futile> futile_;
  std::vector<engine::Vec2> avoid_;
  std::vector<Mover> bodies_;
  int ticks_ = 0;
  int shoot_ticks_ = 0;
  int blind_ticks_ = 0;  // ticks stood at the vantage point without an aim
  int pass_aim_ = 0;     // ticks the aim is passed by, to get away from a place shot from in vain
  engine::Vec2 exit_{};
  FightMode mode_ = FightMode::Idle;
  DodgeMove dodge_move_{};
  bool dodge_release_ = false;
  int dodge_tick_ = 0;
  int dodge_left_ = 0;
  int since_choice_ = 0;
  bool has_vantage_ = false;
  int dodges_ = 0;
};

}  // namespace vorlash
