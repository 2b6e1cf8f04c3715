#pragma once
// The hero's motion as one pure step, in the way of a player-move routine: the state the last tick
// left, the controls of this tick and the rules in force go in; the new state and what happened
// (jumps, landings, a dash) come out. What the room holds is asked through MotionWorld: the hero
// asks its physics world, the navigation bot its model of the room, so both move by the same rules
// (acceleration and friction, gravity, the jump buffer, short hops, one-way platforms, walls,
// pushes) and the bot cannot drift from the hero.
// Units: world units and seconds; x is horizontal, y up; positions are the feet.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "engine/core/math.hpp"
#include "engine/physics/collider.hpp"

namespace vorlash {

// A body of the room as MotionWorld names it; null for none.
using BodyId = engine::ColliderId;

// The one-way platforms the hero passes through. The tracked one turns solid again once the hero
// is clear of it, lands on it (unless it dropped through it) or falls clear below it; one replaced
// by another stays open until the hero is clear of it.
struct OpenPlatforms {
  static constexpr size_t kParked = 4;
  BodyId tracked{};       // active_platform_fall
  bool dropping = false;  // the tracked one was opened by a drop request
  std::array<BodyId, kParked> parked{};

  bool any() const { return !tracked.is_null(); }  // fell_platform
  bool is_open(BodyId body) const;
};

// What the hero's motion carries from tick to tick (per room).
struct MotionState {
  engine::Vec2 feet{};
  engine::Vec2 dp{};   // velocity
  engine::Vec2 ddp{};  // this tick's acceleration; between ticks, the movement input gathered
  engine::Vec2 p{};    // the displacement of the last tick
  int32_t jump_count = 0;
  float jump_buffer_counter = 0;
  bool is_jumping = false;
  bool is_falling = false;
  float fall_multiplier = 1;
  bool on_ice_ground = false;
  bool is_pushed_by_enemy = false;
  float time_elapsed_pushed_by_enemy = 0;
  bool in_shovel = false;
  int32_t shovel_dir = -1;
  bool jumped = false;    // a jump was taken since the last tick ended; its take-off speed stands
  bool grounded = false;  // the ground probe at the end of the last tick
  OpenPlatforms platforms;
};

// The controls of one tick, as the controllers gathered them.
struct MotionControls {
  float move = 0;             // horizontal input, summed over the controllers
  bool jump_pressed = false;  // the jump control went down
  bool count_down = false;    // a controller runs the jump buffer down this tick
  bool jump_released = false;
  bool drop = false;  // fall through the platform underfoot
  bool dash = false;
};

// The hero's numbers and what its perks and conditions make of them this tick.
struct MotionRules {
  float dt = 1.f / 60.f;
  float gravity = -32;
  float jump_velocity = 8;
  float grounded_gravity = -0.5f;
  float jump_buffer_time = 0.2f;
  float acceleration = 100;  // per unit of input, units/s²
  float ice_acceleration = 10;
  float friction = 15;  // 1/s, with the TANKER stacks
  float ice_friction = 1.1f;
  int32_t extra_jumps = 1;  // a jump is allowed while jump_count <= extra_jumps
  bool wall_jump = false;
  bool dash_ready = false;  // DASH taken and its cool-down over
  float slow_factor = 1;    // the displacement's share under SLOW
  bool frozen = false;      // FROZEN
  bool rooted = false;      // ROOTER
  bool stunned = false;     // STUNNER
  float height = 1.2f;      // the body's
  float radius = 0.3f;

  // Gravity and take-off speed that rise `height` in half of `time`.
  static MotionRules with_jump(float height, float time);
  bool may_jump() const { return !frozen && !rooted && !stunned; }
};

// A jump releasing the control while rising keeps this share of the rise.
constexpr float kShortHopDivisor = 3;

struct Contact {
  BodyId body{};
  bool ice = false;
};

struct BodyMove {
  engine::Vec2 feet{};   // where the move ended
  engine::Vec2 moved{};  // how far it went
  bool sides = false, above = false, below = false;
};

struct PlatformSpan {
  float y = 0;     // the platform's placement
  float half = 0;  // half its height
  float top() const { return y + half; }
  float bottom() const { return y - half; }
};

// The room as the motion sees it: ground, walls and one-way platforms.
class MotionWorld {
 public:
  virtual ~MotionWorld() = default;
  // Bodies of ground, walls and platforms within `radius` of `center`, at most out.size(), in the
  // world's own order; how many were written.
  virtual size_t overlap(engine::Vec2 center, float radius, std::span<Contact> out) const = 0;
  // The first one-way platform a ray from `origin` meets within `length`, up or down; null if none.
  virtual BodyId platform_ray(engine::Vec2 origin, bool up, float length) const = 0;
  // Whether a ray up from `origin` meets ground (not a platform) within `length`.
  virtual bool solid_above(engine::Vec2 origin, float length) const = 0;
  // Where a platform is; none once it is gone.
  virtual std::optional<PlatformSpan> platform(BodyId body) const = 0;
  // Moves the body from `feet` by `delta`, sliding along what holds it; the platforms in `open`
  // let it pass.
  virtual BodyMove move(engine::Vec2 feet, engine::Vec2 delta, const OpenPlatforms& open) = 0;
};

// What a step did that the hero shows or hears.
struct MotionEvents {
  static constexpr size_t kMaxJumps = 2;
  std::array<engine::Vec2, kMaxJumps> jumps{};  // where each jump left from
  size_t jump_count = 0;
  int landings = 0;
  bool dashed = false;
  bool grounded_after_move = false;  // the ground probe right after the tick's move
  engine::Vec2 ddp_after_move{};     // the acceleration the tick moved with
};

// One tick of the hero's motion: the controls, then the tick (platforms passed, pushes, the move,
// contact, a buffered jump, gravity, a shove).
MotionEvents step_motion(MotionState& s, const MotionControls& controls, const MotionRules& rules, MotionWorld& world);

// A jump now, if the hero may; true when it jumped. Also what a stomp on an enemy does.
bool motion_jump(MotionState& s, const MotionRules& rules, MotionEvents& events);

// The ground probe below the feet, which also tells whether the ground is ice.
bool probe_ground(MotionState& s, const MotionWorld& world);
// Whether the hero slides on a wall (WALL_JUMP, falling, a wall at either side).
bool on_wall(const MotionState& s, const MotionRules& rules, const MotionWorld& world);

}  // namespace vorlash
