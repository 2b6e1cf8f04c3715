#include "bot/step_memo.hpp"

#include <bit>

namespace vorlash {
namespace {

// A field added to the state or the rules must take part in the keys below: these sizes say so.
static_assert(sizeof(HeroState) == 112, "every field of MotionState belongs in StepMemo::key_of");
static_assert(sizeof(HeroMotion) == 60, "every field of MotionRules belongs in StepMemo::rules_of");

uint32_t bits(float v) { return std::bit_cast<uint32_t>(v); }
uint32_t bits(int32_t v) { return static_cast<uint32_t>(v); }

}  // namespace

StepMemo::StepMemo() : entries_(kSlots) {}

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

StepMemo::Rules StepMemo::rules_of(const HeroMotion& m) {
  uint32_t flags = uint32_t{m.wall_jump} | uint32_t{m.dash_ready} << 1 | uint32_t{m.frozen} << 2 |
                   uint32_t{m.rooted} << 3 | uint32_t{m.stunned} << 4;
  return {bits(m.dt),
          bits(m.gravity),
          bits(m.jump_velocity),
          bits(m.grounded_gravity),
          bits(m.jump_buffer_time),
          bits(m.acceleration),
          bits(m.ice_acceleration),
          bits(m.friction),
          bits(m.ice_friction),
          bits(m.extra_jumps),
          bits(m.slow_factor),
          bits(m.height),
          bits(m.radius),
          flags};
}

size_t StepMemo::slot_of(const Key& k) {
  // Two words a round: the state's bits mix well enough for a table slot.
  uint64_t h = 0x9e3779b97f4a7c15ull;
  for (size_t i = 0; i < k.size(); i += 2) h = (h ^ (uint64_t{k[i]} << 32 | k[i + 1])) * 0xff51afd7ed558ccdull;
  return static_cast<size_t>(h ^ (h >> 31)) & (kSlots - 1);
}

void StepMemo::use_rules(const HeroMotion& m) {
  Rules r = rules_of(m);
  if (has_rules_ && r == rules_) return;
  for (Entry& e : entries_) e.used = false;
  rules_ = r;
  has_rules_ = true;
}

}  // namespace vorlash
