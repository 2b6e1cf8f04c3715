#pragma once
// What the navigation bot knows of a room and of the hero: the room as solid boxes, one-way
// platforms and standable stretches, and the hero's own motion step (hero_motion) played in that
// room under key input. The room answers the step's questions a little stricter than the physics
// does (a box instead of a capsule, no landing on corners), so a flight that works in the model
// works in play; the bot still checks the real hero every tick and corrects. Units: world units,
// seconds, one tick = `dt`.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/column_index.hpp"
#include "engine/core/math.hpp"
#include "player/hero_motion.hpp"

namespace vorlash {

class Player;
class StepMemo;

struct NavBox {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool ice = false;
  bool overlaps(float ax0, float ay0, float ax1, float ay1) const {
    return ax0 < x1 && x0 < ax1 && ay0 < y1 && y0 < ay1;
  }
};

// A stretch of one top where the hero fits standing; its feet x may be anywhere in [x0, x1].
struct NavStand {
  float y = 0;
  float x0 = 0, x1 = 0;
  int platform = -1;  // index into NavRoom::platforms, or -1 on solid ground
  bool ice = false;
  // Under a one-way platform lower than the hero: it stands here only with its head in the
  // (open) platform, and can walk out but not in.
  bool cramped = false;
  float width() const { return x1 - x0; }
  float clamp(float x) const { return x < x0 ? x0 : (x > x1 ? x1 : x); }
};

// The hero's motion rules, read from the Player so the bot moves by the hero's own numbers, and
// what follows from them.
struct HeroMotion : MotionRules {
  static HeroMotion of(const Player& hero, float dt);
  float half_gravity() const { return 0.5f * gravity; }  // what an airborne tick adds per second
  float run_speed() const { return acceleration / friction; }
  // Height of one full jump and of all jumps chained at their apex.
  float jump_height() const { return jump_velocity * jump_velocity / (-2 * half_gravity()); }
  float reach_height() const { return jump_height() * static_cast<float>(extra_jumps + 1); }
};

// The hero as the model sees it between ticks: the hero's own motion state, its platforms named
// by NavRoom::platform_body.
using HeroState = MotionState;

// The keys of one tick, as edges: the bot queues exactly these.
struct TickInput {
  int8_t dir = 0;     // D held minus A held
  bool jump = false;  // W held this tick (went down when it was not held before)
  bool drop = false;  // S held
};

class NavRoom {
 public:
  // Read once: from_boxes indexes them along x for the queries below, which the model asks
  // thousands of times a tick.
  std::vector<NavBox> solids;     // ground and walls
  std::vector<NavBox> platforms;  // one-way platforms
  std::vector<NavStand> stands;
  float lowest = 0;  // lowest solid bottom: below it the hero has left the room

  // Reads the enabled, non-trigger colliders on the ground and platform layers of the running
  // world (tag "IceGround" / "IcePlatform" marks ice).
  static NavRoom from_colliders(const HeroMotion& motion);
  static NavRoom from_boxes(std::vector<NavBox> solids, std::vector<NavBox> platforms, const HeroMotion& motion);

  // The stand whose top is within `below` under or `above` over the feet and whose span, widened
  // by `slack`, holds x; the highest such, or -1.
  int stand_at(float x, float y, float below = 0.12f, float above = 0.05f, float slack = 0.15f) const;
  // Whether the hero's capsule with feet at (x, y) overlaps a solid, or, with `open`, a one-way
  // platform that is not open for it.
  bool capsule_hits(float x, float y, const HeroMotion& m, const OpenPlatforms* open = nullptr) const;
  // The nearest platform a vertical ray from (x, y) meets within `length` (up when `up`); a
  // platform holding the origin is not met, as with the engine's rays. -1 when none.
  int ray_platform(float x, float y, bool up, float length) const;

  // How the motion step names the room's boxes.
  static BodyId solid_body(size_t index) { return {static_cast<uint32_t>(index), 1}; }
  static BodyId platform_body(size_t index) { return {static_cast<uint32_t>(index), 2}; }
  // The platform a body names, or -1.
  int platform_of(BodyId body) const;
  // The steps of the hero model played in this room so far; null for a room set by hand.
  StepMemo* memo() const { return memo_.get(); }

  // Calls visit(i) in ascending order for every solid (platform) i whose x-span may come within
  // `half_width` of x, until visit returns false; the caller makes the exact test. A room whose
  // boxes were set by hand is walked whole.
  template <class Visit>
  void for_each_solid_near(float x, float half_width, Visit&& visit) const {
    each_near(solid_columns_, solids.size(), x, half_width, visit);
  }
  template <class Visit>
  void for_each_platform_near(float x, float half_width, Visit&& visit) const {
    each_near(platform_columns_, platforms.size(), x, half_width, visit);
  }

 private:
  void build_stands(const HeroMotion& motion);
  void build_columns();
  template <class Visit>
  static void each_near(const engine::ColumnIndex& index, size_t count, float x, float half_width, Visit& visit) {
    if (index.size() == count) return index.for_each_near(x, half_width, visit);
    for (uint32_t i = 0; i < count; ++i)
      if (!visit(i)) return;
  }

  engine::ColumnIndex solid_columns_, platform_columns_;
  // The steps played here (step_hero); shared by copies, which hold the same boxes.
  std::shared_ptr<StepMemo> memo_;
};

// One tick of the model: the keyboard controller's reading of `in` (drop, move, jump press or the
// buffer running down, release) and the hero's motion step. `was_jump` is whether W was held on
// the tick before.
struct StepResult {
  bool landed = false;  // airborne before, grounded now
  bool corner = false;  // came down on a corner the capsule would slide off: not trusted
  bool out_of_room = false;
};
StepResult step_hero(const NavRoom& room, const HeroMotion& m, HeroState& s, TickInput in, bool was_jump);

}  // namespace vorlash
