/*
 * Turns a hero state, its input and the motion rules into forms that compare bit for bit, for the
 * table of played steps. A state and its input become a key of 24 words, while the rules are kept
 * once for the whole table and not in each key. So a step must check the rules before it looks up
 * a key, and a change of rules empties the table.
 */
#include "bot/step_memo.hpp"

#include <bit>

namespace vorlash {
namespace {

// A field added to the state or the rules must take part in the keys below: these sizes say so.
static_assert(sizeof(HeroState) == 112, "every field of MotionState belongs in StepMemo::key_of");
static_assert(sizeof(HeroMotion) == 60, "every field of MotionRules belongs in StepMemo::same_rules");

uint32_t bits(float v) { return std::bit_cast<uint32_t>(v); }
uint32_t bits(int32_t v) { return static_cast<uint32_t>(v); }

}  // namespace

// The table has its full size from the start, so the slot a hash gives can be indexed without a
// check.
StepMemo::StepMemo() : entries_(kSlots) {}

// The order of the words matters to slot_of, which mixes words 0 to 3 (feet and dp), 9 (the jump
// buffer) and 13 (the flags). The flags word holds the booleans in bits 0 to 10 and the low byte
// of in.dir in bits 16 to 23: a dir of -1 gives 0xff there, or 0x00ff0000.
StepMemo::Key StepMemo::key_of(const HeroState& s, TickInput in, bool was_jump) {
  const OpenPlatforms& o = s.platforms;
  uint32_t flags = uint32_t{s.is_jumping} | uint32_t{s.is_falling} << 1 | uint32_t{s.on_ice_ground} << 2 |
                   uint32_t{s.is_pushed_by_enemy} << 3 | uint32_t{s.in_shovel} << 4 | uint32_t{s.jumped} << 5 |
                   uint32_t{s.grounded} << 6 | uint32_t{o.dropping} << 7 | uint32_t{in.jump} << 8 |
                   uint32_t{in.drop} << 9 | uint32_t{was_jump} << 10 | (bits(int32_t{in.dir}) & 0xffu) << 16;
  return {bits(s.feet.x),
          bits(s.feet.y),
          bits(s.dp.x),
          bits(s.dp.y),
          bits(s.ddp.x),
          bits(s.ddp.y),
          bits(s.p.x),
          bits(s.p.y),
          bits(s.jump_count),
          bits(s.jump_buffer_counter),
          bits(s.fall_multiplier),
          bits(s.time_elapsed_pushed_by_enemy),
          bits(s.shovel_dir),
          flags,
          o.tracked.index,
          o.tracked.generation,
          o.parked[0].index,
          o.parked[0].generation,
          o.parked[1].index,
          o.parked[1].generation,
          o.parked[2].index,
          o.parked[2].generation,
          o.parked[3].index,
          o.parked[3].generation};
}

// Field by field as bits: -0 is not 0 to a step, and NaN is itself.
bool StepMemo::same_rules(const HeroMotion& m) const {
  const HeroMotion& r = rules_;
  auto same = [](float a, float b) { return bits(a) == bits(b); };
  return same(m.dt, r.dt) && same(m.gravity, r.gravity) && same(m.jump_velocity, r.jump_velocity) &&
         same(m.grounded_gravity, r.grounded_gravity) && same(m.jump_buffer_time, r.jump_buffer_time) &&
         same(m.acceleration, r.acceleration) && same(m.ice_acceleration, r.ice_acceleration) &&
         same(m.friction, r.friction) && same(m.ice_friction, r.ice_friction) && m.extra_jumps == r.extra_jumps &&
         m.wall_jump == r.wall_jump && m.dash_ready == r.dash_ready && same(m.slow_factor, r.slow_factor) &&
         m.frozen == r.frozen && m.rooted == r.rooted && m.stunned == r.stunned && same(m.height, r.height) &&
         same(m.radius, r.radius);
}

// Clearing `used` is enough to forget an entry. Left set, a step played under the old rules would
// be returned under the new ones, since the key says nothing of the rules.
void StepMemo::take_rules(const HeroMotion& m) {
  for (Entry& e : entries_) e.used = false;
  rules_ = m;
  has_rules_ = true;
}

}  // namespace vorlash
